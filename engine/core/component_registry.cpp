/*
 * Holds the one table of component types, built on first use. Lookup by C++ type goes through the
 * name, so both lookups end at the same ComponentType entry.
 */
#include "engine/core/component_registry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Types {
    // std::less<> lets byName() search with a string_view without building a string.
    std::map<std::string, ComponentType, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> nameOfType;
};

Types& types() {
    static Types instance;
    return instance;
}

}  // namespace

void ComponentRegistry::registerType(ComponentType type) {
    Types& t = types();
    t.nameOfType.insert_or_assign(type.type, type.name);
    // Copied out first because the next call moves `type`, name included.
    std::string name = type.name;
    t.byName.insert_or_assign(std::move(name), std::move(type));
}

const ComponentType* ComponentRegistry::byName(std::string_view name) {
    auto it = types().byName.find(name);
    return it == types().byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::byType(std::type_index type) {
    auto it = types().nameOfType.find(type);
    return it == types().nameOfType.end() ? nullptr : byName(it->second);
}

}  // namespace engine

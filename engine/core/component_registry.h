/*
 * Describes each component type by a record of plain function pointers, so that code holding only
 * a Component& can create, fill, copy, remap, dump and check it. ComponentRegistry::add writes
 * that record from the type's fields() list, and a type without such a list gets functions that do
 * nothing or return an empty result. Cloning finds the record through of(), then calls create,
 * copyFields and, once the whole tree is copied, remapFields.
 */
#pragma once
// ComponentRegistry: every component type that content may name, with its authored fields.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace engine {

// The functions downcast with static_cast and check nothing, so a record may be used only with
// components of the type it was made for.
struct ComponentType {
    std::string name;
    // std::type_index has no default constructor; void stands in until add() sets the real type.
    std::type_index type = std::type_index(typeid(void));
    std::unique_ptr<Component> (*create)() = nullptr;
    // Reads one authored field; false when the type has no field of that name.
    bool (*readField)(Component&, const std::string& key, const Json& value, LoadContext&) = nullptr;
    void (*copyFields)(Component& clone, const Component& original) = nullptr;
    void (*remapFields)(Component& clone, const RemapTable&) = nullptr;
    Json (*dumpFields)(const Component&, const AssetStore*) = nullptr;
    // Checks what only the whole component can show (a minimum above its maximum).
    void (*checkFields)(const Component&, LoadContext&) = nullptr;
};

class ComponentRegistry {
public:
    // Registers T under `name`. T must be default-constructible; its fields() list (if any)
    // says what content may set.
    template <class T>
    static void add(std::string name) {
        ComponentType type;
        type.name = std::move(name);
        type.type = std::type_index(typeid(T));
        // The lambdas here capture nothing, which is what lets them convert to the plain function
        // pointers of ComponentType.
        type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type.readField = [](Component& c, const std::string& key, const Json& value, LoadContext& context) {
            if constexpr (HasFields<T>) {
                bool found = false;
                // Unpacks the field list and compares the key with every name in turn. found is
                // set before the value is read, so the result says whether the name is known, not
                // whether the value was good.
                std::apply(
                    [&](const auto&... f) {
                        ((key == f.name ? (found = true, readField(f, value, static_cast<T&>(c), context), 0) : 0), ...);
                    },
                    T::fields());
                return found;
            } else {
                (void)c, (void)key, (void)value, (void)context;
                return false;
            }
        };
        type.copyFields = [](Component& clone, const Component& original) {
            if constexpr (HasFields<T>) {
                copyFields(static_cast<T&>(clone), static_cast<const T&>(original));
            } else {
                (void)clone, (void)original;
            }
        };
        type.remapFields = [](Component& clone, const RemapTable& table) {
            if constexpr (HasFields<T>)
                FieldCodec<T>::remap(static_cast<T&>(clone), table);
            else
                (void)clone, (void)table;
        };
        type.dumpFields = [](const Component& c, const AssetStore* assets) -> Json {
            if constexpr (HasFields<T>)
                return FieldCodec<T>::write(static_cast<const T&>(c), assets);
            else
                return ((void)c, (void)assets, Json::object());
        };
        type.checkFields = [](const Component& c, LoadContext& context) {
            if constexpr (HasFields<T>)
                checkFieldPairs(static_cast<const T&>(c), context);
            else
                (void)c, (void)context;
        };
        registerType(std::move(type));
    }

    static const ComponentType* byName(std::string_view name);
    static const ComponentType* byType(std::type_index type);
    // typeid on a reference to a polymorphic object gives its most derived type. A class derived
    // from a registered one therefore needs its own entry; without it this returns the result of
    // looking up an unknown type, and cloneTree throws on null.
    static const ComponentType* of(const Component& component) { return byType(std::type_index(typeid(component))); }

private:
    static void registerType(ComponentType type);
};

}  // namespace engine

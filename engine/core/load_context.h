#pragma once
// LoadContext: what a content loader knows while it reads one file: the file, the JSON path of
// the value being read, the stores it draws on, and the references still to be resolved.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/content_error.h"
#include "engine/core/object.h"

namespace engine {

class AssetStore;
class GameObject;
class TemplateStore;

class LoadContext {
public:
    LoadContext(std::string file, AssetStore& assets, TemplateStore* templates)
        : file_(std::move(file)), assets_(assets), templates_(templates) {}

    const std::string& file() const { return file_; }
    // The JSON pointer of the value being read ("/objects/2/components/0/speed").
    std::string path() const;
    [[noreturn]] void fail(const std::string& message) const { throw ContentError(file_, path(), message); }
    [[noreturn]] void failAt(const std::string& jsonPath, const std::string& message) const {
        throw ContentError(file_, jsonPath, message);
    }

    // Enters a member or an array element for the length of a scope.
    class Scope {
    public:
        Scope(LoadContext& context, std::string key) : context_(context) { context_.path_.push_back(std::move(key)); }
        Scope(LoadContext& context, std::size_t index) : Scope(context, std::to_string(index)) {}
        ~Scope() { context_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context_;
    };

    AssetStore& assets() { return assets_; }
    // The root of a named template; a missing template is a content fault at the current path.
    GameObject& templateRoot(const std::string& name);

    // Object paths are resolved once every object of the file exists.
    void defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void runDeferred();
    // Registers a top-level object of the file under its name, for path resolution.
    void addRoot(GameObject& root) { roots_.push_back(&root); }
    // An object of this file by its path ("Root/Child/Grandchild"); nullptr when there is none.
    GameObject* resolve(std::string_view objectPath) const;

private:
    std::string file_;
    std::vector<std::string> path_;
    AssetStore& assets_;
    TemplateStore* templates_;
    std::vector<std::function<void()>> deferred_;
    std::vector<GameObject*> roots_;
};

// Maps every object and component of a template to its clone. The pairs are listed as the copy
// goes and sorted at the first look-up (all are added before any is looked up): a table kept
// from clone to clone (clear) fills without allocating.
class RemapTable {
public:
    void add(const Object& original, Object& clone) {
        pairs_.push_back({key(original.id()), &clone});
        sorted_ = false;
    }
    Object* find(ObjectId original) const;
    void clear() {
        pairs_.clear();
        sorted_ = true;
    }

private:
    static std::uint64_t key(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }
    mutable std::vector<std::pair<std::uint64_t, Object*>> pairs_;
    mutable bool sorted_ = true;
};

}  // namespace engine

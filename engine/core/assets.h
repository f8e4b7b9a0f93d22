#pragma once
// AssetStore: shared assets (materials, meshes, clips, physics materials...) loaded once by name.
// Each layer registers a loader for its asset types; the same name always gives the same object,
// so assets can be compared by identity.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/content.h"

namespace engine {

class AssetStore {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& name, AssetStore& store)>;

    explicit AssetStore(Content content) : content_(std::move(content)) {}

    const Content& content() const { return content_; }

    // Registers how assets of type T are made from a name, for every store.
    template <class T>
    static void addLoader(std::function<std::shared_ptr<T>(const std::string& name, AssetStore& store)> loader) {
        loaders()[std::type_index(typeid(T))] = [loader = std::move(loader)](const std::string& name,
                                                                             AssetStore& store) {
            return std::static_pointer_cast<void>(loader(name, store));
        };
    }
    template <class T>
    static bool hasLoader() {
        return loaders().count(std::type_index(typeid(T))) != 0;
    }

    // The asset of that name, loaded on first use. A loader signals a missing or broken asset with
    // ContentError; a type without a loader is a programming fault reported the same way.
    template <class T>
    std::shared_ptr<T> load(const std::string& name) {
        return std::static_pointer_cast<T>(loadErased(std::type_index(typeid(T)), name));
    }
    // Adds an asset made by code under a name (tests, generated assets).
    template <class T>
    void put(const std::string& name, std::shared_ptr<T> asset) {
        putErased(std::type_index(typeid(T)), name, std::static_pointer_cast<void>(std::move(asset)));
    }
    // Calls `visit` with every asset of type T loaded or put so far, in name order.
    template <class T, class Visit>
    void forEachLoaded(Visit&& visit) const {
        for (const auto& [key, asset] : cache_)
            if (key.first == std::type_index(typeid(T))) visit(std::static_pointer_cast<T>(asset));
    }
    // Drops every cached asset (they live on where something still holds them).
    void clear() {
        cache_.clear();
        names_.clear();
    }
    // The name an asset was loaded or put under, or "" (used by dumps).
    std::string nameOf(const void* asset) const;

private:
    static std::unordered_map<std::type_index, Loader>& loaders();
    std::shared_ptr<void> loadErased(std::type_index type, const std::string& name);
    void putErased(std::type_index type, const std::string& name, std::shared_ptr<void> asset);

    Content content_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::unordered_map<const void*, std::string> names_;
};

}  // namespace engine

/*
 * Keeps shared objects by type and name, erased to shared_ptr<void>; the typed templates cast them
 * back. A load looks in the cache, then asks the type's registered loader, and records the result
 * under both its key and its address, the latter for nameOf().
 */
#include "engine/core/assets.h"

#include "engine/core/content_error.h"

namespace engine {

std::unordered_map<std::type_index, AssetStore::Loader>& AssetStore::loaders() {
    static std::unordered_map<std::type_index, Loader> instance;
    return instance;
}

std::shared_ptr<void> AssetStore::loadErased(std::type_index type, const std::string& name) {
    auto key = std::make_pair(type, name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders().find(type);
    if (loader == loaders().end())
        throw ContentError(name, "", std::string("no loader for assets of type ") + type.name());
    std::shared_ptr<void> asset = loader->second(name, *this);
    if (!asset) throw ContentError(name, "", "asset not found");
    // Recorded only after the loader succeeded, so a failed load leaves no entry for this name and
    // the next call tries again.
    names_[asset.get()] = name;
    cache_.emplace(std::move(key), asset);
    return asset;
}

void AssetStore::putErased(std::type_index type, const std::string& name, std::shared_ptr<void> asset) {
    names_[asset.get()] = name;
    cache_[std::make_pair(type, name)] = std::move(asset);
}

std::string AssetStore::nameOf(const void* asset) const {
    auto it = names_.find(asset);
    return it == names_.end() ? std::string() : it->second;
}

}  // namespace engine

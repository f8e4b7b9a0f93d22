/*
 * Tracks where a loader is in a file, so that faults name the exact place, and looks up objects by
 * path or by id. References are deferred while objects are built, then run once the roots are
 * registered.
 */
#include "engine/core/load_context.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/template_store.h"

namespace engine {

std::string LoadContext::path() const {
    std::string result;
    for (const auto& part : path_) {
        result += '/';
        result += part;
    }
    return result;
}

GameObject& LoadContext::templateRoot(const std::string& name) {
    if (!templates_) fail("templates cannot be used here");
    try {
        return templates_->get(name);
    } catch (const ContentError& error) {
        // An error that already names this file passes unchanged; one from another file is
        // wrapped, so that the path of the entry using the template is reported too.
        if (error.file() == file_) throw;
        fail("template '" + name + "' cannot be loaded: " + error.what());
    }
}

void LoadContext::runDeferred() {
    // Resolving may not add more work, but take the list first to be safe.
    std::vector<std::function<void()>> work;
    // Leaves the member list empty, so a second call does not run the same work again.
    work.swap(deferred_);
    for (auto& resolve : work) resolve();
}

GameObject* LoadContext::resolve(std::string_view objectPath) const {
    // "Root/A/B" splits at 4 into the root name "Root" and the rest "A/B". The first root with a
    // matching name decides, even if the rest is not found under it.
    std::size_t slash = objectPath.find('/');
    std::string_view rootName = objectPath.substr(0, slash);
    for (GameObject* root : roots_)
        if (root->name() == rootName)
            return slash == std::string_view::npos ? root : root->find(objectPath.substr(slash + 1));
    return nullptr;
}

Object* RemapTable::find(ObjectId original) const {
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!sorted_) {
        // A tree's objects and components are each added once, so the keys are distinct.
        std::sort(pairs_.begin(), pairs_.end(), byKey);
        sorted_ = true;
    }
    // Only the key is compared, so the null pointer in the probe plays no part. Generation 2 and
    // index 5 give the key 2 * 2^32 + 5 = 8589934597.
    const std::pair<std::uint64_t, Object*> probe{key(original), nullptr};
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), probe, byKey);
    return it != pairs_.end() && it->first == probe.first ? it->second : nullptr;
}

}  // namespace engine

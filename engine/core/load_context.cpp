/*
 * Joins the current JSON path, fetches template roots and looks up objects by path. Roots must be
 * added before runDeferred, so that callbacks using resolve can find them.
 */
#include "engine/core/load_context.h"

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
        // An error about this same file already has its own path; one from another file is wrapped
        // with the place that asked for the template.
        if (error.file() == file_) throw;
        fail("template '" + name + "' cannot be loaded: " + error.what());
    }
}

void LoadContext::runDeferred() {
    // Resolving may not add more work, but take the list first to be safe.
    std::vector<std::function<void()>> work;
    work.swap(deferred_);
    for (auto& resolve : work) resolve();
}

GameObject* LoadContext::resolve(std::string_view objectPath) const {
    std::size_t slash = objectPath.find('/');
    std::string_view rootName = objectPath.substr(0, slash);
    // The first root with the name decides, even when the rest of the path is not found under it.
    for (GameObject* root : roots_)
        if (root->name() == rootName)
            return slash == std::string_view::npos ? root : root->find(objectPath.substr(slash + 1));
    return nullptr;
}

}  // namespace engine

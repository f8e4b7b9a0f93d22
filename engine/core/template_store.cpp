/*
 * Builds object templates from JSON on first request and keeps them by name, so later requests get
 * the same GameObject until clear(). The store hands itself to the load context, and loading_
 * holds the names still being built, which exposes a template that leads back to itself.
 */
#include "engine/core/template_store.h"

#include "engine/core/assets.h"
#include "engine/core/content_error.h"
#include "engine/core/object_loader.h"

namespace engine {

TemplateStore::~TemplateStore() = default;

bool TemplateStore::exists(const std::string& name) const {
    return templates_.count(name) != 0 || assets_.content().exists(fileOf(name));
}

GameObject* TemplateStore::find(const std::string& name) {
    if (!exists(name)) return nullptr;
    return &get(name);
}

GameObject& TemplateStore::get(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    const std::string file = fileOf(name);
    // If A needs B and B needs A, the second get("A") finds A in loading_ but not in templates_,
    // and throws instead of recursing without end.
    if (loading_.count(name)) throw ContentError(file, "", "template '" + name + "' contains itself");
    loading_.insert(name);
    try {
        Json json = assets_.content().readJson(file);
        LoadContext context(file, assets_, this);
        ObjectLoader loader(context, project_);
        std::unique_ptr<GameObject> root = loader.build(json);
        context.addRoot(*root);
        context.runDeferred();
        loading_.erase(name);
        // Moving the unique_ptr into the map leaves the object where it is, so this reference
        // stays valid.
        GameObject& result = *root;
        templates_.emplace(name, std::move(root));
        return result;
    } catch (...) {
        // Without this, a retry after a failed load would be reported as a template containing
        // itself.
        loading_.erase(name);
        throw;
    }
}

}  // namespace engine

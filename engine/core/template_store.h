#pragma once
// TemplateStore: object templates by resource path ("Prefabs/Players/SKIN_earth" is the file
// templates/Prefabs/Players/SKIN_earth.json), loaded on first use and kept outside every scene.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/game_object.h"

namespace engine {

class AssetStore;
struct ProjectSettings;

class TemplateStore {
public:
    TemplateStore(AssetStore& assets, const ProjectSettings* project) : assets_(assets), project_(project) {}
    ~TemplateStore();

    // The template's root; a missing or broken template throws ContentError.
    GameObject& get(const std::string& name);
    // The template's root, or nullptr when there is no such template file (a broken one still throws).
    GameObject* find(const std::string& name);
    bool exists(const std::string& name) const;
    std::size_t loadedCount() const { return templates_.size(); }
    // Frees every loaded template.
    void clear() { templates_.clear(); }

    static std::string fileOf(const std::string& name) { return "templates/" + name + ".json"; }

private:
    AssetStore& assets_;
    const ProjectSettings* project_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace engine

#pragma once
// ProjectSettings: content/project.json — the scene list (index 0 starts the game), layer names,
// and the settings sections of the layers (physics, ...).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/content.h"

namespace engine {

struct ProjectSettings {
    std::vector<std::string> scenes;
    std::array<std::string, 32> layerNames;
    float fixedStep = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    Json raw;  // the whole file, for the sections of other layers ("physics", ...)

    // Reads and checks project.json; faults throw ContentError naming the JSON path.
    static ProjectSettings load(const Content& content, std::string_view file = "project.json");

    std::optional<int> sceneIndex(std::string_view name) const;
    std::optional<int> layer(std::string_view name) const;
    // A section of the file ("physics"), or an empty object.
    const Json& section(std::string_view name) const;
};

}  // namespace engine

#pragma once
// The fingerprint of the content that shapes play: project.json and the scenes, templates,
// settings, physics materials and meshes (colliders) folders, as the content search path resolves
// them. Sounds, textures, shaders and render materials only change the look and sound, so a
// recording stays playable when they change.
#include <cstdint>

namespace engine {

class Content;

std::uint64_t playContentHash(const Content& content);

}  // namespace engine

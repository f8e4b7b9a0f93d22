#pragma once
// BlurEffect: while enabled, the camera draws at a tenth of the screen size, the picture goes
// through two material passes and the small result is stretched over the whole screen.
#include <cstdint>
#include <memory>
#include <tuple>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/batch2d.h"

namespace game {

class BlurEffect : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> pass1;
    std::shared_ptr<engine::Material> pass2;
    std::int32_t renderW = 0;
    std::int32_t renderH = 0;
    std::shared_ptr<engine::RenderTexture> targetTexture;
    std::shared_ptr<engine::RenderTexture> passTexture1;
    std::shared_ptr<engine::RenderTexture> passTexture2;
    engine::Rect screenRect;
    engine::Ref<engine::Camera> camera_;

    static constexpr auto fields() {
        return std::tuple{engine::field("pass1", &BlurEffect::pass1), engine::field("pass2", &BlurEffect::pass2)};
    }

    // The reduced picture size for a screen: a tenth of each side in whole pixels (at least 1).
    static glm::ivec2 reducedSize(glm::ivec2 screen);

    // Draws the camera's view once through the blur's targets and passes, off screen: the
    // software rasteriser prepares its programs for them now rather than on the first pause.
    void warmUp();

    void onCreate() override;
    void onPreRender() override;
    bool wantsRenderImage() const override { return true; }
    void onRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    void onPostRender() override;
};

}  // namespace game

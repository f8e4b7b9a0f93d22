#include "game/effects/blur_effect.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"

namespace game {

namespace {

constexpr int kReduction = 10;
// As deep as the temporary picture the camera draws into while the blur is on, so that the
// warm-up draws into the same kind of target.
constexpr int kDepthBits = 24;

}  // namespace

glm::ivec2 BlurEffect::reducedSize(glm::ivec2 screen) {
    // A screen under ten pixels still gets a picture of one pixel rather than none.
    return glm::max(screen / kReduction, glm::ivec2(1));
}

void BlurEffect::onCreate() {
    camera_ = gameObject().getComponent<engine::Camera>();
    engine::RenderContext* context = engine()->service<engine::RenderContext>();
    const glm::ivec2 screen = context ? context->screenSize() : glm::ivec2(1);
    screenRect = {0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    const glm::ivec2 reduced = reducedSize(screen);
    renderW = reduced.x;
    renderH = reduced.y;
    for (const auto& pass : {pass1, pass2}) {
        if (!pass) continue;
        pass->setFloat("_Width", static_cast<float>(renderW));
        pass->setFloat("_Height", static_cast<float>(renderH));
    }
    targetTexture = std::make_shared<engine::RenderTexture>(renderW, renderH, kDepthBits);
    passTexture1 = std::make_shared<engine::RenderTexture>(renderW, renderH, kDepthBits);
    passTexture2 = std::make_shared<engine::RenderTexture>(renderW, renderH, kDepthBits);
    targetTexture->setName("blur target");
    passTexture1->setName("blur pass 1");
    passTexture2->setName("blur pass 2");
}

void BlurEffect::warmUp() {
    engine::Camera* camera = camera_.get();
    engine::RenderContext* context = engine()->service<engine::RenderContext>();
    if (!camera || !context || context->device().isNull() || !targetTexture) return;
    camera->setTargetTexture(targetTexture);
    engine::renderCamera(*camera, *context);
    camera->setTargetTexture(nullptr);
    onRenderImage(*targetTexture, *targetTexture);
    // Stretching the picture over the screen reads a render texture, filtered unlike the
    // interface's pictures: drawn once with no size, it shows nothing.
    context->setTarget(context->screen());
    context->drawTexture(engine::Rect{0.0f, 0.0f, 0.0f, 0.0f}, targetTexture);
}

void BlurEffect::onPreRender() {
    if (engine::Camera* camera = camera_.get()) camera->setTargetTexture(targetTexture);
}

void BlurEffect::onRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    engine::RenderContext* context = engine()->service<engine::RenderContext>();
    if (!context) return;
    passTexture1->discardContents();
    passTexture2->discardContents();
    context->blit(source, *passTexture1, pass1.get());
    context->blit(*passTexture1, *passTexture2, pass2.get());
    context->blit(*passTexture2, destination);
}

void BlurEffect::onPostRender() {
    engine::Camera* camera = camera_.get();
    if (camera) camera->setTargetTexture(nullptr);
    if (engine::RenderContext* context = engine()->service<engine::RenderContext>())
        context->drawTexture(screenRect, targetTexture);
}

}  // namespace game

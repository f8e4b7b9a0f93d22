#ifdef __EMSCRIPTEN__
#include "app/browser_page_link.h"

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/task_worker.h"
#include "engine/input/input.h"
#include "engine/input/platform_events.h"
#include "engine/input/tilt.h"
#include "engine/platform/browser_frame_loop.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/window.h"

namespace app {

BrowserPageLink::BrowserPageLink(engine::Engine& engine, engine::Input& input, engine::Window& window,
                                 std::function<bool()> frame)
    : engine_(engine), input_(input), window_(window), frame_(std::move(frame)) {
    engine::BrowserPage::onHidden([this] {
        engine::PlatformEvents::post(engine::AppEvent::EnteredBackground);
        frame_();  // the pause happens in this frame, not when the page comes back
    });
    engine::BrowserPage::onShown([] { engine::PlatformEvents::post(engine::AppEvent::EnteredForeground); });
    engine::BrowserPage::onLeaving([this] { keepAsOnQuit(); });
    engine::BrowserFrameLoop::onEnd([this] { keepAsOnQuit(); });
}

void BrowserPageLink::keepAsOnQuit() {
    engine_.runQuitHooks();
    // The store's writes run at the hand-over points: twice, for the writes that a write posts.
    engine::handOverInlineTasks();
    engine::handOverInlineTasks();
}

void BrowserPageLink::update() {
    engine::BrowserPage page;
    // Under the turn-your-phone card the game cannot be seen: a run pauses as when the page goes.
    if (const bool portrait = page.portrait(); portrait != portrait_) {
        portrait_ = portrait;
        engine::PlatformEvents::post(portrait ? engine::AppEvent::EnteredBackground : engine::AppEvent::EnteredForeground);
    }
    const int backKey = engine::Input::keyCodeFromName("AC Back");
    for (int presses = page.takeBackPresses(); presses > 0; --presses) {
        input_.injectKey(backKey, true);
        input_.injectKey(backKey, false);
    }
    if (const engine::DeviceTilt tilt = page.tilt(); tilt.known) {
        const auto orientation = engine::screenOrientationFromAngle(page.screenAngle());
        input_.injectAcceleration(engine::tiltFromSensor(engine::sensorFromDeviceOrientation(tilt.beta, tilt.gamma), orientation));
    }
    glm::ivec2 viewport;
    page.viewportSize(viewport.x, viewport.y);
    window_.setSize(viewport);
    // A CSS pixel is the phone's dp: the density is the baseline times the pixel ratio.
    const auto ratio = static_cast<float>(page.devicePixelRatio());
    const engine::ScreenInsets insets = page.safeInsets();
    if (ratio != pixelRatio_ || !(insets == safeInsets_)) {
        pixelRatio_ = ratio;
        safeInsets_ = insets;
        engine_.setService(std::make_shared<engine::ScreenMetrics>(engine::ScreenMetrics::kBaselineDpi * ratio, insets));
    }
}

}  // namespace app
#endif

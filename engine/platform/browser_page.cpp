#ifdef __EMSCRIPTEN__
#include "engine/platform/browser_page.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// tumblewayPage is made by web/page.js before the program starts; a page without it (a test
// harness of its own) reads as a visible landscape page with no insets and no tilt.
EM_JS(int, pageHidden, (), { return (typeof tumblewayPage === 'object' && tumblewayPage.hidden) ? 1 : 0; });
EM_JS(int, pagePortrait, (), { return (typeof tumblewayPage === 'object' && tumblewayPage.portrait) ? 1 : 0; });
EM_JS(int, pageTakeBackPresses, (), {
    if (typeof tumblewayPage !== 'object') return 0;
    const presses = tumblewayPage.backPresses;
    tumblewayPage.backPresses = 0;
    return presses;
});
EM_JS(double, pageInset, (int side), {
    if (typeof tumblewayPage !== 'object') return 0;
    const insets = tumblewayPage.insets;
    return [insets.top, insets.right, insets.bottom, insets.left][side] || 0;
});
EM_JS(int, pageTiltKnown, (), { return (typeof tumblewayPage === 'object' && tumblewayPage.tilt.known) ? 1 : 0; });
EM_JS(double, pageTiltAngle, (int which), {
    if (typeof tumblewayPage !== 'object') return 0;
    return which === 0 ? tumblewayPage.tilt.beta : tumblewayPage.tilt.gamma;
});
EM_JS(int, pageStorageAvailable, (), { return (typeof tumblewayStorage === 'object' && tumblewayStorage.available) ? 1 : 0; });

EM_JS(void, pageListenForHidden, (), {
    if (typeof tumblewayPage !== 'object') return;
    tumblewayPage.listeners.push((change) => {
        if (change === 'hidden' && tumblewayPage.hidden) Module['_tumblewayPageHidden']();
    });
});

std::function<void()>& hiddenHandler() {
    static std::function<void()> handler;
    return handler;
}

float finiteOrZero(double value) {
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tumblewayPageHidden() {
    if (hiddenHandler()) hiddenHandler()();
}

namespace engine {

void BrowserPage::onHidden(std::function<void()> handler) {
    const bool first = !hiddenHandler();
    hiddenHandler() = std::move(handler);
    if (first) pageListenForHidden();
}

bool BrowserPage::hidden() const { return pageHidden() != 0; }

bool BrowserPage::portrait() const { return pagePortrait() != 0; }

int BrowserPage::takeBackPresses() { return std::max(0, pageTakeBackPresses()); }

double BrowserPage::devicePixelRatio() const {
    const double ratio = emscripten_get_device_pixel_ratio();
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

SafeInsets BrowserPage::safeInsets() const {
    const float scale = static_cast<float>(devicePixelRatio());
    auto side = [&](int index) { return std::max(0.0f, finiteOrZero(pageInset(index))) * scale; };
    return {side(0), side(1), side(2), side(3)};
}

DeviceTilt BrowserPage::tilt() const {
    if (pageTiltKnown() == 0) return {};
    return {true, finiteOrZero(pageTiltAngle(0)), finiteOrZero(pageTiltAngle(1))};
}

bool BrowserPage::storageAvailable() const { return pageStorageAvailable() != 0; }

void BrowserPage::fitCanvasToScreen(int& width, int& height) const {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = devicePixelRatio();
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
}

} // namespace engine
#endif

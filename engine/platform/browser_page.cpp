/*
 * Reads page and device state from JavaScript for the game and passes page changes back to it.
 * Values are pulled: the EM_JS functions read the page objects, and the methods turn odd numbers
 * into usable ones. Changes are pushed: a listener on the page calls the exported
 * tumblewayPageChanged, which runs the handler stored for that change number. The handlers are
 * static, so all BrowserPage objects share one per change.
 */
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
EM_JS(int, pagePortrait, (), { return (typeof tumblewayPage === 'object' && tumblewayPage.portrait) ? 1 : 0; });
// Reads and clears the count in one call, so a press is handed out once and later ones start again
// from 0.
EM_JS(int, pageTakeBackPresses, (), {
    if (typeof tumblewayPage !== 'object') return 0;
    const presses = tumblewayPage.backPresses;
    tumblewayPage.backPresses = 0;
    return presses;
});
// The insets change without a resize (a browser bar, an emulated notch): read them anew.
EM_JS(void, pageReadSafeArea, (), {
    if (typeof tumblewayPage === 'object') tumblewayPage.readSafeArea();
});
// Sides are numbered clockwise from the top, 0 to 3; safeInsets relies on this order. A missing or
// NaN inset becomes 0.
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

// The 'hidden' change is told in both directions, so the page's flag decides between 0 (hidden)
// and 1 (shown). The numbers must match PageChange.
EM_JS(void, pageListen, (), {
    if (typeof tumblewayPage !== 'object') return;
    tumblewayPage.listeners.push((change) => {
        if (change === 'hidden') Module['_tumblewayPageChanged'](tumblewayPage.hidden ? 0 : 1);
        if (change === 'leaving') Module['_tumblewayPageChanged'](2);
    });
});
EM_JS(int, pageScreenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
});
EM_JS(int, pageViewportWidth, (), { return window.innerWidth; });
EM_JS(int, pageViewportHeight, (), { return window.innerHeight; });

// What the page tells, by the number tumblewayPageChanged receives.
enum PageChange { kHidden = 0, kShown = 1, kLeaving = 2, kPageChanges };

// The index is not checked here; callers pass a PageChange below kPageChanges, which is the
// array's size.
std::function<void()>& handlerOf(int change) {
    static std::function<void()> handlers[kPageChanges];
    return handlers[change];
}

void setHandler(int change, std::function<void()> handler) {
    // One page listener serves all changes. Setting a handler again replaces the old one, whereas
    // a second listener would run it twice per change.
    static bool listening = false;
    handlerOf(change) = std::move(handler);
    if (!listening) {
        listening = true;
        pageListen();
    }
}

float finiteOrZero(double value) {
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

} // namespace

// Exported under its plain C name, which the page listener looks up in Module. The range test must
// come first because handlerOf indexes an array; a change with no handler is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void tumblewayPageChanged(int change) {
    if (change >= 0 && change < kPageChanges && handlerOf(change)) handlerOf(change)();
}

namespace engine {

void BrowserPage::onHidden(std::function<void()> handler) { setHandler(kHidden, std::move(handler)); }

void BrowserPage::onShown(std::function<void()> handler) { setHandler(kShown, std::move(handler)); }

void BrowserPage::onLeaving(std::function<void()> handler) { setHandler(kLeaving, std::move(handler)); }

bool BrowserPage::portrait() const { return pagePortrait() != 0; }

int BrowserPage::takeBackPresses() { return std::max(0, pageTakeBackPresses()); }

double BrowserPage::devicePixelRatio() const {
    const double ratio = emscripten_get_device_pixel_ratio();
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

ScreenInsets BrowserPage::safeInsets() const {
    // Must precede the reads below, which return what the page last stored.
    pageReadSafeArea();
    auto side = [](int index) { return std::max(0.0f, finiteOrZero(pageInset(index))); };
    ScreenInsets insets;
    insets.top = side(0);
    insets.right = side(1);
    insets.bottom = side(2);
    insets.left = side(3);
    return insets;
}

DeviceTilt BrowserPage::tilt() const {
    if (pageTiltKnown() == 0) return {};
    return {true, finiteOrZero(pageTiltAngle(0)), finiteOrZero(pageTiltAngle(1))};
}

int BrowserPage::screenAngle() const { return pageScreenAngle(); }

bool BrowserPage::storageAvailable() const { return pageStorageAvailable() != 0; }

void BrowserPage::viewportSize(int& width, int& height) const {
    // At least 1 by 1, so a window collapsed to 0 pixels still gives a usable size.
    width = std::max(1, pageViewportWidth());
    height = std::max(1, pageViewportHeight());
}

} // namespace engine
#endif

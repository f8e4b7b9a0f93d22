#pragma once
// AdBanner: a banner as the menus act on it — shown, hidden, destroyed — over the ad network's
// banner view. Without an ad network it only remembers what the menus asked.
#include <memory>

namespace engine::sdk {
class BannerView;
}

namespace game {

struct AdBanner {
    // What the menus asked for last (the view shows only once it has loaded).
    bool visible = false;
    bool destroyed = false;
    std::shared_ptr<engine::sdk::BannerView> view;

    void show();
    void hide();
    void destroy();
};

}  // namespace game

/*
 * Sets the flags first, then forwards each call if a view exists.
 */
#include "game/services/ad_banner.h"

#include "engine/sdk/ad_units.h"

namespace game {

void AdBanner::show() {
    // Destruction is final: visible stays false.
    if (destroyed) return;
    visible = true;
    if (view) view->show();
}

void AdBanner::hide() {
    visible = false;
    if (view) view->hide();
}

void AdBanner::destroy() {
    visible = false;
    destroyed = true;
    if (view) view->destroy();
}

}  // namespace game

/*
 * Puts canvases and event systems on the interface system's lists while they are enabled and takes
 * them off when disabled; where no interface system is found, nothing happens.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::of(gameObject())) ui->track(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::of(gameObject())) ui->untrack(*this);
}

void EventSystem::onEnable() {
    if (UiSystem* ui = UiSystem::of(gameObject())) ui->track(*this);
}

void EventSystem::onDisable() {
    if (UiSystem* ui = UiSystem::of(gameObject())) ui->untrack(*this);
}

}  // namespace engine

#include "game/ui/menu_navigator.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace game {

namespace {

using engine::InputAction;
using engine::TappableElement;

// The result points into `all`, so it must not be used after that vector is changed or destroyed.
const TappableElement* findObject(const std::vector<TappableElement>& all, const engine::GameObject* object) {
    for (const TappableElement& t : all)
        if (t.object == object) return &t;
    return nullptr;
}

// `holder` when it can be pressed, else the first control inside it that can (a list's first item).
const TappableElement* firstWithin(const std::vector<TappableElement>& all, const engine::GameObject* holder) {
    if (!holder) return nullptr;
    for (const TappableElement& t : all)
        for (const engine::GameObject* o = t.object; o; o = o->parent())
            if (o == holder) return &t;
    return nullptr;
}

// The nearest control whose centre lies in `direction` from `from`; sideways distance counts double.
const TappableElement* nearestToward(const std::vector<TappableElement>& all, const TappableElement& from,
                                     glm::vec2 direction) {
    const glm::vec2 origin = from.screenRect.center();
    const TappableElement* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const TappableElement& t : all) {
        if (t.object == from.object) continue;
        const glm::vec2 offset = t.screenRect.center() - origin;
        // `direction` must have length 1 for both measures to be distances. Going right, a control
        // offset by (100, 40) scores 100 + 2 * 40 = 180, so one at (150, 0) wins with 150.
        const float along = glm::dot(offset, direction);
        // Drops controls that lie behind or level with the start, so a neighbour in the same row
        // is no candidate for up or down.
        if (along <= 1.0f) continue;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &t;
        }
    }
    return best;
}

// Activates a control as a tap would.
void activate(engine::GameObject& control) {
    if (auto* button = control.getComponent<engine::Button>()) {
        button->press();
    } else if (auto* toggle = control.getComponent<engine::Toggle>()) {
        if (toggle->isInteractable()) toggle->setIsOn(!toggle->isOn());
    } else if (auto* dropdown = control.getComponent<engine::Dropdown>()) {
        // The next option, wrapping: no list to steer through.
        const int count = static_cast<int>(dropdown->options.size());
        // The count test also keeps the remainder from dividing by zero. With three options, value
        // 2 goes to (2 + 1) % 3 = 0.
        if (dropdown->isInteractable() && count > 0) dropdown->setValue((dropdown->value() + 1) % count);
    }
}

}  // namespace

void MenuNavigator::onFrame() {
    engine::Engine* e = engine();
    const engine::Input* input = e ? e->service<engine::Input>() : nullptr;
    engine::UiSystem* ui = engine::UiSystem::of(gameObject());
    if (!input || !ui) return;
    if (!panelShown()) {
        focus_ = nullptr;
        openers_.clear();
        if (focusFrame && focusFrame->activeSelf()) focusFrame->setActive(false);
        return;
    }
    const double now = e->time().realtimeSinceStartup();
    const std::vector<TappableElement>& tappable = ui->tappableElements();
    for (const engine::Touch& touch : input->touches()) {
        if (touch.phase != engine::TouchPhase::Began) continue;
        // A pointer player: no frame, and the focus follows what was pressed (so that going back
        // returns to it).
        keyed_ = false;
        for (const TappableElement& t : tappable)
            if (t.screenRect.contains(touch.position)) focus_ = t.object;
    }

    struct Move {
        InputAction action;
        glm::vec2 direction;
    };
    static constexpr Move kMoves[] = {{InputAction::NavigateUp, {0.0f, 1.0f}},
                                      {InputAction::NavigateDown, {0.0f, -1.0f}},
                                      {InputAction::NavigateLeft, {-1.0f, 0.0f}},
                                      {InputAction::NavigateRight, {1.0f, 0.0f}}};
    const Move* move = nullptr;
    for (const Move& m : kMoves)
        if (input->actionPressed(m.action)) move = &m;
    // Back from the keyboard or pad: the next screen shows where its focus is.
    if (input->actionPressed(InputAction::Back)) keyed_ = true;

    if (!findObject(tappable, focus_.get())) {
        placeFocus(tappable, *input);
        ui->tappableElements();  // refills `tappable`: the new focus may have scrolled its list
    }
    const bool submit = submit_.pressed(*input, InputAction::Submit, now);
    const TappableElement* current = findObject(tappable, focus_.get());
    if (move && !keyed_) {
        // The first key press only shows where the focus is.
        keyed_ = true;
    } else if (move && current) {
        engine::Slider* slider = current->object->getComponent<engine::Slider>();
        if (slider && move->direction.y == 0.0f) {
            slider->setValue(slider->value() + move->direction.x * (slider->maxValue - slider->minValue) * 0.1f);
        } else if (const TappableElement* next = nearestToward(tappable, *current, move->direction)) {
            focusOn(next->object);
            ui->tappableElements();  // refills `tappable`: a list may have scrolled
        }
    } else if (submit && current) {
        keyed_ = true;
        activate(*current->object);
        ui->tappableElements();  // refills `tappable`: the press may have changed the screen
    }
    showFrame(tappable);
}

void MenuNavigator::placeFocus(const std::vector<TappableElement>& tappable, const engine::Input& input) {
    engine::GameObject* lost = focus_.get();
    focus_ = nullptr;
    engine::GameObject* target = nullptr;
    // Going back: the latest opener that can be pressed again takes the focus.
    for (auto it = openers_.rbegin(); it != openers_.rend(); ++it) {
        if (!findObject(tappable, it->get())) continue;
        target = it->get();
        openers_.erase(std::prev(it.base()), openers_.end());
        break;
    }
    if (!target) {
        // Going forward: remember what opened the new screen or dialog, and start at its first control.
        constexpr std::size_t kMostOpeners = 8;
        if (lost) {
            if (openers_.size() == kMostOpeners) openers_.erase(openers_.begin());
            openers_.emplace_back(lost);
        }
        for (const engine::Ref<engine::GameObject>& control : firstControls)
            if (const TappableElement* first = firstWithin(tappable, control.get())) {
                target = first->object;
                break;
            }
    }
    if (!target) {
        auto topLeft = std::min_element(tappable.begin(), tappable.end(), [](const auto& a, const auto& b) {
            const glm::vec2 ca = a.screenRect.center(), cb = b.screenRect.center();
            return ca.y - ca.x * 0.25f > cb.y - cb.x * 0.25f;
        });
        if (topLeft != tappable.end()) target = topLeft->object;
    }
    if (!target) return;
    focusOn(target);
    // A key still held from the press that opened this screen does not press its first control.
    if (engine::Engine* e = engine()) submit_.arm(input, InputAction::Submit, e->time().realtimeSinceStartup());
}

void MenuNavigator::focusOn(engine::GameObject* control) {
    focus_ = control;
    for (engine::GameObject* o = control ? control->parent() : nullptr; o; o = o->parent())
        if (auto* list = o->getComponent<engine::ScrollList>()) {
            list->reveal(control->rectTransform<engine::RectTransform>());
            return;
        }
}

bool MenuNavigator::panelShown() const {
    if (panels.empty()) return true;
    return std::any_of(panels.begin(), panels.end(),
                       [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); });
}

void MenuNavigator::showFrame(const std::vector<TappableElement>& tappable) {
    engine::GameObject* frame = focusFrame.get();
    if (!frame) return;
    engine::UiSystem* ui = engine::UiSystem::of(gameObject());
    const TappableElement* shown = findObject(tappable, focus_.get());
    if (!keyed_ || !shown || !ui || !frame->hasRectTransform()) {
        if (frame->activeSelf()) frame->setActive(false);
        return;
    }
    // The frame lies on the canvas, anchored at its lower left corner, in canvas units.
    const float scale = ui->canvasScaleOf(*frame);
    auto& rt = frame->rectTransform<engine::RectTransform>();
    rt.setAnchors(glm::vec2(0.0f));
    rt.setPivot(glm::vec2(0.5f));
    rt.setAnchoredPosition(shown->screenRect.center() / scale);
    rt.setSizeDelta(shown->screenRect.size / scale + glm::vec2(14.0f));
    if (!frame->activeSelf()) frame->setActive(true);
}

}  // namespace game

/*
 * Turns navigation and submit presses into a focus that moves between the controls the UiSystem
 * reports as tappable, and draws a frame around the focused one. onFrame takes a list of those
 * controls, finds the focused object in it, then moves the focus, steps a slider or activates the
 * control. Once a panel is shown, every path through onFrame ends in showFrame, which takes a list
 * of its own. Between frames the focus is kept as a reference to the object, not as a pointer into
 * a list, because each list dies with the call that made it.
 */
#include "game/ui/menu_navigator.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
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
        // Forgetting the focus here makes the next opening of a panel start again at the first
        // control.
        focus_ = nullptr;
        showFrame();
        return;
    }
    for (const engine::Touch& touch : input->touches())
        if (touch.phase == engine::TouchPhase::Began) focus_ = nullptr;

    struct Move {
        InputAction action;
        glm::vec2 direction;
    };
    static constexpr Move kMoves[] = {{InputAction::NavigateUp, {0.0f, 1.0f}},
                                      {InputAction::NavigateDown, {0.0f, -1.0f}},
                                      {InputAction::NavigateLeft, {-1.0f, 0.0f}},
                                      {InputAction::NavigateRight, {1.0f, 0.0f}}};
    const Move* move = nullptr;
    // There is no break, so when several directions are pressed in one frame the later entry wins,
    // right over up for instance.
    for (const Move& m : kMoves)
        if (input->actionPressed(m.action)) move = &m;
    const bool submit = input->actionPressed(InputAction::Submit);
    // An idle frame without focus skips building the list, but showFrame must still run to hide a
    // frame whose focus a touch has just cleared.
    if (!move && !submit && !focus_) {
        showFrame();
        return;
    }

    const std::vector<TappableElement> tappable = ui->tappableElements();
    const TappableElement* current = findObject(tappable, focus_.get());
    // The control was destroyed, hidden or is no longer tappable; a direction pressed now counts
    // as a first press.
    if (!current) focus_ = nullptr;
    if (move) {
        engine::Slider* slider = current ? current->object->getComponent<engine::Slider>() : nullptr;
        // The exact comparison with zero holds because the directions are literals. Left and right
        // move the value by a tenth of the range, 0.05 on a slider from 0.5 to 1, so only up and
        // down leave a slider.
        if (slider && move->direction.y == 0.0f) {
            slider->setValue(slider->value() + move->direction.x * (slider->maxValue - slider->minValue) * 0.1f);
        } else if (!current) {
            // The first key press only shows where the focus starts: the top left control.
            auto first = std::min_element(tappable.begin(), tappable.end(), [](const auto& a, const auto& b) {
                const glm::vec2 ca = a.screenRect.center(), cb = b.screenRect.center();
                // Height counts four times as much as the distance from the left: a centre at
                // (100, 900) gives 875 and beats (500, 920) with 795, although it lies slightly
                // lower.
                return ca.y - ca.x * 0.25f > cb.y - cb.x * 0.25f;
            });
            if (first != tappable.end()) focus_ = first->object;
        } else if (const TappableElement* next = nearestToward(tappable, *current, move->direction)) {
            focus_ = next->object;
        }
    } else if (submit && current) {
        // Reached only without a direction, so a move pressed in the same frame as submit wins.
        activate(*current->object);
    }
    showFrame();
}

bool MenuNavigator::panelShown() const {
    if (panels.empty()) return true;
    return std::any_of(panels.begin(), panels.end(),
                       [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); });
}

void MenuNavigator::showFrame() {
    engine::GameObject* frame = focusFrame.get();
    if (!frame) return;
    engine::GameObject* target = focus_.get();
    engine::UiSystem* ui = engine::UiSystem::of(gameObject());
    if (!target || !target->activeInHierarchy() || !ui || !frame->hasRectTransform()) {
        if (frame->activeSelf()) frame->setActive(false);
        return;
    }
    // Built anew rather than handed over by onFrame, since activating a control may have changed
    // which ones are tappable.
    const std::vector<TappableElement> tappable = ui->tappableElements();
    const TappableElement* shown = findObject(tappable, target);
    if (!shown) {
        focus_ = nullptr;
        frame->setActive(false);
        return;
    }
    // The frame lies on the canvas, anchored at its lower left corner, in canvas units.
    const float scale = ui->canvasScaleOf(*frame);
    auto& rt = frame->rectTransform<engine::RectTransform>();
    // With both anchors on one point, sizeDelta is the full size of the frame, and the middle
    // pivot lets the position below be the control's centre.
    rt.anchorMin = rt.anchorMax = glm::vec2(0.0f);
    rt.pivot = glm::vec2(0.5f);
    rt.anchoredPosition = shown->screenRect.center() / scale;
    // At scale 1.5 a control of 300 by 90 becomes 200 by 60, and the frame 214 by 74, which leaves
    // 7 units on each side.
    rt.sizeDelta = shown->screenRect.size / scale + glm::vec2(14.0f);
    if (!frame->activeSelf()) frame->setActive(true);
}

}  // namespace game

/*
 * A message passes from show, which finds or makes the toast, to showNow, which puts the card up
 * and sets the clock to 0, and then to onFrame, which counts until the card is hidden. The sign of
 * shownFor_ is the state: below zero the toast is idle. A new message simply restarts the clock,
 * even in mid-fade.
 */
#include "game/ui/toast.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/run_state.h"

namespace game {

void Toast::show(engine::Engine& engine, std::string text) {
    Toast* toast = RunState::of(engine).main<Toast>().get();
    if (!toast) {
        engine::GameObject& made = engine.instantiate(engine.templates().get(kTemplate));
        made.keepAcrossScenes();
        toast = made.getComponent<Toast>();
    }
    if (toast) toast->showNow(std::move(text));
}

void Toast::onCreate() {
    runStateOf(*this).setMain(*this);
    if (engine::UiImage* card = panel.get()) {
        // Kept because setOpacity overwrites the colour's alpha; scaling the kept value stops
        // repeated fades from adding up.
        panelAlpha_ = card->color.a;
        card->gameObject().setActive(false);
    }
    if (engine::UiText* text = label.get()) labelAlpha_ = text->color.a;
}

void Toast::showNow(std::string text) {
    if (engine::UiText* l = label.get()) l->setText(std::move(text));
    if (engine::UiImage* card = panel.get()) card->gameObject().setActive(true);
    shownFor_ = 0.0f;
    setOpacity(1.0f);
}

void Toast::onFrame() {
    if (shownFor_ < 0.0f) return;
    // Real time: messages come from the paused settings panel too.
    shownFor_ += engine()->time().unscaledDeltaTime();
    // With 2.5 and 0.4 seconds, a message 2.7 seconds old has faded for 0.2, so its opacity is
    // 0.5.
    const float fading = shownFor_ - showSeconds;
    if (fading < fadeSeconds) {
        setOpacity(fading > 0.0f ? 1.0f - fading / std::max(fadeSeconds, 1e-3f) : 1.0f);
        return;
    }
    shownFor_ = -1.0f;
    if (engine::UiImage* card = panel.get()) card->gameObject().setActive(false);
}

void Toast::setOpacity(float opacity) {
    if (engine::UiImage* card = panel.get()) card->color.a = panelAlpha_ * opacity;
    if (engine::UiText* text = label.get()) text->color.a = labelAlpha_ * opacity;
}

}  // namespace game

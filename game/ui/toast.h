#pragma once
// Toast: a short message at the bottom of the screen that fades away by itself ("Screenshot
// saved", "Tilt calibrated"). It lives on a canvas of its own, made at its first use and kept
// across scenes, so that any scene can show one; it never takes a press.
#include <string>
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Engine;
}

namespace game {

class Toast : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/Toast";

    // The live toast.

    // The card that shows, its label, and how long a message stays (real seconds) and fades.
    engine::Ref<engine::UiImage> panel;
    engine::Ref<engine::UiText> label;
    float showSeconds = 2.5f;
    float fadeSeconds = 0.4f;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("panel", &Toast::panel), field("label", &Toast::label),
                          field("showSeconds", &Toast::showSeconds), field("fadeSeconds", &Toast::fadeSeconds)};
    }

    // Shows `text` on the live toast, making it first when there is none.
    static void show(engine::Engine& engine, std::string text);
    // Shows `text` now, replacing what is shown.
    void showNow(std::string text);
    // Seconds the message has been shown; negative while nothing is.
    float shownFor() const { return shownFor_; }

    void onCreate() override;
    void onFrame() override;

private:
    void setOpacity(float opacity);
    float shownFor_ = -1.0f;
    float panelAlpha_ = 1.0f;
    float labelAlpha_ = 1.0f;
};

}  // namespace game

#pragma once
// ClickSound: put beside a button, toggle, slider or drop-down: a tap on the control plays the
// interface click while the control takes input.
#include "engine/core/behaviour.h"

namespace game {

class ClickSound : public engine::Behaviour {
public:
    void onPointerClick(const engine::PointerEvent& event) override;
};

}  // namespace game

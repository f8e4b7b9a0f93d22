#pragma once
// UnsavedProgressNote: put on a menu panel; while the panel is shown, its note is visible only
// when progress cannot be saved (the data folder is unusable and the store lives in memory).
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class UnsavedProgressNote : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> note;

    static constexpr auto fields() { return std::tuple{engine::field("note", &UnsavedProgressNote::note)}; }

    // True when the engine's preference store keeps nothing beyond this run.
    bool progressUnsaved() const;
    void onEnable() override;
};

}  // namespace game

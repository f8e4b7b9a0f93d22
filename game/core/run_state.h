#pragma once
// RunState: what the game keeps for as long as its engine runs, beyond any one scene: the live
// manager of each kind (the one the others call), the conductor of the run being played, and the
// few values that are class-wide for the whole program run (the course pieces' gem spacing and
// turning runs, the interstitial's pacing, the settings). An engine service: a new engine, as
// each test makes, starts from a fresh state, and nothing is held in statics.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/core/ball_track.h"
#include "game/core/game_settings.h"

namespace engine::sdk {
class InterstitialAd;
}

namespace game {

class RunConductor;
class RunHud;
class SoundingSurfaces;

// A part of the run reached through an interface: valid while the component that offered it lives.
template <class Face>
class Offered {
public:
    Face* get() const { return owner_ ? face_ : nullptr; }
    void offer(engine::Component& owner, Face& face) {
        owner_ = &owner;
        face_ = &face;
    }

private:
    engine::Ref<engine::Component> owner_;
    Face* face_ = nullptr;
};

class RunState {
public:
    // The engine's run state, made on first use.
    static RunState& of(engine::Engine& engine);
    // The engine's run state if one was made, for readers that must not make one.
    static const RunState* find(const engine::Engine& engine) { return engine.service<RunState>(); }

    // The live T: the one whose onCreate claimed the place last, empty once it has been removed.
    template <class T>
    engine::Ref<T> main() const {
        const auto found = mains_.find(std::type_index(typeid(T)));
        if (found == mains_.end()) return {};
        return engine::Ref<T>(static_cast<T*>(found->second.get()));
    }
    template <class T>
    void setMain(T& live) {
        mains_[std::type_index(typeid(T))] = engine::Ref<engine::Component>(&live);
    }
    // Claims the place unless another live T holds it (the first of a kept manager stays the only
    // one); false for a duplicate.
    template <class T>
    bool claimUnlessHeld(T& live) {
        const engine::Ref<T> held = main<T>();
        if (held && held.get() != &live) return false;
        setMain(live);
        return true;
    }
    // Gives the place up when `leaving` holds it (a newer one may have claimed it meanwhile).
    template <class T>
    void releaseMain(const T& leaving) {
        const auto found = mains_.find(std::type_index(typeid(T)));
        if (found != mains_.end() && found->second.get() == &leaving) mains_.erase(found);
    }

    // The run being played, or nullptr outside a game scene.
    RunConductor* conductor() const { return conductor_.get(); }
    void setConductor(engine::Component& owner, RunConductor& conductor) { conductor_.offer(owner, conductor); }
    // The in-game interface, or nullptr where there is none (the menu, a bare test scene).
    RunHud* hud() const { return hud_.get(); }
    void setHud(engine::Component& owner, RunHud& hud) { hud_.offer(owner, hud); }
    // The materials the ball's hit sounds tell apart, or nullptr without a live audio manager.
    SoundingSurfaces* soundingSurfaces() const { return surfaces_.get(); }
    void setSoundingSurfaces(engine::Component& owner, SoundingSurfaces& surfaces) { surfaces_.offer(owner, surfaces); }

    // The ball of the run, for what follows it (the floating origin, the camera).
    engine::Ref<engine::Transform> ball;
    // The content root (parent of every course object created from now on) and the sum of its
    // shifts, negated: course position = world position + offsetSum.
    engine::Ref<engine::Transform> content;
    glm::vec3 offsetSum{0.0f};
    // A world position in course coordinates.
    glm::vec3 toCourse(const glm::vec3& world) const { return world + offsetSum; }

    // Told of every new best score (the leaderboard, where one is signed in).
    std::function<void(engine::Engine&, float)> bestScoreListener;

    // Columns: whether the first spacing was drawn, and columns still to come before the next gem.
    bool columnsStarted = false;
    int columnsUntilGem = 0;
    // Wheels: whether the first run was drawn, the turning sense (+1 or -1), and wheels still to
    // come before it flips.
    bool wheelsStarted = false;
    int wheelDirection = 1;
    int wheelsUntilFlip = 0;
    // The phase of the sand clock created last.
    float sandClockPhase = 0.0f;
    // Game overs since the last interstitial, across game scenes, and the real time since start
    // from which the interstitial interval is measured.
    int gameOversSinceAd = 0;
    float lastAdTime = -1.0f;
    // The game scenes' interstitial, made with the first and kept loaded from scene to scene.
    std::shared_ptr<engine::sdk::InterstitialAd> interstitial;
    // The player's settings, shared by every scene.
    GameSettings settings;
    // The best run the ghost replays in the coming game scene, or none.
    std::shared_ptr<const BallTrack> ghostTrack;
    // A run played again in the game ("Watch"): it banks no gems, sets no best, counts towards
    // no interstitial and reaches no leaderboard. Everything that keeps progress asks here
    // (Progress::banksNothing).
    bool replaying = false;

private:
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> mains_;
    Offered<RunConductor> conductor_;
    Offered<RunHud> hud_;
    Offered<SoundingSurfaces> surfaces_;
};

// The run state of a component's engine.
inline RunState& runStateOf(const engine::Component& component) { return RunState::of(*component.engine()); }

}  // namespace game

#include "game/run/autopilot.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/sdk/house_ad_views.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"
#include "game/core/run_statistics.h"
#include "game/player/course_probe.h"
#include "game/player/pipe_follower.h"
#include "game/player/player.h"
#include "game/player/player_controller_acceleration.h"
#include "game/player/player_controller_joystick.h"
#include "game/run/scene_manager.h"
#include "game/ui/game_menu_manager.h"

namespace game {

namespace {

// Seconds of real time between a game over and the press on Retry.
constexpr double kRetryDelay = 1.0;
// The pointer the autopilot presses interface buttons with (fingers use the lowest free ids).
constexpr int kButtonPointer = 29;

// The built-in player. It lives on a kept object so that it outlasts retries and scene loads.
class Autopilot : public engine::Behaviour {
public:
    void onPhysicsStep() override;
    void onFrame() override;
    void onDisable() override { letGo(); }

private:
    PlayerController* activeScheme() const;
    void steerJoystick(PlayerControllerJoystick& scheme, glm::vec2 steer);
    void steerTilt(PlayerControllerAcceleration& scheme, glm::vec2 steer);
    void letGo();
    // A new run (a retry reloads the scene) finds the autopilot as a fresh one, so that a run
    // plays the same after another as played by itself.
    void followRun();
    void pressRetry();
    engine::Button* findRetryButton() const;
    // Closes an ad card once its close button shows, as a player would; true while a card is up.
    bool closeAdCard();
    bool click(engine::Button& button);

    CourseProbe probe_;
    PipeFollower pipes_;
    AutopilotIntent intent_;
    std::optional<int> finger_;
    engine::Ref<Joystick> heldJoystick_;
    mutable engine::Ref<PlayerController> activeScheme_;
    std::optional<double> gameOverSince_;
    engine::Ref<engine::sdk::HouseAdCard> closing_;  // the card whose close button was pressed
    int jumpCooldown_ = 0;
    engine::Ref<SceneManager> run_;
};

void Autopilot::followRun() {
    const engine::Ref<SceneManager> now = runStateOf(*this).main<SceneManager>();
    if (now.get() == run_.get()) return;
    run_ = now;
    letGo();
    probe_ = CourseProbe{};
    pipes_.reset();
    intent_ = {};
    activeScheme_ = {};
    gameOverSince_.reset();
    closing_ = {};
    jumpCooldown_ = 0;
}

PlayerController* Autopilot::activeScheme() const {
    // The scheme changes only through the settings screen: search the scene only when it did.
    if (PlayerController* cached = activeScheme_.get(); cached && cached->isActiveAndEnabled() && !cached->disabled)
        return cached;
    for (PlayerController* scheme : engine()->scene().findAll<PlayerController>())
        if (scheme->isActiveAndEnabled() && !scheme->disabled) {
            activeScheme_ = scheme;
            return scheme;
        }
    return nullptr;
}

void Autopilot::onPhysicsStep() {
    followRun();
    RunConductor* scene = runStateOf(*this).conductor();
    Player* ball = runStateOf(*this).main<Player>().get();
    if (!scene || !ball || scene->currentState() != GameState::Game) {
        intent_ = {};
        return;
    }
    const glm::vec3 velocity = ball->rb ? ball->rb->velocity() : glm::vec3(0.0f);
    if (auto onPipes = pipes_.decide(engine()->scene(), ball->transform().position(), velocity, ball->metallMat.get()))
        intent_ = *onPipes;
    else
        intent_ = probe_.decide(engine()->scene(), ball->transform().position(), velocity, ball->collisionLife > 0);
    if (jumpCooldown_ > 0) --jumpCooldown_;
    // One press per take-off: a second press while the ball still counts as touching would
    // jump again with what is left of the lift.
    if (intent_.jump && jumpCooldown_ == 0)
        if (PlayerController* scheme = activeScheme()) {
            jumpCooldown_ = Player::kJumpPreservation + 4;
            // The scheme's jump is what its on-screen jump button calls.
            if (auto* stick = dynamic_cast<PlayerControllerJoystick*>(scheme)) stick->jump();
            else if (auto* tilt = dynamic_cast<PlayerControllerAcceleration*>(scheme)) tilt->jump();
        }
}

void Autopilot::onFrame() {
    followRun();
    RunConductor* scene = runStateOf(*this).conductor();
    if (!scene) return;
    if (scene->currentState() == GameState::GameOver) {
        letGo();
        if (!closeAdCard()) pressRetry();
        return;
    }
    gameOverSince_.reset();
    PlayerController* scheme = activeScheme();
    if (auto* stick = dynamic_cast<PlayerControllerJoystick*>(scheme)) steerJoystick(*stick, intent_.steer);
    else if (auto* tilt = dynamic_cast<PlayerControllerAcceleration*>(scheme)) steerTilt(*tilt, intent_.steer);
    else letGo();
}

void Autopilot::steerJoystick(PlayerControllerJoystick& scheme, glm::vec2 steer) {
    Joystick* widget = scheme.joystick.get();
    engine::RectTransform* base = widget ? widget->baseRect.get() : nullptr;
    engine::UiSystem* ui = widget ? engine::UiSystem::of(widget->gameObject()) : nullptr;
    if (!base || !ui) return;
    engine::Input& input = engine::Input::of(*engine());
    if (finger_ && heldJoystick_.get() != widget) letGo();
    const glm::vec2 centre(base->position());
    if (!finger_) {
        // Touches injected during a frame are past their first phase when the interface next
        // reads them, so the press goes to the interface directly, as the finger lands.
        finger_ = input.injectTouchDown(centre);
        heldJoystick_ = widget;
        ui->pointerDown(*finger_, centre);
    }
    const float reach = widget->radius * base->lossyScale().x;
    input.injectTouchMove(*finger_, centre + steer * reach);
}

void Autopilot::steerTilt(PlayerControllerAcceleration& scheme, glm::vec2 steer) {
    letGo();
    // The reading that the scheme turns into exactly this steering.
    const float sensitivity = std::abs(scheme.acceleration) > 1e-4f ? scheme.acceleration : 1.0f;
    engine::Input::of(*engine()).injectAcceleration(
        glm::vec3(steer.x / sensitivity - scheme.calibrationX, steer.y / sensitivity - scheme.calibrationY, -0.85f));
}

void Autopilot::letGo() {
    if (!finger_) return;
    engine::Input& input = engine::Input::of(*engine());
    const engine::Touch* touch = input.touch(*finger_);
    const glm::vec2 at = touch ? touch->position : glm::vec2(0.0f);
    input.injectTouchUp(*finger_);
    if (Joystick* widget = heldJoystick_.get())
        if (engine::UiSystem* ui = engine::UiSystem::of(widget->gameObject())) ui->pointerUp(*finger_, at);
    finger_.reset();
    heldJoystick_.reset();
}

void Autopilot::pressRetry() {
    const double now = engine()->time().unscaledTime();
    if (!gameOverSince_) gameOverSince_ = now;
    const double waited = now - *gameOverSince_;
    if (waited < kRetryDelay) return;
    // Only from the panel, as a player can: the game opens it whatever the ad does (at once when
    // the ad fails, after a while when it never shows), and a retry under a card would leave the
    // card over the next run, taking the joystick's touches.
    engine::Button* retry = findRetryButton();
    if (retry && click(*retry)) gameOverSince_.reset();
}

bool Autopilot::closeAdCard() {
    bool cardUp = false;
    for (engine::sdk::HouseAdCard* card : engine()->scene().findAll<engine::sdk::HouseAdCard>()) {
        if (!card->isActiveAndEnabled()) continue;
        cardUp = true;
        engine::GameObject* close = card->closeButton.get();
        engine::Button* button = close && close->activeInHierarchy() ? close->getComponent<engine::Button>() : nullptr;
        // One press per card: it goes only once the network has answered the close.
        if (closing_.get() == card || !card->closable() || !button || !click(*button)) continue;
        closing_ = card;
        game::RunStatistics::counted(*engine(), "ad_cards_closed");
    }
    return cardUp;
}

engine::Button* Autopilot::findRetryButton() const {
    GameMenuManager* menus = runStateOf(*this).main<GameMenuManager>().get();
    engine::GameObject* panel = menus ? menus->gameOverMenu.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    for (engine::Button* button : panel->getComponentsInChildren<engine::Button>())
        if (button->isInteractable() && button->gameObject().name().find("Retry") != std::string::npos) return button;
    return nullptr;
}

bool Autopilot::click(engine::Button& button) {
    engine::UiSystem* ui = engine::UiSystem::of(button.gameObject());
    if (!ui || !button.gameObject().hasRectTransform()) return false;
    ui->updateLayout();
    auto& rect = button.gameObject().rectTransform<engine::RectTransform>();
    const glm::vec2 centre(rect.transformPoint(glm::vec3(ui->rectOf(rect).center(), 0.0f)));
    // Only a button that a finger would really hit there (not one still sliding in under
    // another panel) takes the click.
    engine::GameObject* hit = ui->raycast(centre);
    bool onButton = false;
    for (engine::GameObject* o = hit; o; o = o->parent()) onButton = onButton || o == &button.gameObject();
    if (!onButton) return false;
    ui->pointerDown(kButtonPointer, centre);
    ui->pointerUp(kButtonPointer, centre);
    return true;
}

}  // namespace

void enableAutopilot(engine::Engine& engine) {
    static engine::Ref<engine::GameObject> running;
    if (running && running->engine() == &engine) return;
    engine::GameObject& pilot = engine.scene().createObject("Autopilot");
    pilot.addComponent<Autopilot>();
    engine.keepAcrossScenes(pilot);
    running = &pilot;
}

}  // namespace game

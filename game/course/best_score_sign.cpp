/*
 * Places the sign at the course edge, settles it clear of overlaps and knocks it over once the
 * score beats the record. onStart sweeps for the edge, then starts two independent routines:
 * disableCollider counts physics steps down while onTriggerStay resets the count, and checkPlayer
 * polls the score until it calls destroySign. The two sides of settling share triggerCounter and
 * colliderDisabled.
 */
#include "game/course/best_score_sign.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/culture_number.h"
#include "game/core/game_manager.h"
#include "game/core/run_hud.h"
#include "game/core/run_state.h"
#include "game/player/player.h"

namespace game {

namespace {
// The sweep starts this far to the left of the sign and reaches twice as far.
constexpr float kSweepStart = 50.0f;
constexpr float kSweepLength = 100.0f;
// How far inside the first surface found the sign stands.
constexpr float kInside = 2.0f;
}  // namespace

void BestScoreSign::onCreate() {
    if (viewContent) viewContent->setActive(false);
    if (signRigidBody) signRigidBody->setKinematic(true);
}

void BestScoreSign::onStart() {
    const glm::vec3 here = transform().position();
    const glm::vec3 from = here - glm::vec3(kSweepStart, 0.0f, 0.0f);
    // The sweep runs along +x from 50 left of the sign to 50 right of it. A first contact at x -4
    // puts the sign at x -2; without a hit it stays where it was authored.
    if (engine::Physics::sphereCast(*gameObject().scene(), from, rayRadius, glm::vec3(1.0f, 0.0f, 0.0f), hit, kSweepLength,
                                    static_cast<std::uint32_t>(layerMask), engine::QueryTriggers::Ignore))
        transform().setPosition(glm::vec3(hit.point.x + kInside, here.y, here.z));
    const GameManager* game = runStateOf(*this).main<GameManager>().get();
    const float bestScore = game ? game->bestScore : 0.0f;
    if (text) text->text = formatN2(bestScore);
    // Copied once, so a bestScore that rises during the run does not move the threshold
    // checkPlayer compares with.
    best = bestScore;
    startRoutine(disableCollider());
    startRoutine(checkPlayer());
}

engine::Routine BestScoreSign::disableCollider() {
    while (true) {
        triggerCounter -= 1;
        // From 5, the sixth decrement without a reset reaches -1 and ends settling; an overlap in
        // between sets the count back to 5.
        if (triggerCounter < 0) {
            if (selfCollider) selfCollider->setEnabled(false);
            if (viewContent) viewContent->setActive(true);
            colliderDisabled = true;
            co_return;
        }
        co_await engine::endOfPhysicsStep();
    }
}

engine::Routine BestScoreSign::checkPlayer() {
    while (true) {
        const GameManager* game = runStateOf(*this).main<GameManager>().get();
        if (game && game->score > best) {
            destroySign();
            co_return;
        }
        co_await engine::gameSeconds(0.2);
    }
}

void BestScoreSign::onTriggerStay(engine::Collider&) {
    // The flag ends the sliding even when selfCollider is empty and could not be disabled.
    if (colliderDisabled) return;
    transform().translate(glm::vec3(side, 0.0f, 0.0f));
    triggerCounter = kSettleSteps;
}

void BestScoreSign::destroySign() {
    if (knocked_) return;
    knocked_ = true;
    if (signRigidBody) {
        // The body must leave kinematic mode before the impulse, or the kick would not move it.
        signRigidBody->setKinematic(false);
        const Player* ball = runStateOf(*this).main<Player>().get();
        const float ballX = ball ? ball->transform().position().x : transform().position().x;
        // A ball 3 to the right gives a sideways kick of 3, one 12 to the right gives 5; without a
        // ball the difference is 0.
        const float sideways = std::clamp(ballX - transform().position().x, -kKickSideways, kKickSideways);
        signRigidBody->addForce(glm::vec3(sideways, 0.0f, kKickForward), engine::ForceMode::Impulse);
    }
    if (audioSource) audioSource->play();
    if (RunHud* hud = runStateOf(*this).hud()) hud->onRecordBeat();
}

}  // namespace game

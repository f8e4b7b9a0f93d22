// The ball: creation, steering, the jump's grace time on both sides of a contact, and which hits
// sound on which source.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "player_world.h"

namespace {

using game::Player;

// Puts a real ball prefab into a world and feeds it contacts made by hand, so that a test decides
// exactly when, where and how hard the ball is touched. SetUp leaves the ball started and its body
// known; tests that need quiet surroundings call isolate first, then alternate calls on the player
// with physics steps and read the outcome from the body, the player's counters and the audio
// sources.
class Ball : public ::testing::Test {
protected:
    void SetUp() override {
        ball = &world.spawn("Prefabs/Players/SKIN_earth");
        player = ball->getComponent<Player>();
        ASSERT_NE(player, nullptr);
        world.physicsSteps(1);  // onStart takes the body
        body = player->rb.get();
        ASSERT_NE(body, nullptr);
    }

    // Floating far from everything, with nothing but the test's pushes acting on it.
    void isolate() {
        // With gravity and both drags gone, a velocity read after a step is exactly what the test
        // caused. The velocities are cleared as well, because tests call this again between cases
        // and would otherwise carry the last push along.
        body->setUseGravity(false);
        body->setDrag(0.0f);
        body->setAngularDrag(0.0f);
        // This moves the body; the transform follows with the next step. Tests that build contact
        // points from the transform's position therefore step once after calling this.
        body->setPosition({0.0f, 50.0f, 0.0f});
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }

    // A report of a contact at `point` with `other`, as the physics layer makes it after a step.
    engine::Contact contactAt(const glm::vec3& point, engine::Collider* other = nullptr, glm::vec3 impulse = {}) {
        engine::Contact c;
        c.collider = other;
        // The normal points up in each report, even in those standing for a wall or a ceiling.
        // What tells them apart in these tests is where the point lies relative to the ball's
        // centre.
        c.points.push_back({point, glm::vec3(0.0f, 1.0f, 0.0f), 0.0f});
        c.impulse = impulse;
        return c;
    }

    engine::Collider& wall(std::shared_ptr<engine::PhysicsMaterial> material) {
        engine::GameObject& object = world.engine().scene().createObject("Surface");
        // Parked far below the ball, so it never really touches it. The tests pass the collider by
        // hand, and what matters is its material, which may be null.
        object.transform().setPosition({0.0f, -100.0f, 0.0f});
        auto& box = object.addComponent<engine::BoxCollider>();
        box.material = std::move(material);
        return box;
    }

    // Owns all that the pointers below refer to; SetUp fills them in.
    player_test::PlayerWorld world;
    engine::GameObject* ball = nullptr;
    Player* player = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(Ball, CreationPublishesTheBallAndGivesEachSoundItsOwnSource) {
    EXPECT_EQ(game::RunState::of(world.engine()).main<game::Player>().get(), player);
    EXPECT_EQ(ball->layer(), 16);
    const auto sources = ball->getComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 5u);
    for (std::size_t i = 0; i < player->hitSounds.size(); ++i) {
        const game::Sound& sound = player->hitSounds[i];
        ASSERT_TRUE(sound.source) << sound.name;
        EXPECT_EQ(sound.source->clip, sound.clip) << sound.name;
        EXPECT_NE(sound.clip, nullptr) << sound.name;
        EXPECT_FLOAT_EQ(sound.source->spatialBlend, 1.0f);
        EXPECT_EQ(sound.source->output, engine::MixerGroup::Sfx);
    }
    EXPECT_EQ(player->hitSounds[Player::kWoodSound].name, "wood");
    EXPECT_EQ(player->hitSounds[Player::kPaperSound].name, "paper");
    ASSERT_TRUE(player->jumpSound.source);
    EXPECT_NE(player->jumpSound.source.get(), player->hitSounds[0].source.get());
    // The fallback of -1 can't be mistaken for a radius, so a value that was never published fails
    // the check.
    EXPECT_FLOAT_EQ(world.render().globals().getFloat("_PlayerRadius", -1.0f), player->playerRadius);
    EXPECT_EQ(world.render().globals().getVector("_PlayerColor"), player->playerAmbientColor);
}

TEST_F(Ball, RollPushesAndSpinsTheWayTheBallRollsUnlessFarBehind) {
    struct Case {
        float x, z, ballZ;
        bool moves;
    };
    // The second and third cases close in on the limit behind the start: the same input does
    // nothing at z -20.5 and still works at z -20. The others cover no input, forward input alone,
    // and a diagonal to the left.
    const Case cases[] = {{0.0f, 0.0f, 0.0f, false}, {0.02f, 0.0f, -20.5f, false}, {0.02f, 0.0f, -20.0f, true},
                          {0.0f, 0.02f, 0.0f, true}, {-0.02f, 0.01f, 5.0f, true}};
    for (const Case& c : cases) {
        isolate();
        body->setPosition({0.0f, 50.0f, c.ballZ});
        world.physicsSteps(1);  // the placement reaches the transform
        player->roll(c.x, c.z);
        world.physicsSteps(1);
        const glm::vec3 v = body->velocity(), w = body->angularVelocity();
        if (!c.moves) {
            EXPECT_NEAR(glm::length(v), 0.0f, 1e-5f) << c.x << " " << c.z << " at z " << c.ballZ;
            EXPECT_NEAR(glm::length(w), 0.0f, 1e-5f);
            continue;
        }
        // An impulse of power * input on a body of mass 1.
        EXPECT_NEAR(v.x, player->power * c.x, 1e-3f) << c.x << " " << c.z;
        EXPECT_NEAR(v.z, player->power * c.z, 1e-3f);
        // Forward input spins about +x, rightward input about -z.
        EXPECT_EQ(std::signbit(w.x), std::signbit(c.z)) << "forward spin";
        // With no sideways input there is no sideways direction, and the sign of a zero would say
        // nothing, so this is checked for the other cases only.
        if (c.x != 0.0f) {
            EXPECT_NE(std::signbit(w.z), std::signbit(c.x)) << "sideways spin";
        }
        EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    }
}

TEST_F(Ball, AJumpAfterTheLastContactFadesByStepAndEndsAfterTheGraceTime) {
    for (int k = 1; k <= 8; ++k) {
        isolate();
        // The lift and both counters survive from the previous round, and a jump left pending or a
        // contact still remembered would spoil this one.
        player->jumpImpulse = 0.0f;
        player->collisionLife = 0;
        player->jumpLife = 0;
        world.physicsSteps(1);
        // Ground straight below the centre.
        player->onContactStay(contactAt(ball->transform().position() - glm::vec3(0.0f, 0.5f, 0.0f)));
        ASSERT_FLOAT_EQ(player->jumpImpulse, 1.0f);
        ASSERT_EQ(player->collisionLife, Player::kJumpPreservation);
        // Step k is the one in which the jump takes effect, so k - 1 steps pass first. For k = 1
        // the jump is asked for right after the contact.
        world.physicsSteps(k - 1);
        player->jump();
        world.physicsSteps(1);
        // Lift starts at 1 and loses a fifth with each step, so k = 3 gives 0.8 * 0.8 = 0.64 of
        // jumpPower. Once the grace time has run out the contact is forgotten and the expected
        // speed drops straight to zero. The sound's volume fades by the same factor.
        const float expected = k <= Player::kJumpPreservation ? player->jumpPower * std::pow(0.8f, k - 1) : 0.0f;
        EXPECT_NEAR(body->velocity().y, expected, 1e-4f) << "jump in step " << k << " after the contact";
        if (k <= Player::kJumpPreservation) {
            EXPECT_TRUE(player->jumpSound.source->isPlaying());
            EXPECT_NEAR(player->jumpSound.source->volume, std::pow(0.8f, k - 1) * player->jumpSound.volume, 1e-5f);
            // The jump uses up its request; if it stayed pending, the ball could jump again at the
            // next contact.
            EXPECT_EQ(player->jumpLife, 0);
        } else {
            // Pending for its grace time, then gone, with nothing touched.
            world.physicsSteps(Player::kJumpPreservation);
            EXPECT_EQ(player->jumpLife, 0);
            EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
        }
        // Silences the source so that the playing check in the next round is answered by that
        // round's own jump.
        player->jumpSound.source->stop();
    }
}

TEST_F(Ball, AJumpAskedInTheAirHappensWhenTheBallTouchesWithinTheGraceTime) {
    isolate();
    world.physicsSteps(1);
    player->jump();
    world.physicsSteps(3);
    // Each step without a contact takes one from the waiting request. It must still be above zero
    // when the contact comes below, or the jump would be lost.
    EXPECT_EQ(player->jumpLife, Player::kJumpPreservation - 3);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
    player->onContactStay(contactAt(ball->transform().position() - glm::vec3(0.0f, 0.5f, 0.0f)));
    world.physicsSteps(1);
    // Full jumpPower, although the request is three steps old: the fading belongs to the age of
    // the contact, which is new here, not to the age of the request.
    EXPECT_NEAR(body->velocity().y, player->jumpPower, 1e-4f);
}

TEST_F(Ball, WallsGiveNoLiftAndContactsAboveNeverLowerIt) {
    isolate();
    world.physicsSteps(1);
    // Read once and used throughout, which works because nothing pushes the isolated ball away
    // from this spot.
    const glm::vec3 centre = ball->transform().position();
    for (int i = 0; i < 20; ++i) {
        player->onContactStay(contactAt(centre + glm::vec3(0.5f, 0.0f, 0.0f)));
        world.physicsSteps(1);
    }
    EXPECT_EQ(player->collisionLife, Player::kJumpPreservation - 1);  // still counts as touching
    EXPECT_LT(player->jumpImpulse, 1e-6f);
    // The ball counts as touching, so the jump is carried out, but with next to no lift: hardly
    // any upward speed and a sound too quiet to hear.
    player->jump();
    world.physicsSteps(1);
    EXPECT_LT(body->velocity().y, 1e-5f);
    EXPECT_LT(player->jumpSound.source->volume, 1e-5f);

    // The order matters: the contact below raises the lift to 1, and the one above, coming second,
    // must not replace it with something smaller.
    player->onContactStay(contactAt(centre - glm::vec3(0.0f, 0.5f, 0.0f)));
    player->onContactStay(contactAt(centre + glm::vec3(0.0f, 0.5f, 0.0f)));
    EXPECT_FLOAT_EQ(player->jumpImpulse, 1.0f);
}

TEST_F(Ball, JumpsOffARealTileFromRest) {
    world.spawn("Course/Tile").transform().setPosition(glm::vec3(0.0f));
    // This test leaves gravity on and uses real contacts between ball and tile instead of handmade
    // reports.
    body->setPosition({0.0f, 0.55f, 0.0f});
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    world.physicsSteps(150);  // settles, and may fall asleep
    ASSERT_NEAR(body->velocity().y, 0.0f, 0.05f);
    player->jump();
    // The jump may take effect in any step of its grace time, so the fastest upward speed over the
    // whole window is kept. A jump weakened by even one step of fading would reach 0.8 of
    // jumpPower at most and fail the check.
    float highest = 0.0f;
    for (int i = 0; i < Player::kJumpPreservation; ++i) {
        world.physicsSteps(1);
        highest = std::max(highest, body->velocity().y);
    }
    EXPECT_GT(highest, 0.8f * player->jumpPower);
    EXPECT_TRUE(player->jumpSound.source->isPlaying());
}

TEST_F(Ball, HitsSoundBySurfaceAndNotTwiceWithinTheTimeThreshold) {
    isolate();
    auto wood = std::make_shared<engine::PhysicsMaterial>();
    auto metal = std::make_shared<engine::PhysicsMaterial>();
    auto paper = std::make_shared<engine::PhysicsMaterial>();
    player->woodMat = wood;
    player->metallMat = metal;
    player->paperMat = paper;
    engine::Collider& woodWall = wall(wood);
    engine::Collider& metalWall = wall(metal);
    const glm::vec3 centre = ball->transform().position();
    // Strength is the impulse divided by the step time, so each impulse below is written as
    // strength * step: 1000 * step reads back as a hitVelocity of 1000.
    const float step = world.engine().time().fixedDeltaTime();
    engine::AudioSource& woodSource = *player->hitSounds[Player::kWoodSound].source;
    engine::AudioSource& metalSource = *player->hitSounds[Player::kMetalSound].source;

    // Exactly at the threshold: silent.
    player->onContactEnter(contactAt(centre, &woodWall, {0.0f, player->hitThreshold * step, 0.0f}));
    EXPECT_FALSE(woodSource.isPlaying());

    // A hit of strength 1000 plays at the record's volume squared.
    player->onContactEnter(contactAt(centre, &woodWall, {0.0f, 1000.0f * step, 0.0f}));
    EXPECT_EQ(player->hitMat, Player::kWoodSound);
    EXPECT_NEAR(player->hitVelocity, 1000.0f, 1e-2f);
    ASSERT_TRUE(woodSource.isPlaying());
    const float recordVolume = player->hitSounds[Player::kWoodSound].volume;
    EXPECT_NEAR(woodSource.volume, recordVolume * recordVolume, 1e-4f);

    world.frames(6, 0.02);  // 0.12 s of playback
    const double woodTime = woodSource.time();
    // Playback must have moved on by now. Were it still at zero, the next check could not tell a
    // restarted sound from one left alone.
    ASSERT_GT(woodTime, 0.05);
    player->onContactEnter(contactAt(centre, &woodWall, {0.0f, 500.0f * step, 0.0f}));
    EXPECT_NEAR(woodSource.time(), woodTime, 1e-9) << "wood restarted within the time threshold";
    // A hit that comes too soon leaves the volume untouched too, not just the playback position.
    EXPECT_NEAR(woodSource.volume, recordVolume * recordVolume, 1e-4f);

    // Metal has its own source and sounds in between.
    player->onContactEnter(contactAt(centre, &metalWall, {0.0f, 500.0f * step, 0.0f}));
    EXPECT_EQ(player->hitMat, Player::kMetalSound);
    EXPECT_TRUE(metalSource.isPlaying());
    EXPECT_TRUE(woodSource.isPlaying());

    world.frames(7, 0.02);  // wood now 0.24 s in: past the threshold
    player->onContactEnter(contactAt(centre, &woodWall, {0.0f, 500.0f * step, 0.0f}));
    EXPECT_LT(woodSource.time(), 0.05);
    // Here the strength of 500 enters through hitVolume, while the record's volume counts twice,
    // as it did for the first hit.
    EXPECT_NEAR(woodSource.volume, player->hitVolume * recordVolume * 500.0f * recordVolume, 1e-4f);
}

TEST_F(Ball, SurfaceKindComparesSharedMaterialsByIdentity) {
    auto wood = std::make_shared<engine::PhysicsMaterial>();
    auto metal = std::make_shared<engine::PhysicsMaterial>();
    auto paper = std::make_shared<engine::PhysicsMaterial>();
    // Copies the values of wood into a separate object. It must be heard as the default, since the
    // pointer is compared and not the contents.
    auto lookalike = std::make_shared<engine::PhysicsMaterial>(*wood);
    player->woodMat = wood;
    player->metallMat = metal;
    player->paperMat = paper;
    EXPECT_EQ(player->surfaceKind(&wall(wood)), Player::kWoodSound);
    EXPECT_EQ(player->surfaceKind(&wall(metal)), Player::kMetalSound);
    EXPECT_EQ(player->surfaceKind(&wall(paper)), Player::kPaperSound);
    EXPECT_EQ(player->surfaceKind(&wall(lookalike)), Player::kDefaultSound);
    EXPECT_EQ(player->surfaceKind(&wall(nullptr)), Player::kDefaultSound);
    // With no sounding materials known, a surface without a material is still the default.
    player->woodMat = nullptr;
    // Both sides are null here, so a bare pointer comparison would call them equal and answer
    // wood; a missing material has to be ruled out first.
    EXPECT_EQ(player->surfaceKind(&wall(nullptr)), Player::kDefaultSound);
}

}  // namespace

// The cost of one physics step of a course-shaped world, through our physics layer and with bare
// Bullet calls on the same world, and the cost of one sphere sweep in it.
//
// The world: 400 static tiles (a course 4 wide and 100 long), 60 kinematic blocks moved every
// step, one ball of radius 0.5 rolling along the course, 15 small particles, 20 trigger volumes
// the ball passes through, and 15 boards hanging on joints from kinematic anchors.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody.h"

namespace {

// Steps run before anything is timed or queried, so that the first contacts and the fall of the
// particles are mostly over. The query benchmarks below warm up by the same count, so they look at
// the world as it stands after step 99.
constexpr int kWarmupSteps = 100;
constexpr int kMeasuredSteps = 1000;
// Seconds. With the 1,100 steps of BM_CourseStep that makes 22 simulated seconds, so a ball that
// kept its 4 units per second would go 88 units, from z = 1 to z = 89, and still be on the course
// at the end.
constexpr float kStep = 0.02f;
constexpr int kCourseLayer = 10;

// The layout both worlds are built from.
struct Layout {
    // The size is in full edge lengths. Bullet wants half of that, which BareWorld::box() sees to.
    struct Box { glm::vec3 position, size; };
    std::vector<Box> tiles, blocks, triggers, boards;
    std::vector<glm::vec3> particles, anchors;
    // The radius is 0.5 and the tile tops are at y = 0, so the ball starts just touching the
    // course and neither drops nor gets pushed out.
    glm::vec3 ballStart{0.0f, 0.5f, 1.0f};
    glm::vec3 ballVelocity{0.0f, 0.0f, 4.0f};

    Layout() {
        // Columns are centred at x = -1.5, -0.5, 0.5 and 1.5, so the course spans -2 to 2. Each
        // tile is centred at y = -0.25 and is 0.5 high, which puts its top at y = 0.
        for (int row = 0; row < 100; ++row)
            for (int column = 0; column < 4; ++column)
                tiles.push_back({{column - 1.5f, -0.25f, row + 0.5f}, {1.0f, 0.5f, 1.0f}});
        // Odd blocks stand on the right and even ones on the left. Their inner faces are at x = 3
        // and -3, one unit clear of the course, so they move without touching the ball's path.
        for (int i = 0; i < 60; ++i) blocks.push_back({{i % 2 ? 3.5f : -3.5f, 0.5f, 1.5f * i}, {1, 1, 1}});
        // A trigger spans y = 0.5 to 1.5 and the rolling ball reaches up to y = 1, so the two
        // overlap as it passes. The last one is at z = 4 + 4.5 * 19 = 89.5.
        for (int i = 0; i < 20; ++i) triggers.push_back({{0.0f, 1.0f, 4.0f + 4.5f * i}, {1.0f, 1.0f, 1.0f}});
        // Neighbours start about 0.32 apart, more than their 0.2 diameter, so none begin inside
        // each other. They drop onto the tiles during the warm-up.
        for (int i = 0; i < 15; ++i) particles.push_back({1.2f, 0.5f + 0.3f * i, 2.0f + 0.1f * i});
        for (int i = 0; i < 15; ++i) {
            // Boards are 1 deep and 1.1 apart, which leaves a gap of 0.1 between them. Each anchor
            // sits 0.6 along z from its board's centre, 0.1 past the board's edge.
            boards.push_back({{6.0f, 1.0f, 5.0f + 1.1f * i}, {2.0f, 0.2f, 1.0f}});
            anchors.push_back({6.0f, 1.0f, 5.0f + 1.1f * i + 0.6f});
        }
    }
    // Where kinematic block `i` is asked to be at step `n`.
    glm::vec3 blockAt(int i, int n) const {
        // Worked out from the step number and not added up step by step, so both worlds get
        // exactly the same target for the same `n`. The index shifts the phase, so the blocks
        // don't move in unison; a full swing takes about 126 steps.
        return blocks[i].position + glm::vec3(0.0f, 0.4f * std::sin(0.05f * n + i), 0.0f);
    }
};

struct Figures {
    double p50 = 0, p99 = 0;
};

// Takes a copy, as it has to sort. The index is rounded down with no interpolation: of 1,000
// samples p50 is element 499 and p99 is element 989. Needs at least one sample, because size() - 1
// wraps around on an empty vector.
Figures percentiles(std::vector<double> microseconds) {
    std::sort(microseconds.begin(), microseconds.end());
    auto at = [&](double q) { return microseconds[static_cast<std::size_t>(q * (microseconds.size() - 1))]; };
    return {at(0.5), at(0.99)};
}

// --- our layer --------------------------------------------------------------------------------

class OurWorld {
public:
    explicit OurWorld(const Layout& layout) : layout_(layout) {
        // A function-local static runs its initialiser once per process, however many worlds the
        // benchmarks build. The comma expression is there to give the call a value to store.
        static const bool registered = (engine::registerPhysics(), true);
        (void)registered;
        engine_ = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        engine::Scene& scene = engine_->scene();
        engine::GameObject& content = scene.createObject("Content");
        // Hands back the object so that the caller can add what makes it a tile, a block, a
        // trigger or a board. Without a Rigidbody it stays a bare collider, as the tiles do.
        auto boxObject = [&](const char* name, const Layout::Box& box) -> engine::GameObject& {
            engine::GameObject& o = scene.createObject(name, &content);
            o.transform().setPosition(box.position);
            o.addComponent<engine::BoxCollider>().size = box.size;
            return o;
        };
        // Layer 10 is one of those in the mask BM_SphereSweep uses; without it the sweep would
        // have no tiles to find.
        for (const auto& tile : layout.tiles) boxObject("Tile", tile).setLayer(kCourseLayer);
        for (const auto& block : layout.blocks) {
            engine::Rigidbody& rb = boxObject("Block", block).addComponent<engine::Rigidbody>();
            rb.isKinematic = true;
            blocks_.push_back(&rb);
        }
        for (const auto& trigger : layout.triggers) boxObject("Trigger", trigger).getComponent<engine::BoxCollider>()->isTrigger = true;
        for (const glm::vec3& p : layout.particles) {
            engine::GameObject& o = scene.createObject("Particle", &content);
            o.transform().setPosition(p);
            o.addComponent<engine::SphereCollider>().radius = 0.1f;
            o.addComponent<engine::Rigidbody>().mass = 0.05f;
        }
        // The anchor and its body come first, because the joint on the board is connected to that
        // body. step() never moves the anchors, so the boards just hang and swing.
        for (std::size_t i = 0; i < layout.boards.size(); ++i) {
            engine::GameObject& anchor = boxObject("Anchor", {layout.anchors[i], {0.1f, 0.1f, 0.1f}});
            engine::Rigidbody& anchorBody = anchor.addComponent<engine::Rigidbody>();
            anchorBody.isKinematic = true;
            engine::GameObject& board = boxObject("Board", layout.boards[i]);
            board.addComponent<engine::Rigidbody>().mass = 2.0f;
            auto& joint = board.addComponent<engine::ConfigurableJoint>();
            // The same joint as in BareWorld: 20 degrees either way is its 0.349 radians, and 40
            // and 1 are its stiffness and damping. Change both together, or the two worlds no
            // longer do the same work.
            joint.angular[0] = {1, -20.0f, 20.0f, 40.0f, 1.0f};
            joint.connect(&anchorBody);
        }
        engine::GameObject& ball = scene.createObject("Ball", &content);
        ball.transform().setPosition(layout.ballStart);
        ball.addComponent<engine::SphereCollider>().radius = 0.5f;
        ball_ = &ball.addComponent<engine::Rigidbody>();
        ball_->setVelocity(layout.ballVelocity);
        // Rolling without slipping: 4 units per second over a radius of 0.5 is 8 radians per
        // second about x. The point touching the tile then starts at rest, so friction has no skid
        // to brake.
        ball_->setAngularVelocity({layout.ballVelocity.z / 0.5f, 0.0f, 0.0f});
        world_ = engine::PhysicsWorld::of(scene);
    }

    // One step as the engine runs it: the hazards' kinematic moves, then the world's three phases.
    void step(int n) {
        // The targets are set before the first phase, so this step already carries them out. The
        // phases are called directly, which keeps the rest of an engine frame out of the measured
        // time.
        for (std::size_t i = 0; i < blocks_.size(); ++i) blocks_[i]->movePosition(layout_.blockAt(static_cast<int>(i), n));
        world_->beforeSimulation(kStep);
        world_->simulate(kStep);
        world_->afterSimulation(kStep);
    }
    engine::Scene& scene() { return engine_->scene(); }
    glm::vec3 ballPosition() const { return ball_->position(); }

private:
    // Kept by reference and read on every step, so the layout must outlive the world.
    const Layout& layout_;
    // Owns the scene. The raw pointers below lead into it and are good only as long as this engine
    // lives.
    std::unique_ptr<engine::Engine> engine_;
    engine::PhysicsWorld* world_ = nullptr;
    std::vector<engine::Rigidbody*> blocks_;
    engine::Rigidbody* ball_ = nullptr;
};

// --- bare Bullet ------------------------------------------------------------------------------

class BareWorld {
public:
    explicit BareWorld(const Layout& layout) : layout_(layout) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);  // the same choice our layer makes for static pieces
        for (const auto& tile : layout.tiles) addBody(tile.position, box(tile.size), 0.0f, 0);
        for (const auto& block : layout.blocks) {
            blocks_.push_back(addBody(block.position, box(block.size), 0.0f, btCollisionObject::CF_KINEMATIC_OBJECT));
        }
        for (const auto& trigger : layout.triggers) {
            // A plain collision object and not a rigid body: Bullet still finds its overlaps, but
            // the no-response flag keeps it from pushing the ball.
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(box(trigger.size));
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(trigger.position)));
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            world_.addCollisionObject(object.get());
            triggers_.push_back(std::move(object));
        }
        // One shape serves all the particles. The raw pointer stays good while `shapes_` grows,
        // since only the unique_ptrs move and not the shapes they own.
        shapes_.push_back(std::make_unique<btSphereShape>(0.1f));
        btCollisionShape* particle = shapes_.back().get();
        for (const glm::vec3& p : layout.particles) addBody(p, particle, 0.05f, 0);
        for (std::size_t i = 0; i < layout.boards.size(); ++i) {
            btRigidBody* anchor = addBody(layout.anchors[i], box({0.1f, 0.1f, 0.1f}), 0.0f,
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
            btRigidBody* board = addBody(layout.boards[i].position, box(layout.boards[i].size), 2.0f, 0);
            const btTransform frameInBoard = btTransform::getIdentity();
            // The board's starting pose as seen from the anchor, here 0.6 back along z. Both joint
            // frames then coincide at the start, so the solver has no error to pull in on the
            // first step.
            const btTransform frameInAnchor = anchor->getWorldTransform().inverse() * board->getWorldTransform();
            auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*board, *anchor, frameInBoard, frameInAnchor);
            // Equal limits lock an axis, so this locks all six: 0 to 2 are the linear ones, 3 to 5
            // the angular ones. The next line reopens axis 3, so it has to come after the loop.
            for (int axis = 0; axis < 6; ++axis) joint->setLimit(axis, 0, 0);
            joint->setLimit(3, -0.349f, 0.349f);
            joint->enableSpring(3, true);
            joint->setStiffness(3, 40.0f);
            joint->setDamping(3, 1.0f);
            // The `true` turns off collisions between the board and its own anchor.
            world_.addConstraint(joint.get(), true);
            joints_.push_back(std::move(joint));
        }
        shapes_.push_back(std::make_unique<btSphereShape>(0.5f));
        ball_ = addBody(layout.ballStart, shapes_.back().get(), 1.0f, 0);
        ball_->setLinearVelocity(bt(layout.ballVelocity));
        ball_->setAngularVelocity(btVector3(layout.ballVelocity.z / 0.5f, 0, 0));
    }
    // The containers are declared after `world_` and so are destroyed before it, while the world's
    // own destructor still walks the objects it holds. Everything is therefore taken out here
    // first, and the joints go before the bodies they refer to.
    ~BareWorld() {
        for (auto& joint : joints_) world_.removeConstraint(joint.get());
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
        for (auto& trigger : triggers_) world_.removeCollisionObject(trigger.get());
    }

    void step(int n) {
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            blocks_[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(layout_.blockAt(static_cast<int>(i), n))));
        }
        // With zero substeps Bullet takes exactly one step of the given length and skips its time
        // accumulator. Rounding therefore can't make a call do no step or two, which would spoil a
        // per-step figure.
        world_.stepSimulation(kStep, 0, kStep);
    }

private:
    static btVector3 bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
    btCollisionShape* box(const glm::vec3& size) {
        shapes_.push_back(std::make_unique<btBoxShape>(bt(size * 0.5f)));
        return shapes_.back().get();
    }
    // A mass of zero makes a body that forces don't move, and its inertia stays zero. There is no
    // motion state, so the start pose goes in through the construction info. The shape must
    // already be in `shapes_`, as the body only points at it.
    btRigidBody* addBody(const glm::vec3& position, btCollisionShape* shape, float mass, int flags) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(position));
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        // Has to be set before addRigidBody(), which puts zero-mass bodies to sleep but leaves
        // this state alone. As the world refreshes the bounds of active objects only, a sleeping
        // block's bounds would stay behind when step() moves it.
        if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) body->setActivationState(DISABLE_DEACTIVATION);
        if (mass > 0) body->setSleepingThresholds(0.1f, 0.1f);  // as our bodies, so both worlds rest alike
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    const Layout& layout_;
    // The order of these members matters: the dispatcher takes the configuration's address, and
    // the world those of all four. They must be built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btCollisionObject>> triggers_;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
    std::vector<btRigidBody*> blocks_;
    btRigidBody* ball_ = nullptr;
};

// Steps both worlds in turns, so that both see the same load of the machine.
void timeSteps(OurWorld& ours, BareWorld& bare, std::vector<double>& ourTimes, std::vector<double>& bareTimes) {
    // Generic, because the two worlds share no base class, just a step(int) of the same shape.
    auto timed = [](auto& world, int n) {
        const auto start = std::chrono::steady_clock::now();
        world.step(n);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    for (int n = 0; n < kWarmupSteps + kMeasuredSteps; ++n) {
        const double ourTime = timed(ours, n);
        const double bareTime = timed(bare, n);
        // Warm-up steps are run and timed like the rest, but their times are dropped. `n` carries
        // on into the measured steps, so the blocks' motion has no jump there.
        if (n < kWarmupSteps) continue;
        ourTimes.push_back(ourTime);
        bareTimes.push_back(bareTime);
    }
}

void BM_CourseStep(benchmark::State& state) {
    const Layout layout;
    Figures ours, bare;
    // Runs once, and all 1,100 steps happen inside it. The time the library reports includes
    // building both worlds, so the figures to read are the counters and the printed lines.
    for (auto _ : state) {
        OurWorld our(layout);
        BareWorld bareWorld(layout);
        std::vector<double> ourTimes, bareTimes;
        timeSteps(our, bareWorld, ourTimes, bareTimes);
        ours = percentiles(ourTimes);
        bare = percentiles(bareTimes);
        state.counters["ball_z"] = our.ballPosition().z;  // it rolled along the course
    }
    state.counters["ours_p50_us"] = ours.p50;
    state.counters["bare_p50_us"] = bare.p50;
    std::printf("physics_step_us_p50: %.1f\n", ours.p50);
    std::printf("physics_step_us_p99: %.1f\n", ours.p99);
    std::printf("bare_bullet_step_us_p50: %.1f\n", bare.p50);
    std::printf("bare_bullet_step_us_p99: %.1f\n", bare.p99);
    // A ratio of medians: 1.25 would mean that a step through our layer takes a quarter longer
    // than bare Bullet.
    std::printf("physics_overhead_ratio: %.2f\n", ours.p50 / bare.p50);
}
BENCHMARK(BM_CourseStep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SphereSweep(benchmark::State& state) {
    const Layout layout;
    OurWorld our(layout);
    for (int n = 0; n < kWarmupSteps; ++n) our.step(n);
    engine::RaycastHit hit;
    // Starts well left of the course and sweeps along +x. The course's edge at x = -2 is 48 units
    // away, within the reach of 100.
    const glm::vec3 origin(-50.0f, 0.5f, 50.0f);
    // 1024 + 2048 + 4096, which is bits 10, 11 and 12; bit 10 is kCourseLayer.
    const std::uint32_t courseLayers = 7168;
    bool found = false;
    std::int64_t sweeps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        found = engine::Physics::sphereCast(our.scene(), origin, 1.0f, {1, 0, 0}, hit, 100.0f, courseLayers,
                                            engine::QueryTriggers::Ignore);
        benchmark::DoNotOptimize(hit);
        ++sweeps;
    }
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // `found` holds the last sweep's answer, which is enough: the world isn't stepped during the
    // loop, so each sweep asks the same question.
    if (!found) state.SkipWithError("the sweep found no course piece");
    std::printf("sphere_sweep_us: %.1f\n", total / static_cast<double>(sweeps));
}
BENCHMARK(BM_SphereSweep)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The autopilot's look ahead: a grid of rays straight down over the tiles, walls and boards.
void BM_RayGrid(benchmark::State& state) {
    const Layout layout;
    OurWorld our(layout);
    for (int n = 0; n < kWarmupSteps; ++n) our.step(n);
    engine::RaycastHit hit;
    // 273 rays per iteration, over x = -5 to 5 and z = 10 to 19. Some go down between things, such
    // as those at x = 2.5, between the course's edge at 2 and the blocks at 3, so the average
    // mixes hits and misses.
    constexpr int kColumns = 21, kRows = 13;
    std::int64_t rays = 0, hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const glm::vec3 origin(-5.0f + 0.5f * column, 4.0f, 10.0f + 0.75f * row);
                hits += engine::Physics::raycast(our.scene(), origin, {0, -1, 0}, hit, 20.0f, engine::kAllLayers,
                                                 engine::QueryTriggers::Ignore);
                benchmark::DoNotOptimize(hit);
                ++rays;
            }
    }
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (hits == 0) state.SkipWithError("no ray found the course");
    std::printf("ray_down_us: %.2f\n", total / static_cast<double>(rays));
}
BENCHMARK(BM_RayGrid)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The same grid cast as one batch, as the autopilot casts it: one walk of the broadphase.
void BM_RayGridBatch(benchmark::State& state) {
    const Layout layout;
    OurWorld our(layout);
    for (int n = 0; n < kWarmupSteps; ++n) our.step(n);
    constexpr int kColumns = 21, kRows = 13;
    // Built before the clock starts, so the batch figure leaves out making the origins, which
    // BM_RayGrid does inside its loop.
    std::vector<glm::vec3> origins;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) origins.push_back({-5.0f + 0.5f * column, 4.0f, 10.0f + 0.75f * row});
    // One result slot per origin, allocated once so that the loop doesn't measure the allocation.
    std::vector<engine::RaycastHit> found(origins.size());
    std::int64_t rays = 0, hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hits += engine::Physics::raycastMany(our.scene(), origins, {0, -1, 0}, found, 20.0f, engine::kAllLayers,
                                             engine::QueryTriggers::Ignore);
        benchmark::DoNotOptimize(found.data());
        rays += static_cast<std::int64_t>(origins.size());
    }
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (hits == 0) state.SkipWithError("no ray found the course");
    // Divided by rays and not by batches, so it compares directly with ray_down_us.
    std::printf("ray_down_batched_us: %.2f\n", total / static_cast<double>(rays));
}
BENCHMARK(BM_RayGridBatch)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

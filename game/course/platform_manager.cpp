/*
 * Grows the course one segment at a time ahead of the cursor lastPos. Each physics step either
 * starts a segment, when none is being built and the cursor is near enough, or carries on with the
 * running one, and the first build step follows in the same call as the start. currentPlat,
 * currentPlatR and building_ describe the build in progress and are cleared together when it
 * finishes or fails. The set of object ids noted before a segment is placed later tells its pieces
 * from the older course, both for merging and for undoing a failed build.
 */
#include "game/course/platform_manager.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "engine/core/component_registry.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"
#include "game/core/run_statistics.h"
#include "game/course/still_pieces.h"

namespace game {

namespace {
constexpr int kCursorLayer = 9;

// Sorting and searching courseBefore_ must both use this order. The generation breaks ties, so two
// ids sharing an index still count as different objects.
bool idOrder(engine::ObjectId a, engine::ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

// The roots that hold course objects: both roots of the content manager, or the one content root.
std::vector<engine::Transform*> courseRoots(const RunState& run) {
    // Both roots are needed because a segment can change parent during its build, which leaves its
    // pieces split between them.
    std::vector<engine::Transform*> roots;
    if (ContentManager* manager = run.main<ContentManager>().get()) {
        if (manager->old) roots.push_back(manager->old.get());
        if (manager->current) roots.push_back(manager->current.get());
    } else if (run.content) {
        roots.push_back(run.content.get());
    }
    return roots;
}
}  // namespace

void PlatformManager::onCreate() {
    runStateOf(*this).setMain(*this);
    engine::GameObject& cursor = gameObject().scene()->createObject("Last Platform Pos");
    cursor.setLayer(kCursorLayer);
    lastPos = &cursor.transform();
    lastPos->setPosition(startPos);
}

void PlatformManager::onStart() {
    if (lastPos && runStateOf(*this).content) lastPos->setParent(runStateOf(*this).content.get(), true);
}

void PlatformManager::onGameStart() {
    bestScoreSignInstantiated = false;
    if (lastPos) lastPos->setPosition(startPos);
    nRandom::restartCourse();
}

void PlatformManager::onPhysicsStep() {
    if (!lastPos) return;
    engine::Engine& eng = *engine();
    // The course draws from its own source: what the ball and the effects drew never shifts it.
    const nRandom::CourseDraws courseDraws;

    // A segment whose object is gone or going (a retry cleared the course) is no longer built.
    if (currentPlat && currentPlat->gameObject().isBeingDestroyed()) currentPlat.reset();

    // The distance is measured in scene coordinates, not course coordinates. With generateDistance
    // at 100, a cursor at z 95 starts a segment and one at exactly 100 does not.
    if (lastPos->position().z < generateDistance && !currentPlat && !platformList.empty()) {
        const int index = nRandom::get(0, static_cast<int>(platformList.size()));
        // A list entry whose template is missing is a content fault; skip the step rather than crash.
        if (GamePlatform* source = platformList[static_cast<std::size_t>(index)].get()) {
            // Must come before the clone is made and the cursor moves, or the segment would count
            // as old course and the saved exit would be wrong.
            rememberCourseBeforeSegment();
            engine::GameObject& clone = eng.instantiate(source->gameObject(), runStateOf(*this).content.get());
            currentPlat = clone.getComponent<GamePlatform>();
            GamePlatform& plat = *currentPlat;
            RunStatistics::segmentPlaced(eng, plat, lastPos->position().z + runStateOf(*this).offsetSum.z);
            plat.startXOffset += nRandom::get(-plat.startXRandom, plat.startXRandom);
            lastPos->translate(glm::vec3(plat.startXOffset, 0.0f, plat.startZOffset));
            // The segment has to stand at its entry before generate() is called, since a build
            // such as that of PipesPlatform takes its origin from the segment's position.
            clone.transform().setPosition(lastPos->position());
            currentPlatR = plat.generate();
            building_ = true;
        }
    }
    // A segment removed mid-build (retry) is abandoned without another step.
    if (building_ && !currentPlat) {
        currentPlatR = engine::Routine();
        building_ = false;
    }
    if (!building_) return;
    eng.noteStepBuilds();
    try {
        // A true result means steps remain, so the cursor and the difficulty stay untouched until
        // a later step finishes the build.
        if (currentPlatR.step()) return;
    } catch (const engine::ContentError&) {
        throw;  // a broken template stops the game with the content-fault line
    } catch (const std::exception& error) {
        // The authored exit would lay the next segment over the half-built one: undo it instead.
        std::cerr << "tumbleway: segment '" << currentPlat->gameObject().name()
                  << "' failed to build and was removed: " << error.what() << "\n";
        // Comes after the message, which still needs currentPlat for the segment's name.
        abandonFailedSegment();
        return;
    }

    GamePlatform& plat = *currentPlat;
    // Runs before placeBestScoreSign, so a sign added below is not taken for one of the segment's
    // pieces.
    collectNewCourseObjects(segmentPieces_);
    mergeStillPieces(plat, segmentPieces_);
    const float jitter = nRandom::get(-plat.endXRandom, plat.endXRandom);
    // The exit offsets are read only now because a build may change them in its last step, as
    // PipesPlatform does.
    lastPos->translate(glm::vec3(jitter + plat.endXOffset, 0.0f, plat.endZOffset));
    placeBestScoreSign();
    if (const engine::ComponentType* type = engine::ComponentRegistry::of(plat))
        RunStatistics::segmentBuilt(eng, type->name);
    currentPlat.reset();
    currentPlatR = engine::Routine();
    building_ = false;
    // Only a finished segment gets here, so an abandoned one does not raise the difficulty.
    if (runStateOf(*this).main<GameManager>())
        runStateOf(*this).main<GameManager>()->gameDifficulty =
            std::min(runStateOf(*this).main<GameManager>()->gameDifficulty + GameManager::kGameDifficultyGrowSpeed,
                     GameManager::kGameDifficultyMax);
}

void PlatformManager::rememberCourseBeforeSegment() {
    // Kept in course coordinates so that it stays valid if the floating origin shifts during the
    // build.
    entryCourse_ = runStateOf(*this).toCourse(lastPos->position());
    courseBefore_.clear();
    for (engine::Transform* root : courseRoots(runStateOf(*this)))
        for (std::size_t i = 0; i < root->childCount(); ++i) courseBefore_.push_back(root->child(i).gameObject().id());
    std::sort(courseBefore_.begin(), courseBefore_.end(), idOrder);
}

void PlatformManager::collectNewCourseObjects(std::vector<engine::GameObject*>& objects) const {
    objects.clear();
    for (engine::Transform* root : courseRoots(runStateOf(*this)))
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            engine::GameObject& object = root->child(i).gameObject();
            if (!std::binary_search(courseBefore_.begin(), courseBefore_.end(), object.id(), idOrder)) objects.push_back(&object);
        }
}

void PlatformManager::abandonFailedSegment() {
    collectNewCourseObjects(segmentPieces_);
    for (engine::GameObject* object : segmentPieces_)
        if (ContentManager::isRemovableLayer(object->layer())) object->destroy();
    if (currentPlat) currentPlat->gameObject().destroy();
    courseBefore_.clear();
    // Subtracts the present offsetSum, not the one at the start. A saved course z of 140 with an
    // offset of 150 puts the cursor at -10.
    lastPos->setPosition(entryCourse_ - runStateOf(*this).offsetSum);
    currentPlat.reset();
    currentPlatR = engine::Routine();
    building_ = false;
}

void PlatformManager::placeBestScoreSign() {
    if (bestScoreSignInstantiated || !runStateOf(*this).main<GameManager>() || !bestScorePrefab) return;
    const float best = runStateOf(*this).main<GameManager>()->bestScore;
    if (best < 1.0f) return;
    const float bestZ = 2.0f * best;  // course z of the best score
    const glm::vec3 cursor = lastPos->position();
    // The sign waits until the course reaches past it. For a best score of 60, bestZ is 120; a
    // cursor at z 30 with an offset of 100 has reached 130, so the sign goes to scene z 20.
    if (bestZ >= cursor.z + runStateOf(*this).offsetSum.z) return;
    const glm::vec3 at(cursor.x, cursor.y, bestZ - runStateOf(*this).offsetSum.z);
    engine()->instantiate(*bestScorePrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), runStateOf(*this).content.get());
    bestScoreSignInstantiated = true;
}

}  // namespace game

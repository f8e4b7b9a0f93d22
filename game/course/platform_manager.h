#pragma once
// PlatformManager: the segment sequencer. Keeps a cursor at the end of the course and, while it
// is short of the generation distance, places a random segment template there and advances its
// build routine one step per physics step; then moves the cursor past it, raises the difficulty
// and, once per run, drops the best-score sign where the best score lies. A finished segment's
// still pieces are merged for drawing (still_pieces.h).
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/course/game_platform.h"

namespace game {

class PlatformManager : public engine::Behaviour {
public:

    engine::Ref<engine::GameObject> bestScorePrefab;      // best-score sign template; none: no sign
    std::vector<engine::Ref<GamePlatform>> platformList;  // segment templates, chosen evenly
    float generateDistance = 100.0f;
    glm::vec3 startPos{0.0f, 0.0f, 3.0f};
    engine::Ref<engine::Transform> lastPos;  // the cursor "Last Platform Pos" on layer 9
    engine::Ref<GamePlatform> currentPlat;
    engine::Routine currentPlatR;
    bool bestScoreSignInstantiated = false;

    static constexpr auto fields() {
        using engine::field;
        using P = PlatformManager;
        return std::tuple{field("bestScorePrefab", &P::bestScorePrefab), field("platformList", &P::platformList).notEmpty(),
                          field("generateDistance", &P::generateDistance).range(0, 1000), field("startPos", &P::startPos)};
    }

    // Start of a run or a retry: no sign placed yet, cursor back at startPos.
    void onGameStart();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void placeBestScoreSign();
    // Notes what the course holds before a segment is placed, so a failed build can be undone.
    void rememberCourseBeforeSegment();
    // Removes a segment whose build failed, with every piece it laid, and puts the cursor back
    // on the previous segment's exit: the next segment joins the course as if it never was.
    void abandonFailedSegment();
    // The objects under the course roots that were not there before the segment was placed.
    void collectNewCourseObjects(std::vector<engine::GameObject*>& objects) const;
    bool building_ = false;  // currentPlatR holds a routine with steps left
    glm::vec3 entryCourse_{0.0f};  // the cursor's course position before the segment's entry move
    // Sorted ids; a list that keeps its capacity, so noting the course allocates nothing.
    std::vector<engine::ObjectId> courseBefore_;
    std::vector<engine::GameObject*> segmentPieces_;  // the last segment's new objects (kept capacity)
};

}  // namespace game

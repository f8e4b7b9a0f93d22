#pragma once
// BestScoreSign: a board beside the course at the distance of the best score, showing it. It
// first slides sideways out of anything it overlaps and shows only then; when the run's score
// passes the best score it is knocked away with a kick and its sound, and the HUD celebrates.
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"

namespace game {

class BestScoreSign : public engine::Behaviour {
public:
    // Physics steps without overlap before settling ends.
    static constexpr int kSettleSteps = 5;
    // Largest sideways part of the kick.
    static constexpr float kKickSideways = 5.0f;
    // Forward part of the kick.
    static constexpr float kKickForward = 5.0f;

    float side = 1.0f;       // sideways step per physics step while overlapping
    float rayRadius = 1.0f;  // radius of the sphere swept to find the course edge
    engine::Ref<engine::Collider> selfCollider;  // trigger volume used for settling
    engine::Ref<engine::GameObject> viewContent;  // hidden until settled
    engine::Ref<engine::Rigidbody> signRigidBody;
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::AudioSource> audioSource;
    float best = 0.0f;
    int layerMask = 7168;  // layers 10, 11 and 12
    engine::RaycastHit hit;
    int triggerCounter = kSettleSteps;
    bool colliderDisabled = false;

    static constexpr auto fields() {
        using engine::field;
        using S = BestScoreSign;
        return std::tuple{field("side", &S::side),
                          field("rayRadius", &S::rayRadius),
                          field("selfCollider", &S::selfCollider),
                          field("viewContent", &S::viewContent),
                          field("signRigidBody", &S::signRigidBody),
                          field("text", &S::text),
                          field("audioSource", &S::audioSource),
                          field("layerMask", &S::layerMask)};
    }

    void onCreate() override;
    void onStart() override;
    void onTriggerStay(engine::Collider& other) override;

    // The knock: a free body kicked forward and towards the ball's side, its sound, the HUD.
    void destroySign();
    bool knocked() const { return knocked_; }

private:
    engine::Routine disableCollider();
    engine::Routine checkPlayer();
    bool knocked_ = false;
};

}  // namespace game

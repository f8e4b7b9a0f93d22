#pragma once
// ContentManager: the content root of the course and the floating origin. Shifts the whole
// course back towards the origin as the ball advances (summing the shifts in the run state's
// offsetSum so that
// course coordinates stay continuous), moves one object per physics step from the old root to
// the current one, removing passed objects on the way, and clears the course on retry.
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class ContentManager : public engine::Behaviour {
public:
    // Every layer except 9 (cursor), 15 (long-lived) and 16 (ball): what may be removed.
    static constexpr int destroyMask = -98817;


    float destroyDistance = -10.0f;
    float offsetDistance = 20.0f;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> old;
    engine::Ref<engine::Transform> current;
    engine::Ref<engine::Transform> tmpTransform;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("destroyDistance", &ContentManager::destroyDistance),
                          field("offsetDistance", &ContentManager::offsetDistance)};
    }

    // True when objects on `layer` may be removed by the clean-up and clear().
    static bool isRemovableLayer(int layer) { return (destroyMask & (1 << layer)) != 0; }

    // Shifts all content by the offset and records it in offsetSum.
    void doOffset(float offsetX, float offsetY, float offsetZ);
    // Removes the course (every removable object under both roots), resets offsetSum and the roots.
    void clear();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onDestroy() override;
};

}  // namespace game

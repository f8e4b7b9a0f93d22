#pragma once
// Physics: scene queries by ray, swept sphere and overlap, with a layer mask.

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Scene;

// What a query hit.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;    // valid until the end of the frame; keep a Ref to hold on
    Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr
};

enum class QueryTriggers { Collide, Ignore };

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr float kQueryReach = 100000.0f;  // "as far as it goes"

class Physics {
public:
    // Nearest collider along a ray from `origin` in `direction`, within `maxDistance`.
    static bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kQueryReach, std::uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Rays of one direction and length from each of `origins`: hits[i] is what raycast from
    // origins[i] reports, with no collider for a miss. One walk of the broadphase serves them
    // all, so rays that lie close together cost far less than one raycast each. Returns the
    // number of hits.
    static int raycastMany(Scene& scene, std::span<const glm::vec3> origins, const glm::vec3& direction,
                           std::span<RaycastHit> hits, float maxDistance = kQueryReach,
                           std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Nearest collider met by a sphere of `radius` moved from `origin` along `direction`.
    static bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = kQueryReach, std::uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider overlapping a sphere.
    static std::vector<Collider*> overlapSphere(Scene& scene, const glm::vec3& centre, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // The same into `colliders` (cleared first), which keeps its capacity: a query asked every
    // step allocates nothing once it has seen its largest answer.
    static void overlapSphere(Scene& scene, const glm::vec3& centre, float radius, std::vector<Collider*>& colliders,
                              std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace engine

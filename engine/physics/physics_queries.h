#pragma once
// Physics: scene queries by ray, swept sphere and overlap, with a layer mask.

#include <glm/vec3.hpp>

#include <cstdint>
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
    // Nearest collider met by a sphere of `radius` moved from `origin` along `direction`.
    static bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = kQueryReach, std::uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider overlapping a sphere.
    static std::vector<Collider*> overlapSphere(Scene& scene, const glm::vec3& centre, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace engine

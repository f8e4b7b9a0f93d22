/*
 * Simulates particles on the CPU and draws them as camera-facing quads in one mesh. Each frame,
 * simulate first moves and removes the living particles, then fires due bursts and the steady
 * emission through emitOne, so newborns wait for the next step before they move. collectDraws
 * rebuilds the quads from the same particle list for the view at hand. Positions are kept in world
 * or object space depending on the space setting, and particlePosition hides the difference.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_context.h"

namespace engine {

float ParticleSystem::random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

void ParticleSystem::onCreate() {
    // Seeding from the object's index makes the random sequence repeatable for the same index.
    random_.seed(static_cast<std::uint32_t>(id().index * 2654435761u + 1u));
    quads_.setDynamic(true);
    if (playOnAwake) play();
}

// Restarts the emission clock but keeps particles that are still alive.
void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    // At the limit new particles are dropped, not queued.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    // A direction within the cone around +z, spread evenly over the cap of the sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Equal steps in the cosine cover equal areas of a sphere, so an even cosine gives an even
    // spread. With coneAngle 60 it runs from 1 down to 0.5; with 180 the whole sphere is covered.
    const float cosTheta = 1.0f - random01() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random01() * glm::two_pi<float>();
    glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
        glm::vec3 p;
        // Points are drawn in a cube until one falls within the unit ball, which fills the ball
        // evenly; about half the tries succeed.
        do p = glm::vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
        while (glm::dot(p, p) > 1.0f);
        offset = p * shapeRadius;
    }
    const float speed = startSpeed + (random01() * 2.0f - 1.0f) * startSpeedRandom;
    // The minimum lifetime keeps the age / lifetime division in collectDraws away from zero.
    Particle particle{offset, direction * speed, 0.0f, std::max(startLifetime, 1e-3f)};
    // World particles take the object's placement once, at birth, and do not follow it afterwards.
    if (space == ParticleSpace::World) {
        const Transform& t = transform();
        particle.position = t.transformPoint(offset);
        particle.velocity = t.transformDirection(direction) * speed;
    }
    particles_.push_back(particle);
}

void ParticleSystem::onFrame() {
    if (Engine* e = engine()) simulate(e->time().deltaTime());
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Gravity points down in the world; local particles feel it in their object's frame.
    glm::vec3 down(0.0f, -9.81f * gravity, 0.0f);
    if (space == ParticleSpace::Local) down = transform().inverseTransformDirection(down);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += down * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // A stopped system still ages and moves what it has already emitted.
    if (!playing_) return;
    const float previous = cycleTime_;
    cycleTime_ += seconds;
    // Bursts must be sorted by time, as the loop stops at the first one still to come.
    for (; nextBurst_ < bursts.size(); ++nextBurst_) {
        const ParticleBurst& burst = bursts[nextBurst_];
        if (burst.time > cycleTime_) break;
        if (burst.time >= previous || previous == 0.0f) emit(burst.count);
    }
    // The fraction is carried over so low rates still add up: 30 per second at 0.05 s gives 1.5,
    // so 1 is emitted now and 2 in the next step.
    emitDebt_ += std::max(emissionRate, 0.0f) * seconds;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    emit(whole);
    if (cycleTime_ >= duration) {
        if (loop) {
            // Keeping the overshoot holds the cycle length true: with duration 2, a clock at 2.1
            // goes on from 0.1.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < cycleTime_) ++nextBurst_;
        } else {
            playing_ = false;
        }
    }
}

glm::vec3 ParticleSystem::particlePosition(std::size_t i) const {
    const Particle& p = particles_.at(i);
    return space == ParticleSpace::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::collectDraws(DrawList& list, const RenderView& view, RenderContext& context) {
    if (particles_.empty()) return;
    std::vector<Vertex>& vertices = vertexScratch_;
    std::vector<std::uint32_t>& indices = indexScratch_;
    vertices.clear();
    indices.clear();
    const glm::vec3 n = -view.cameraForward;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        // Size and colour blend linearly over the lifetime: halfway from size 1 to 0, the quad is
        // 0.5 wide and half is 0.25.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = 0.5f * (startSize + (endSize - startSize) * t);
        const glm::vec4 colour = startColor + (endColor - startColor) * t;
        const glm::vec3 c = particlePosition(i);
        const glm::vec3 r = view.cameraRight * half, u = view.cameraUp * half;
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({c - r + u, n, {0, 1}, colour});
        vertices.push_back({c + r + u, n, {1, 1}, colour});
        vertices.push_back({c + r - u, n, {1, 0}, colour});
        vertices.push_back({c - r - u, n, {0, 0}, colour});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    quads_.swapGeometry(vertices, indices);
    std::shared_ptr<Material> used = material_ ? material_ : context.builtInMaterial("engine/particle");
    const glm::mat4& model = transform().localToWorldMatrix();
    // The corners are already in world space, so the model matrix is the identity; the object's
    // own matrix only supplies the distance.
    list.add({&quads_, used.get(), block_.empty() ? nullptr : &block_.values(), glm::mat4(1.0f), distanceTo(view, model)});
}

}  // namespace engine

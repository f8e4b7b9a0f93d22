#pragma once
// ParticleSystem: small camera-facing quads emitted in bursts and at a rate, moving under their
// start speed and gravity, fading from their start to their end colour over their lifetime.
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/fields.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Most particles one system may hold, emit per second or burst at once.
inline constexpr int kMaxParticles = 100000;

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    static constexpr auto fields() { return std::tuple{field("time", &ParticleBurst::time).atLeast(0), field("count", &ParticleBurst::count).range(0, kMaxParticles)}; }
};

enum class ParticleSpace { Local = 0, World = 1 };

class ParticleSystem : public Renderer {
public:
    float duration = 5.0f;  // length of one cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSpeedRandom = 0.0f;  // +- this much
    float startSize = 0.2f;
    float endSize = 0.2f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravity = 0.0f;         // multiple of 9.81 down
    float emissionRate = 10.0f;   // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25.0f;      // degrees around the object's +z; 180 sends them everywhere
    float shapeRadius = 0.0f;     // particles start anywhere within this ball
    int maxParticles = 500;
    ParticleSpace space = ParticleSpace::Local;

    static constexpr auto fields() {
        return std::tuple{field("duration", &ParticleSystem::duration).atLeast(0), field("loop", &ParticleSystem::loop),
                          field("playOnAwake", &ParticleSystem::playOnAwake), field("startLifetime", &ParticleSystem::startLifetime).atLeast(0),
                          field("startSpeed", &ParticleSystem::startSpeed), field("startSpeedRandom", &ParticleSystem::startSpeedRandom),
                          field("startSize", &ParticleSystem::startSize).atLeast(0), field("endSize", &ParticleSystem::endSize).atLeast(0),
                          field("startColor", &ParticleSystem::startColor), field("endColor", &ParticleSystem::endColor),
                          field("gravity", &ParticleSystem::gravity), field("emissionRate", &ParticleSystem::emissionRate).range(0, kMaxParticles),
                          field("bursts", &ParticleSystem::bursts), field("coneAngle", &ParticleSystem::coneAngle),
                          field("shapeRadius", &ParticleSystem::shapeRadius).atLeast(0), field("maxParticles", &ParticleSystem::maxParticles).range(0, kMaxParticles),
                          field("space", &ParticleSystem::space), field("material", &ParticleSystem::material_)};
    }

    // Starts a new cycle (emission resumes; live particles stay).
    void play();
    // Stops emitting; live particles finish their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    bool isPlaying() const { return playing_; }
    // Emits `count` particles now.
    void emit(int count);
    void clear() { particles_.clear(); }
    std::size_t particleCount() const { return particles_.size(); }
    // Advances the simulation (the engine calls this every frame with the frame's game time).
    void simulate(float seconds);

    // Centre of particle i in the world.
    glm::vec3 particlePosition(std::size_t i) const;

    void onCreate() override;
    void onFrame() override;
    void collectDraws(DrawList& list, const RenderView& view, RenderContext& context) override;

private:
    struct Particle {
        glm::vec3 position;  // world or local, as `space` says
        glm::vec3 velocity;
        float age;
        float lifetime;
    };
    void emitOne();
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::size_t nextBurst_ = 0;
    std::minstd_rand random_{12345u};
    Mesh quads_;
    // The buffers the quads are built in, traded with the mesh each frame to keep their room.
    std::vector<Vertex> vertexScratch_;
    std::vector<std::uint32_t> indexScratch_;
};

}  // namespace engine

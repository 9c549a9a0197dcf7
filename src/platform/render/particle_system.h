#pragma once
/// Particles: emitted from a shape at a rate over time, moved by their speed and gravity, drawn
/// as camera-facing quads that blend from start to end colour and size over their lifetime.

#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/random.h"
#include "platform/render/material_list.h"
#include "platform/scene/color_codec.h"

namespace sl {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Point, Sphere, Cone, Box };

template <>
struct EnumNames<ParticleSimulationSpace> {
    static constexpr std::pair<std::string_view, ParticleSimulationSpace> kNames[] = {
        {"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}};
};
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::pair<std::string_view, ParticleShape> kNames[] = {{"Point", ParticleShape::Point},
                                                                            {"Sphere", ParticleShape::Sphere},
                                                                            {"Cone", ParticleShape::Cone},
                                                                            {"Box", ParticleShape::Box}};
};

/// One live particle; position and velocity are in the system's simulation space.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();
};

class ParticleSystem final : public MaterialRenderer {
public:
    /// Seconds of one emission cycle.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    /// Colour and size multiplier reached at the end of a particle's life.
    Color endColor = Color::White();
    float endSize = 1;
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Particles per second before the multiplier.
    float rateOverTime = 10;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    /// Cone: degrees away from the forward axis.
    float shapeAngle = 25;
    Vec3 shapeBoxSize{1};
    std::uint32_t seed = 0;

    /// Scales the emission rate; 0 stops emitting while live particles play out.
    float EmissionRateMultiplier() const { return rateMultiplier_; }
    void SetEmissionRateMultiplier(float multiplier) { rateMultiplier_ = std::max(0.0f, multiplier); }

    void Play();
    /// Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    /// Playing, or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds into the current cycle.
    float Time() const { return time_; }
    int ParticleCount() const { return int(particles_.size()); }
    /// Copies the live particles into `out` (at most its size); returns how many.
    int GetParticles(std::span<Particle> out) const;
    /// Replaces the live particles, at most `maxParticles`.
    void SetParticles(std::span<const Particle> particles);

    /// Advances by `seconds`: what each frame does with the scaled frame time.
    void Simulate(float seconds);

    sl::Bounds LocalBounds() const override;
    void CollectParts(const Camera& camera, std::vector<DrawPart>& out) const override;

    static void Describe(TypeInfo<ParticleSystem>& type);

private:
    void OnWake() override;
    void OnStep() override;
    void EmitOne();
    float EmissionRate() const { return rateOverTime * rateMultiplier_; }

    std::vector<Particle> particles_;
    float rateMultiplier_ = 1;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    Random random_;
    mutable MeshRef mesh_;
};

/// The shared material particles draw with when they have none: soft alpha-blended quads.
MaterialRef DefaultParticleMaterial();

}  // namespace sl

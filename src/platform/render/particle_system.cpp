/*
 * Runs a particle effect on the CPU: each step ages and moves the live particles, drops the
 * expired ones, then spawns new ones from the emission rate. Play, Pause and Stop mostly set flags
 * and clocks that Simulate reads, so a plain stop ends timed emission while particles already out
 * keep moving. Timed and manual emission both go through EmitOne, which holds the particle limit
 * and appends to the one shared list. Drawing turns that list into a single mesh of camera-facing
 * quads, rebuilt for the camera at hand.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/clock.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

RunWide<MaterialRef> gDefaultParticle;

/// World gravity that `gravityModifier` scales, in units per second squared.
constexpr float kGravity = 9.81f;

}  // namespace

MaterialRef DefaultParticleMaterial() {
    if (!*gDefaultParticle) {
        *gDefaultParticle = Material::Create("Sightline/Particle");
        (*gDefaultParticle)->name = "Particles-Default";
    }
    return *gDefaultParticle;
}

void ParticleSystem::OnWake() {
    // A non-zero seed gives the same random sequence on each run; 0 falls back to the object's
    // slot number. Seeding happens only here, so changing the seed later leaves the running
    // sequence as it is.
    random_.Reseed(seed ? seed : Handle().slot);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Only a stopped system starts over. On a paused one the clock, the remaining delay and the
    // emission carry are kept, so Play resumes where it left off.
    if (!playing_) {
        time_ = 0;
        delayLeft_ = startDelay;
        emitCarry_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
    // Pausing does nothing once stopped, so leftover particles still play out instead of freezing.
    if (playing_) paused_ = true;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the request is dropped, not queued: particles that did not fit are not made up
    // for later.
    if (int(particles_.size()) >= maxParticles) return;
    Vec3 position(0);
    Vec3 direction = axis::kForward;
    switch (shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere:
            direction = random_.OnUnitSphere();
            position = direction * shapeRadius * random_.Value();
            break;
        case ParticleShape::Cone: {
            float angle = random_.Range(0.0f, 2 * kPi);
            // The square root spreads points evenly over the disc; a plain random radius would
            // crowd them at the centre, since half the radius covers only a quarter of the area.
            float r = std::sqrt(random_.Value());
            Vec3 out(std::cos(angle) * r, std::sin(angle) * r, 0);
            position = out * shapeRadius;
            // The tilt grows with distance from the axis: a particle at the centre flies straight
            // forward, one at the rim leaves at the full shapeAngle. The clamp stops short of 90
            // degrees, where the tangent has no finite value.
            float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
            direction = glm::normalize(axis::kForward + out * spread);
            break;
        }
        case ParticleShape::Box:
            position =
                Vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) *
                shapeBoxSize;
            break;
    }
    Particle p;
    p.position = position;
    p.velocity = direction * startSpeed;
    // World particles take the transform once, at birth, and no longer follow the system when it
    // moves; local ones stay in its frame and are placed when drawn.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = GetTransform().TransformPoint(position);
        p.velocity = GetTransform().TransformVector(p.velocity);
    }
    // The floor keeps the lifetime above zero, because CollectParts divides by it to get the age.
    p.startLifetime = p.remainingLifetime = std::max(startLifetime, 1e-3f);
    p.startSize = startSize;
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::OnStep() {
    Simulate(sl::Time::DeltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    // A pause freezes the live particles as well as emission.
    if (seconds <= 0 || paused_) return;
    // This is the change of velocity for the whole step, not an acceleration, so the loop adds it
    // without multiplying by the time again.
    Vec3 gravity(0, -kGravity * gravityModifier * seconds, 0);
    // Local velocities are in the system's frame, so world down is turned into it; otherwise a
    // tilted system would pull its particles sideways.
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = GetTransform().InverseTransformVector(gravity);
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        p.velocity += gravity;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (!playing_) return;
    float emitting = seconds;
    // The delay uses up its part of the step and the rest still emits: with 0.01 s left in a 0.016
    // s step, 0.006 s of emission remains.
    if (delayLeft_ > 0) {
        float used = std::min(delayLeft_, emitting);
        delayLeft_ -= used;
        emitting -= used;
    }
    // A single cycle emits nothing past its end: at 4.99 s of a 5 s duration, a 0.016 s step
    // counts as 0.01 s.
    if (!looping) emitting = std::min(emitting, std::max(0.0f, duration - time_));
    // The fraction of a particle is carried over, so low rates work at any frame rate. At 10 per
    // second and 0.016 s steps each step adds 0.16; the seventh reaches 1.12, emits one and keeps
    // 0.12.
    emitCarry_ += EmissionRate() * emitting;
    int count = int(emitCarry_);
    emitCarry_ -= float(count);
    // Emission comes after the movement loop, so new particles stay at their spawn point until the
    // next step.
    Emit(count);
    time_ += emitting;
    // The duration test also keeps fmod from a zero divisor, which would give NaN. Wrapping keeps
    // the overshoot: 5.01 s of a 5 s cycle becomes 0.01 s.
    if (looping && duration > 0) {
        time_ = std::fmod(time_, duration);
    } else if (time_ >= duration) {
        playing_ = false;
    }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return int(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative limit becomes 0 before the cast; cast directly, it would turn into a huge
    // unsigned count. Expired entries are removed after the cut, so they use up places within the
    // limit.
    std::size_t n = std::min(particles.size(), std::size_t(std::max(0, maxParticles)));
    particles_.assign(particles.begin(), particles.begin() + std::ptrdiff_t(n));
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

sl::Bounds ParticleSystem::LocalBounds() const {
    sl::Bounds box;
    Mat4 toLocal = GetTransform().WorldToLocal();
    float size = startSize * std::max(1.0f, endSize);
    for (const Particle& p : particles_) {
        Vec3 local = simulationSpace == ParticleSimulationSpace::World ? Vec3(toLocal * Vec4(p.position, 1))
                                                                       : p.position;
        box.Encapsulate(sl::Bounds(local, Vec3(size)));
    }
    return box;
}

void ParticleSystem::CollectParts(const Camera& camera, std::vector<DrawPart>& out) const {
    if (particles_.empty()) return;
    if (!mesh_) {
        // One mesh is kept and refilled on each call, so a part handed out earlier shows the quads
        // of the latest call.
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Particles";
    }
    const Transform& eye = camera.GetTransform();
    Vec3 right = eye.Right();
    Vec3 up = eye.Up();
    Vec3 eyePosition = eye.Position();
    struct Placed {
        Vec3 center;
        float distance;
        // Points into particles_, which must not change until the quads are built.
        const Particle* particle;
    };
    std::vector<Placed> placed;
    placed.reserve(particles_.size());
    for (const Particle& p : particles_) {
        Vec3 c = simulationSpace == ParticleSimulationSpace::World
                     ? p.position
                     : GetTransform().TransformPoint(p.position);
        placed.push_back({c, glm::length(c - eyePosition), &p});
    }
    // Back to front, so blended particles cover each other properly.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(placed.size() * 4);
    for (const Placed& item : placed) {
        const Particle& p = *item.particle;
        float age = 1 - std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        // Half the quad's width, with endSize as a multiplier reached at full age. With startSize
        // 1, endSize 3 and 2 s left of 5 s, age is 0.6, the size 2.2 and half 1.1.
        float half = p.startSize * (1 + (endSize - 1) * age) * 0.5f;
        Color start = p.startColor;
        Vec4 c = Lerp(start,
                      Color(start.r * endColor.r, start.g * endColor.g, start.b * endColor.b,
                            start.a * endColor.a),
                      age)
                     .ToVec4();
        auto base = std::uint32_t(vertices.size());
        Vec3 r = right * half;
        Vec3 u = up * half;
        vertices.insert(vertices.end(),
                        {item.center - r - u, item.center - r + u, item.center + r + u, item.center + r - u});
        normals.insert(normals.end(), 4, -eye.Forward());
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        colors.insert(colors.end(), 4, c);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetUvs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetIndices(std::move(indices));
    // The draw list looks up the material right after this call, so the default has to be in place
    // by now.
    if (Materials().SharedMaterials().empty()) Materials().SetSharedMaterial(DefaultParticleMaterial());
    // The vertices are already in world space, hence the identity matrix; the system's own would
    // move them twice.
    out.push_back({mesh_, Mat4(1), 0, nullptr});
}

// The multiplier is bound through its setter and so is clamped to 0 or more. Plain fields are
// written unchecked, which leaves their limits to the code that uses them.
void ParticleSystem::Describe(TypeInfo<ParticleSystem>& type) {
    type.Base<MaterialRenderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Property("rateOverTimeMultiplier", &ParticleSystem::EmissionRateMultiplier,
                  &ParticleSystem::SetEmissionRateMultiplier)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("seed", &ParticleSystem::seed)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Pause", &ParticleSystem::Pause)
        .Operation("Clear", &ParticleSystem::Clear)
        .Operation("Emit", &ParticleSystem::Emit);
}

}  // namespace sl

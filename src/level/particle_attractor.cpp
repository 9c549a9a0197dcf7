/*
 * Each step reads the live particles into a buffer, moves them a share of the way toward the
 * target and writes them back. PullTo sets the target and the enabled state together.
 */
#include "level/particle_attractor.h"

#include <algorithm>
#include <vector>

#include "platform/render/particle_system.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void ParticleAttractor::Describe(TypeInfo<ParticleAttractor>& type) {
    type.Field("target", &ParticleAttractor::target).Field("speed", &ParticleAttractor::speed);
}

ParticleAttractor* ParticleAttractor::FindIn(SceneObject& root) {
    return root.GetComponentInChildren<ParticleAttractor>(true);
}

void ParticleAttractor::PullTo(SceneObject* to) {
    target = to;
    SetEnabled(to != nullptr);
}

void ParticleAttractor::OnStep() {
    SceneObject* goal = target.Get();
    ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!goal || !system || system->ParticleCount() == 0) return;
    // Particles simulated in local space store local positions, so the goal is converted to match
    // them.
    Vec3 to = goal->GetTransform().Position();
    if (system->simulationSpace == ParticleSimulationSpace::Local)
        to = GetTransform().InverseTransformPoint(to);
    // Speed 2 and a frame of 0.02 s give 0.04, moving a particle 5 units away by 0.2. The cap at 1
    // keeps a long frame from overshooting.
    const float share = std::clamp(speed * Time::DeltaTime(), 0.0f, 1.0f);
    std::vector<Particle> particles(static_cast<std::size_t>(system->ParticleCount()));
    const int count = system->GetParticles(particles);
    particles.resize(static_cast<std::size_t>(count));
    for (Particle& particle : particles) particle.position += (to - particle.position) * share;
    system->SetParticles(particles);
}

}  // namespace sl

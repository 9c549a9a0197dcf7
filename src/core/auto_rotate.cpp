/*
 * Turns an object a little each step, either by its own transform or around a pivot. Enabling it
 * hooks it to the main camera's TouchOrbit, and OnStep stands still while that orbit is in
 * rotation or updateEnable_ is off. Disabling undoes the hooks and stops the sound.
 */
#include "core/auto_rotate.h"

#include <glm/geometric.hpp>

#include "perspective/camera/touch_orbit.h"
#include "platform/audio/sound_emitter.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

void AutoRotate::Describe(TypeInfo<AutoRotate>& type) {
    type.Property("Index", &AutoRotate::Index, &AutoRotate::SetIndex)
        .Field("ObjectToRotate", &AutoRotate::ObjectToRotate)
        .Field("Target", &AutoRotate::Target)
        .Field("RotationSpace", &AutoRotate::RotationSpace)
        .Field("RotationSpeed", &AutoRotate::RotationSpeed)
        .Field("Angle", &AutoRotate::Angle)
        .Field("Sfx", &AutoRotate::Sfx)
        .Field("CheckVisibility", &AutoRotate::CheckVisibility);
}

void AutoRotate::OnWake() {
    if (!Sfx) Sfx = GetComponent<AmbientSound>();
}

void AutoRotate::OnEnable() {
    // Looked up only while empty, so a miss is tried again at the next enable.
    if (!orbit_) {
        if (Camera* main = Camera::Main()) orbit_ = main->GetComponent<TouchOrbit>();
    }
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.Add(this, &AutoRotate::Hold);
        orbit->OnDirChanged.Add(this, &AutoRotate::Resume);
    }
    angle_ = 0;
    if (AmbientSound* sfx = Sfx.Get()) sfx->Post();
}

void AutoRotate::OnDisable() {
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
    angle_ = 0;
    if (AmbientSound* sfx = Sfx.Get()) sfx->Stop(0);
}

void AutoRotate::OnStep() {
    TouchOrbit* orbit = orbit_.Get();
    if ((orbit && orbit->InRotation()) || !updateEnable_) return;
    SceneObject* turned = ObjectToRotate ? ObjectToRotate.Get() : &Object();
    const float dt = Time::DeltaTime();
    SceneObject* pivot = Target.Get();
    // This path returns before Angle is read, so the limit applies only to turns around a pivot.
    if (!pivot) {
        turned->GetTransform().Rotate(RotationSpeed * dt, RotationSpace == RotationSpaceKind::World);
        return;
    }
    const Transform& around = pivot->GetTransform();
    const Vec3 axis =
        around.Right() * RotationSpeed.x + around.Up() * RotationSpeed.y + around.Forward() * RotationSpeed.z;
    // The vector's length is the rate and its direction, in the pivot's axes, the axis: (0, 30,
    // 40) turns 50 a second.
    float step = glm::length(RotationSpeed) * dt;
    if (Angle > 0) {
        if (angle_ + step <= Angle) {
            angle_ += step;
        } else {
            // With Angle 90 and steps of 20, the count reaches 80, then this step is cut to 10.
            step = Angle - angle_;
            // Counting the last partial step keeps later orbit steps from turning past the limit.
            angle_ = Angle;
            updateEnable_ = false;
        }
    }
    // A zero speed gives an axis with no direction, and a used-up limit gives a zero step; both
    // skip the turn.
    if (step > 0 && glm::length(axis) > 0) turned->GetTransform().RotateAround(around.Position(), axis, step);
}

void AutoRotate::OnBecameVisible() {
    if (CheckVisibility) SetEnabled(true);
}

void AutoRotate::OnBecameInvisible() {
    if (CheckVisibility) SetEnabled(false);
}

}  // namespace sl

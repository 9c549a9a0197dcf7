/*
 * Adds head look and walk-sound control to the base driver. Move limits the input, runs the base
 * step and then applies the look. The sound setters change the character's own source and
 * broadcast to its object, while OnAnimatorStep puts pitch and volume back whenever the body is
 * not walking. The normal values come from the source at start, so resets before that leave the
 * source alone.
 */
#include "story/cues/third_person_character.h"

#include "platform/audio/audio_source.h"
#include "platform/math/vector_ops.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
/// A move shorter than this stands the body still.
constexpr float kStillMove = 0.001f;
}  // namespace

void ThirdPersonCharacter::Describe(TypeInfo<ThirdPersonCharacter>& type) {
    ThirdPersonDriver::Describe(type);
    type.Field("lookTarget", &ThirdPersonCharacter::lookTarget)
        .Field("WalkSfx", &ThirdPersonCharacter::WalkSfx)
        .Field("walkSfxPitchNormal", &ThirdPersonCharacter::walkSfxPitchNormal)
        .Field("walkSfxVolumeNormal", &ThirdPersonCharacter::walkSfxVolumeNormal)
        .Field("lookBlendTime", &ThirdPersonCharacter::lookBlendTime)
        .Field("lookWeight", &ThirdPersonCharacter::lookWeight)
        .Operation("SetWalkSfxPitch", &ThirdPersonCharacter::SetWalkSfxPitch)
        .Operation("ResetWalkSfxPitch", &ThirdPersonCharacter::ResetWalkSfxPitch)
        .Operation("SetWalkSfxVolumeScale", &ThirdPersonCharacter::SetWalkSfxVolumeScale)
        .Operation("ResetWalkSfxVolume", &ThirdPersonCharacter::ResetWalkSfxVolume);
}

void ThirdPersonCharacter::OnStart() {
    if (!WalkSfx) return;
    walkSfxPitchNormal = WalkSfx->Pitch();
    walkSfxVolumeNormal = WalkSfx->Volume();
}

void ThirdPersonCharacter::OnEnable() {
    moveInput_ = Vec3{0};
    // OnDisable zeroes the weight, so the next enabling blends in afresh; a weight already above
    // or below zero is kept.
    if (lookWeight == 0) Start(BlendLookWeight());
}

void ThirdPersonCharacter::OnDisable() {
    lookWeight = 0;
}

// Raises the weight evenly: with a blend time of 2, half a second in gives 0.25. A blend time of 0
// skips the loop and gives full weight at once.
Routine ThirdPersonCharacter::BlendLookWeight() {
    for (float elapsed = 0; elapsed < lookBlendTime; elapsed += Time::DeltaTime()) {
        lookWeight = elapsed / lookBlendTime;
        co_await NextFrame();
    }
    lookWeight = 1;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump, Vec3 lookPos, float lookBlendWeight) {
    moveInput_ = ClampMagnitude(move, 1);
    lookPos_ = lookTarget ? lookTarget->GetTransform().Position() : lookPos;
    lookWeight = lookBlendWeight < 0 ? 1 : lookBlendWeight;
    Step(moveInput_, crouch, jump);
    SetHeadLook(lookPos_, lookWeight);
    // Comes after the step so that any speed the step left is cleared too; otherwise the body
    // could drift on with no input.
    if (glm::length(move) < kStillMove) SetVelocity(Vec3{0});
}

void ThirdPersonCharacter::OnAnimatorStep(bool walking) {
    if (walking) return;
    ResetWalkSfxPitch();
    ResetWalkSfxVolume();
}

void ThirdPersonCharacter::SetWalkSfxPitch(float pitch) {
    if (WalkSfx) WalkSfx->SetPitch(pitch);
    Object().BroadcastMessage("SetWalkSpeedScale", Value(pitch));
}

void ThirdPersonCharacter::ResetWalkSfxPitch() {
    // The unrecorded mark is the lowest float and must never reach the source as a pitch.
    if (WalkSfx && walkSfxPitchNormal != kUnrecorded) WalkSfx->SetPitch(walkSfxPitchNormal);
    Object().BroadcastMessage("ResetWalkSpeedScale");
}

void ThirdPersonCharacter::SetWalkSfxVolumeScale(float scale) {
    // Scales the recorded normal, not the current volume, so repeated calls do not add up: a
    // normal of 0.8 and a scale of 0.5 give 0.4 each time.
    if (WalkSfx && walkSfxVolumeNormal != kUnrecorded) WalkSfx->SetVolume(walkSfxVolumeNormal * scale);
    // The broadcast goes out only on a change, so a caller may repeat the same scale every frame.
    if (scale == walkSfxVolumeScale_) return;
    walkSfxVolumeScale_ = scale;
    Object().BroadcastMessage("SetWalkVolumeScale", Value(scale));
}

void ThirdPersonCharacter::ResetWalkSfxVolume() {
    if (WalkSfx && walkSfxVolumeNormal != kUnrecorded) WalkSfx->SetVolume(walkSfxVolumeNormal);
    if (walkSfxVolumeScale_ == kNormalVolumeScale) return;
    walkSfxVolumeScale_ = kNormalVolumeScale;
    Object().BroadcastMessage("ResetWalkVolumeScale");
}

}  // namespace sl

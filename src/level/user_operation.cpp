/*
 * Works through a list of steps with one index, where each step also carries a flag that can block
 * it. Trigger callbacks show the current step's hint, test its key and message its target; the
 * target answers through OperationDone, which moves the index, and CanDoNext, which lifts the
 * block. Key presses belong to frames while trigger callbacks follow physics steps, so a held
 * press links the two.
 */
#include "level/user_operation.h"

#include <string_view>

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

namespace {
constexpr std::string_view kProxyLayer = "ChrProxy";
constexpr std::string_view kOperationMessage = "OnUserOperation";
}  // namespace

void UserOperation::Operation::Describe(StructInfo<Operation>& info) {
    info.Field("key", &Operation::key)
        .Field("target", &Operation::target)
        .Field("operationHint", &Operation::operationHint)
        .Field("canOperate", &Operation::canOperate);
}

void UserOperation::Describe(TypeInfo<UserOperation>& type) {
    type.Field("operations", &UserOperation::operations)
        .Field("currOperationId", &UserOperation::currOperationId)
        .Operation("OperationDone", &UserOperation::OperationDone)
        .Operation("CanDoNext", &UserOperation::CanDoNext)
        .Operation("ResetOperations", &UserOperation::ResetOperations);
}

void UserOperation::OnWake() {
    ResetOperations();
}

// The index equals the list size once the last step is finished, so an empty list is done from the
// start.
bool UserOperation::IsDone() const {
    return currOperationId == int(operations.size());
}

void UserOperation::ResetOperations() {
    for (Operation& step : operations) {
        step.canOperate = true;
        ShowHint(step, false);
    }
    currOperationId = 0;
    heldPress_ = false;
}

void UserOperation::OperationDone(bool) {
    if (currOperationId < 0 || currOperationId >= int(operations.size())) return;
    // Hide the hint before the index moves, since afterwards the old step is no longer the current
    // one.
    ShowHint(operations[currOperationId], false);
    ++currOperationId;
    heldPress_ = false;
    if (IsDone()) {
        SetEnabled(false);
    } else {
        // The following step starts blocked: with three steps, finishing step 0 gives index 1 with
        // canOperate false, until CanDoNext(true) is called.
        CanDoNext(false);
    }
}

// Acts on the step at the index, which OperationDone has already moved on, so it is the upcoming
// step that gets allowed.
void UserOperation::CanDoNext(bool can) {
    if (currOperationId < 0 || currOperationId >= int(operations.size())) return;
    operations[currOperationId].canOperate = can;
}

UserOperation::Operation* UserOperation::Ready() {
    if (currOperationId < 0 || currOperationId >= int(operations.size())) return nullptr;
    Operation& step = operations[currOperationId];
    return step.canOperate ? &step : nullptr;
}

void UserOperation::ShowHint(const Operation& step, bool show) {
    if (SceneObject* hint = step.operationHint.Get()) hint->SetActive(show);
}

bool UserOperation::IsPlayer(const Collider& other) {
    const SceneObject& object = other.Object();
    if (object.Layer() != Engine::Current().Layers().Index(kProxyLayer)) return false;
    return object.GetComponentInParent<CharacterBehavior>() != nullptr;
}

void UserOperation::OnFixedStep() {
    fixedStepFrame_ = Time::FrameCount();
}

void UserOperation::OnStep() {
    // A frame without a fixed step would lose the press: keep it for the next step.
    if (fixedStepFrame_ == Time::FrameCount()) {
        // Fixed steps are expected to run earlier in the frame than this call. The trigger
        // callback has then had its chance at the press, and a kept one would fire late.
        heldPress_ = false;
        return;
    }
    if (const Operation* step = Ready(); step && Input::GetKeyDown(step->key)) heldPress_ = true;
}

void UserOperation::OnLateStep() {
    const Operation* step = Ready();
    if (!step) return;
    SceneObject* hint = step->operationHint.Get();
    const Camera* camera = Camera::Main();
    if (!hint || !hint->ActiveSelf() || !camera) return;
    hint->GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void UserOperation::OnTriggerEnter(Collider& other) {
    if (IsDone() || !IsPlayer(other)) return;
    if (const Operation* step = Ready()) ShowHint(*step, true);
}

void UserOperation::OnTriggerStay(Collider& other) {
    if (IsDone() || !IsPlayer(other)) return;
    const Operation* step = Ready();
    if (!step) return;
    // Repeated on each stay because a step can become current or allowed while the player is
    // already inside, with no new enter event.
    ShowHint(*step, true);
    if (!Input::GetKeyDown(step->key) && !heldPress_) return;
    // Cleared before the message goes out, so a kept press is used once.
    heldPress_ = false;
    if (SceneObject* target = step->target.Get()) target->SendMessage(kOperationMessage, this);
}

void UserOperation::OnTriggerExit(Collider& other) {
    if (IsDone() || !IsPlayer(other)) return;
    if (const Operation* step = Ready()) ShowHint(*step, false);
}

}  // namespace sl

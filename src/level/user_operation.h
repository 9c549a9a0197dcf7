#pragma once
/// Lets the player work a prop with keys, step by step, while standing in its volume. The
/// current step's key sends "OnUserOperation" (with this component) to the step's target, which
/// moves the sequence on through `OperationDone` and `CanDoNext`.

#include <cstdint>
#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class SceneObject;
template <class T>
class StructInfo;
template <class T>
class TypeInfo;

class UserOperation : public Component, public IPlayerRespawnListener {
public:
    /// One step: a key, the object it reaches and the hint shown while it can be done.
    struct Operation {
        static void Describe(StructInfo<Operation>& info);

        /// A key number (see the key names of the input layer).
        int key = 0;
        Ref<SceneObject> target;
        Ref<SceneObject> operationHint;
        bool canOperate = true;
    };

    static void Describe(TypeInfo<UserOperation>& type);

    std::vector<Operation> operations;
    int currOperationId = 0;

    /// Finishes the current step; the flag is ignored.
    void OperationDone(bool done);
    /// Allows or blocks the current step.
    void CanDoNext(bool can);
    bool IsDone() const;
    void ResetOperations();
    /// A respawn leaves the sequence where it is.
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override {}

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void OnStep() override;
    void OnLateStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool IsPlayer(const Collider& other);
    /// The current step, when steps remain and it may be done now.
    Operation* Ready();
    static void ShowHint(const Operation& step, bool show);

    /// A press seen in a frame that ran no fixed step, kept for the next one.
    bool heldPress_ = false;
    std::int64_t fixedStepFrame_ = -1;
};

}  // namespace sl

#pragma once
/// Plays a state machine from content on its object: typed parameters steer transitions between
/// states, each state plays a clip, layers lie over each other by weight. Also turns a head bone
/// towards a look position and takes the root's own motion out of its clips when asked.

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/pose.h"
#include "platform/animation/state_behaviour.h"
#include "platform/animation/update_mode.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Animator;

/// A component on the animator's object that takes the root motion itself: told each frame instead
/// of the motion being applied. It may call `ApplyBuiltinRootMotion` or use the deltas its own way.
class RootMotionReceiver {
public:
    virtual void OnAnimatorMove(Animator& animator) = 0;

protected:
    ~RootMotionReceiver() = default;
};

class Animator final : public Component {
public:
    /// Seconds of a state that plays no clip, so normalised time and exit times still advance.
    static constexpr float kEmptyStateLength = 1;

    /// Moves the object by its clips' root motion instead of setting the root's position and rotation.
    bool ApplyRootMotion = false;
    /// Multiplies every state's speed; negative plays backwards.
    float Speed = 1;
    AnimationUpdateMode UpdateMode = AnimationUpdateMode::Normal;
    /// Path below the object of the bone that head look turns.
    std::string HeadBone;

    static void Describe(TypeInfo<Animator>& type);

    /// The controller's content name; setting it loads that controller and starts it afresh.
    const std::string& ControllerName() const { return controllerName_; }
    void SetControllerName(std::string name);
    /// Uses a controller made in code (tests, tools); none stops animating.
    void SetController(ControllerRef controller);
    const ControllerRef& Controller() const { return controller_; }

    // Parameters. Setting a parameter the controller lacks, or with another type, changes nothing
    // and writes a warning.
    std::span<const AnimatorParameter> Parameters() const;
    bool HasParameter(std::string_view name, ParameterType type) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Stays set until a transition that tests it fires, which clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Layers. Layer 0 always weighs 1.
    int LayerCount() const;
    std::string LayerName(int layer) const;
    /// -1 when there is none.
    int LayerIndex(std::string_view name) const;
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // States.
    AnimatorStateInfo CurrentStateInfo(int layer) const;
    /// The state being blended in; empty while no transition runs.
    AnimatorStateInfo NextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Switches at once to a state given by name or full path; layer -1 searches all layers.
    /// `normalizedTime` NaN keeps the time when the state is already playing, else starts at 0.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    /// Blends from the current state to `state` over `seconds`, the target starting at `offset`
    /// seconds. A transition already running completes first.
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float offset = 0);
    /// As above with the blend in lengths of the current state.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1);

    // Head look, applied after each pose: the head bone turns towards the position by
    // `weight` x `headWeight`, at most 180 x (1 - `clampWeight`) degrees.
    void SetLookAtPosition(Vec3 position) { lookAt_ = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    float LookAtWeight() const { return lookWeight_; }

    // Root motion of the last update, in world space.
    Vec3 DeltaPosition() const { return deltaPosition_; }
    Quat DeltaRotation() const { return deltaRotation_; }
    /// Moves and turns the object by the last update's root motion.
    void ApplyBuiltinRootMotion();

    /// Advances the machine by `deltaTime` seconds and writes the pose; the animation system calls it.
    void Update(float deltaTime);

private:
    struct LayerState {
        int current = -1;
        double time = 0;  // seconds into the current state's motion, not wrapped
        double previousTime = 0;
        int next = -1;
        double nextTime = 0;
        double nextPreviousTime = 0;
        float elapsed = 0;
        float duration = 0;
        float weight = 0;
        bool entered = false;
    };

    void OnWake() override;
    // Operations from named messages and the drive tool.
    void PlayOperation(std::string state) { Play(state); }
    void SetTriggerOperation(std::string name) { SetTrigger(name); }
    void ResetTriggerOperation(std::string name) { ResetTrigger(name); }
    void OnEnable() override;
    bool Start();
    const AnimatorParameter* Parameter(std::string_view name, ParameterType type, bool warn) const;
    int Find(std::string_view state, int& layer) const;
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    AnimatorStateInfo Info(int layer, int state, double time) const;
    /// Tells the state's behaviours; false when one of them changed the controller, after which the
    /// caller must stop looking at its layers.
    bool Notify(int layer, int state, double time,
                void (StateBehaviour::*what)(Animator&, const AnimatorStateInfo&, int));
    /// False when a behaviour changed the controller meanwhile.
    bool StepLayer(int layer, float deltaTime);
    bool TryTransitions(int layer);
    bool Holds(const StateTransition& t, int layer) const;
    bool BeginTransition(int layer, int to, float seconds, double startTime);
    bool FinishTransition(int layer);
    void WritePose();
    void TakeRootMotion();
    void ApplyHeadLook();

    std::string controllerName_;
    ControllerRef controller_;
    std::vector<float> values_;
    std::vector<LayerState> layers_;
    // Per layer, per state, the behaviours made for this animator.
    // Shared so that a behaviour survives the controller being swapped from inside its own call.
    std::vector<std::vector<std::vector<std::shared_ptr<StateBehaviour>>>> behaviours_;
    std::uint64_t generation_ = 0;
    PoseBinding pose_;
    bool bound_ = false;
    Vec3 lookAt_{0};
    float lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookEyes_ = 0, lookClamp_ = 0.5f;
    Vec3 deltaPosition_{0};
    Quat deltaRotation_ = IdentityQuat();
};

}  // namespace sl

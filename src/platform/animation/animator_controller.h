#pragma once
/// The state machine an `Animator` runs, as read from content: Animators/<name>.json (format in
/// docs/level-format.md). Shared and never changed once read; each animator keeps its own state.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/value.h"

namespace sl {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    /// Starting value; flags and triggers are on when it is not 0.
    float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// Holds when the parameter compares so with the threshold (If and IfNot test flags and triggers).
struct TransitionCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct StateTransition {
    int to = 0;
    std::vector<TransitionCondition> conditions;
    /// Also waits until the source state's normalised time reaches `exitTime`.
    bool hasExitTime = false;
    float exitTime = 1;
    /// Seconds of the blend from the source to the target.
    float duration = 0;
    /// Where the target starts, as a fraction of its length.
    float offset = 0;
    /// Any-state transitions only: may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

/// A state behaviour as written in the file: its type and settings, made anew for each animator.
struct BehaviourEntry {
    std::string type;
    Value settings;
};

struct AnimatorStateDef {
    std::string name;
    /// Layer name, '.', state name: what `IsName` also accepts.
    std::string fullPath;
    ClipRef clip;
    float speed = 1;
    /// A float parameter that multiplies `speed`; -1 for none.
    int speedParameter = -1;
    std::vector<StateTransition> transitions;
    std::vector<BehaviourEntry> behaviours;
};

struct AnimatorLayerDef {
    std::string name;
    float defaultWeight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    /// Checked before the current state's own transitions.
    std::vector<StateTransition> anyState;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    /// -1 when there is none of that name.
    int ParameterIndex(std::string_view name) const;
    int LayerIndex(std::string_view name) const;
    /// A state by its name or full path; -1 when the layer has none.
    int StateIndex(int layer, std::string_view nameOrPath) const;

    /// Finds a clip by name; none when it cannot be had (the finder logs why).
    using ClipFinder = std::function<ClipRef(std::string_view name)>;

    /// Reads a controller from its file text. A problem is logged naming `fileLabel`, the
    /// layer and the state, and gives none.
    static std::shared_ptr<const AnimatorController> Read(std::string_view text, const std::string& fileLabel,
                                                          std::string name, const ClipFinder& clips);
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace sl

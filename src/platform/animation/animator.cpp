/*
 * Runs a layered state machine over the controller's definitions and turns its state into a pose,
 * root motion and head look. Each update tells newly started states they were entered, advances
 * every layer, then writes the pose, and only then moves the object and turns the head. The
 * definitions stay in the controller, while parameter values, layer states and behaviours live in
 * vectors here that use the same indexes. Behaviours are called in the middle of this work and may
 * swap the controller, which rebuilds those vectors. Methods that call them therefore return false
 * after a swap, and callers must return at once without touching layer data.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/math/rotation.h"
#include "platform/scene/errors.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

const char* TypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "integer";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "";
}

/// A blend this close to its end counts as done, so sums of frame times land on durations.
constexpr float kBlendTolerance = 1e-5f;

/// Degrees the head may turn at most when unclamped.
constexpr float kFullLookAngle = 180;

}  // namespace

// The controller is exposed through its setter, since writing the name alone would not load
// anything; the others are plain fields.
void Animator::Describe(TypeInfo<Animator>& type) {
    type.Property("Controller", &Animator::ControllerName, &Animator::SetControllerName)
        .Field("ApplyRootMotion", &Animator::ApplyRootMotion)
        .Field("Speed", &Animator::Speed)
        .Field("UpdateMode", &Animator::UpdateMode)
        .Field("HeadBone", &Animator::HeadBone)
        .Operation("SetTrigger", &Animator::SetTriggerOperation)
        .Operation("ResetTrigger", &Animator::ResetTriggerOperation)
        .Operation("Play", &Animator::PlayOperation);
}

// The same name is ignored only once its controller is loaded, so setting it again after a failed
// load makes another attempt through the library.
void Animator::SetControllerName(std::string name) {
    if (name == controllerName_ && (controller_ || name.empty())) return;
    controllerName_ = std::move(name);
    // Before waking the object may still be building; the controller loads at wake.
    if (HasWoken()) OnWake();
}

// Also called by SetControllerName after waking, so it must stay fit to run more than once.
void Animator::OnWake() {
    if (controllerName_.empty()) return;
    AnimationSystem* system = AnimationSystem::Current();
    if (!system) {
        log::Error("{}: an animator needs the animation system", Object().Path());
        return;
    }
    SetController(system->Library().Controller(controllerName_));
}

void Animator::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Track(*this);
}

// Rebuilds all per-controller state from the definitions. States of the old controller get no
// OnStateExit, and those of the new one get OnStateEnter at the next Start, since the fresh layer
// states are not yet entered.
void Animator::SetController(ControllerRef controller) {
    controller_ = std::move(controller);
    // Tells a Notify further up the call stack that its layers are gone.
    ++generation_;
    values_.clear();
    layers_.clear();
    behaviours_.clear();
    // Makes the next Update bind the pose to the new controller's clips.
    bound_ = false;
    if (!controller_) return;
    // Values stand in the order of the definitions, so a parameter's index there is its index in
    // values_ too.
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
    for (const AnimatorLayerDef& layer : controller_->layers) {
        LayerState state;
        state.current = layer.defaultState;
        state.weight = layer.defaultWeight;
        layers_.push_back(state);
        // A list is added for every state, even one without behaviours, so that layer and state
        // indexes fit this table directly.
        auto& perState = behaviours_.emplace_back();
        for (const AnimatorStateDef& s : layer.states) {
            auto& list = perState.emplace_back();
            for (const BehaviourEntry& entry : s.behaviours) {
                BehaviourSettingsReader reader(Object().Path() + ": state \"" + s.fullPath + "\"");
                if (auto b = StateBehaviourTypes::Get().Create(entry.type, entry.settings, reader))
                    list.push_back(std::move(b));
            }
        }
    }
    // The first layer always counts fully; a controller made in code may have none.
    if (!layers_.empty()) layers_[0].weight = 1;
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    if (!controller_) return {};
    return controller_->parameters;
}

// Returns a pointer into the controller's parameter array. Callers subtract the array's start to
// get the index into values_: the third parameter gives 2. A wrong type counts as missing.
const AnimatorParameter* Animator::Parameter(std::string_view name, ParameterType type, bool warn) const {
    if (controller_) {
        int i = controller_->ParameterIndex(name);
        if (i >= 0 && controller_->parameters[std::size_t(i)].type == type)
            return &controller_->parameters[std::size_t(i)];
    }
    if (warn) log::Warn("{}: the animator has no {} parameter \"{}\"", Object().Path(), TypeName(type), name);
    return nullptr;
}

bool Animator::HasParameter(std::string_view name, ParameterType type) const {
    return Parameter(name, type, false) != nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const AnimatorParameter* p = Parameter(name, ParameterType::Float, true))
        values_[std::size_t(p - controller_->parameters.data())] = value;
}
float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = Parameter(name, ParameterType::Float, true);
    return p ? values_[std::size_t(p - controller_->parameters.data())] : 0;
}
// All parameter types share float storage. Integers up to 16,777,216 in size are held exactly;
// larger ones may be rounded.
void Animator::SetInteger(std::string_view name, int value) {
    if (const AnimatorParameter* p = Parameter(name, ParameterType::Int, true))
        values_[std::size_t(p - controller_->parameters.data())] = float(value);
}
int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Parameter(name, ParameterType::Int, true);
    return p ? int(values_[std::size_t(p - controller_->parameters.data())]) : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const AnimatorParameter* p = Parameter(name, ParameterType::Bool, true))
        values_[std::size_t(p - controller_->parameters.data())] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Parameter(name, ParameterType::Bool, true);
    return p && values_[std::size_t(p - controller_->parameters.data())] != 0;
}
void Animator::SetTrigger(std::string_view name) {
    if (const AnimatorParameter* p = Parameter(name, ParameterType::Trigger, true))
        values_[std::size_t(p - controller_->parameters.data())] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const AnimatorParameter* p = Parameter(name, ParameterType::Trigger, true))
        values_[std::size_t(p - controller_->parameters.data())] = 0;
}

int Animator::LayerCount() const {
    return int(layers_.size());
}

std::string Animator::LayerName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return controller_->layers[std::size_t(layer)].name;
}

int Animator::LayerIndex(std::string_view name) const {
    return controller_ ? controller_->LayerIndex(name) : -1;
}

float Animator::LayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[std::size_t(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is left out as well as layers out of range, which keeps its weight at 1.
    if (layer > 0 && layer < LayerCount())
        layers_[std::size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// The result is above zero, as a missing clip or one without length falls back to
// kEmptyStateLength; other methods divide by it.
float Animator::StateLength(int layer, int state) const {
    const ClipRef& clip = controller_->layers[std::size_t(layer)].states[std::size_t(state)].clip;
    return clip && clip->length > 0 ? clip->length : kEmptyStateLength;
}

// A negative speedParameter means none. Otherwise the parameter scales the state's own speed:
// speed 2 with a value of 0.5 gives 1.
float Animator::StateSpeed(int layer, int state) const {
    const AnimatorStateDef& s = controller_->layers[std::size_t(layer)].states[std::size_t(state)];
    float speed = s.speed;
    if (s.speedParameter >= 0) speed *= values_[std::size_t(s.speedParameter)];
    return speed;
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= LayerCount() || state < 0) return info;
    const AnimatorStateDef& s = controller_->layers[std::size_t(layer)].states[std::size_t(state)];
    info.name = s.name;
    info.fullPath = s.fullPath;
    info.length = StateLength(layer, state);
    // Not wrapped for loops: 3 seconds into a state of length 2 gives 1.5, one whole loop and a
    // half.
    info.normalizedTime = float(time / info.length);
    info.speed = StateSpeed(layer, state);
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, layers_[std::size_t(layer)].current, layers_[std::size_t(layer)].time);
}

AnimatorStateInfo Animator::NextStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(layer, layers_[std::size_t(layer)].next, layers_[std::size_t(layer)].nextTime);
}

// A next state of -1 is the only mark that no transition runs.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[std::size_t(layer)].next >= 0;
}

// When the layer comes in negative, it is set to the layer where the state was found; it is left
// alone when nothing is found.
int Animator::Find(std::string_view state, int& layer) const {
    if (!controller_) return -1;
    if (layer >= 0) return controller_->StateIndex(layer, state);
    // A full path names its layer; a bare name takes the first layer that has it.
    for (int l = 0; l < LayerCount(); ++l) {
        int s = controller_->StateIndex(l, state);
        if (s >= 0) return layer = l, s;
    }
    return -1;
}

bool Animator::Notify(int layer, int state, double time,
                      void (StateBehaviour::*what)(Animator&, const AnimatorStateInfo&, int)) {
    if (behaviours_[std::size_t(layer)][std::size_t(state)].empty()) return true;
    // Iterates over a copy, because a behaviour that swaps the controller clears behaviours_
    // during the loop.
    const auto list = behaviours_[std::size_t(layer)][std::size_t(state)];
    const std::uint64_t generation = generation_;
    // Taken once before the calls, so every behaviour in the list sees the same values even if an
    // earlier one changes a parameter or the state.
    const AnimatorStateInfo info = Info(layer, state, time);
    for (const auto& behaviour : list) {
        Guarded(this, "a state behaviour", [&] { (behaviour.get()->*what)(*this, info, layer); });
        // The remaining behaviours belong to the old controller and are not told.
        if (generation != generation_) return false;
    }
    return true;
}

// Jumps without a blend, after completing a running transition. A NaN time leaves a state that is
// already playing untouched; a given time seeks in it without exit or enter calls. For a state of
// length 2, a normalised time of 0.25 starts at 0.5 seconds.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = Find(state, layer);
    if (s < 0) {
        log::Warn("{}: the animator has no state \"{}\"", Object().Path(), state);
        return;
    }
    const bool same = layers_[std::size_t(layer)].current == s && layers_[std::size_t(layer)].next < 0;
    if (layers_[std::size_t(layer)].next >= 0 && !FinishTransition(layer)) return;
    LayerState& ls = layers_[std::size_t(layer)];
    const double time =
        std::isnan(normalizedTime) ? (same ? ls.time : 0.0) : double(normalizedTime) * StateLength(layer, s);
    if (same && std::isnan(normalizedTime)) return;
    // A state that was never entered gets no exit call, which happens when Play runs before the
    // first update.
    if (ls.entered && !same && !Notify(layer, ls.current, ls.time, &StateBehaviour::OnStateExit)) return;
    LayerState& now = layers_[std::size_t(layer)];
    const bool enter = !same || !now.entered;
    now.current = s;
    // Setting both times alike keeps the jump itself from counting as root motion.
    now.time = now.previousTime = time;
    // Set before the enter call, so that Start does not announce the state a second time.
    now.entered = true;
    if (enter) Notify(layer, s, time, &StateBehaviour::OnStateEnter);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float offset) {
    int s = Find(state, layer);
    if (s < 0) {
        log::Warn("{}: the animator has no state \"{}\"", Object().Path(), state);
        return;
    }
    // Play takes a normalised time, so the offset is converted: 0.5 seconds into a state of length
    // 2 becomes 0.25.
    if (seconds <= 0) return Play(state, layer, offset / StateLength(layer, s));
    if (layers_[std::size_t(layer)].next >= 0 && !FinishTransition(layer)) return;
    // The state being left must have been entered first, or its exit at the end of the blend would
    // come without an enter.
    if (!Start()) return;
    BeginTransition(layer, s, seconds, offset);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer) {
    // Find fills in the layer here, so the length below is read from the layer that has the target
    // state.
    int l = layer;
    if (Find(state, l) < 0) {
        log::Warn("{}: the animator has no state \"{}\"", Object().Path(), state);
        return;
    }
    const LayerState& ls = layers_[std::size_t(l)];
    // With a current state of length 2, a duration of 0.25 becomes a blend of 0.5 seconds.
    CrossFadeInFixedTime(state, normalizedDuration * StateLength(l, ls.current), l);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
    lookBody_ = std::clamp(bodyWeight, 0.0f, 1.0f);
    lookHead_ = std::clamp(headWeight, 0.0f, 1.0f);
    lookEyes_ = std::clamp(eyesWeight, 0.0f, 1.0f);
    lookClamp_ = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::ApplyBuiltinRootMotion() {
    Transform& t = GetTransform();
    // The delta is in world space, so it multiplies from the left. Normalising keeps rounding
    // errors from building up over many frames.
    t.SetPositionAndRotation(t.Position() + deltaPosition_, glm::normalize(deltaRotation_ * t.Rotation()));
}

// Sends the first OnStateEnter of each layer. Later calls find the layers entered and do nothing,
// until SetController makes new ones.
bool Animator::Start() {
    for (int l = 0; l < LayerCount(); ++l) {
        LayerState& ls = layers_[std::size_t(l)];
        if (ls.entered) continue;
        // Marked before the call, so that a behaviour calling back into Start does not enter the
        // state twice.
        ls.entered = true;
        if (!Notify(l, ls.current, ls.time, &StateBehaviour::OnStateEnter)) return false;
    }
    return true;
}

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    // Binding waits for the first update after a controller is set, and covers the clips of every
    // state in every layer, not just those playing now.
    if (!bound_) {
        pose_.Reset(Object());
        pose_.SetRootMotion(ApplyRootMotion);
        for (const AnimatorLayerDef& layer : controller_->layers) {
            for (const AnimatorStateDef& s : layer.states) pose_.Bind(s.clip);
        }
        if (!HeadBone.empty()) pose_.BindRest({HeadBone, PropertyKind::Rotation, {}, {}});
        bound_ = true;
    }
    // Repeated each frame so that a change of ApplyRootMotion takes effect without binding again.
    pose_.SetRootMotion(ApplyRootMotion);
    if (!Start()) return;
    const float dt = deltaTime * Speed;
    // All layers advance before anything is posed, so behaviours and triggers of upper layers have
    // done their work by the time WritePose reads the states.
    for (int l = 0; l < LayerCount(); ++l) {
        if (!StepLayer(l, dt)) return;  // a behaviour swapped the controller: it poses next frame
    }
    WritePose();
    if (ApplyRootMotion) TakeRootMotion();
    ApplyHeadLook();
}

// Advances the clocks, then either carries on the running blend or looks for a new transition, and
// last calls OnStateUpdate. While a blend runs, no transition is tested, so defined transitions do
// not interrupt each other.
bool Animator::StepLayer(int layer, float dt) {
    LayerState& ls = layers_[std::size_t(layer)];
    ls.previousTime = ls.time;
    ls.time += double(dt) * StateSpeed(layer, ls.current);
    if (ls.next >= 0) {
        ls.nextPreviousTime = ls.nextTime;
        ls.nextTime += double(dt) * StateSpeed(layer, ls.next);
        // The blend clock takes the size of the step, so blends also finish when Speed is
        // negative. State speeds do not affect it.
        ls.elapsed += std::abs(dt);
        if (ls.elapsed >= ls.duration - kBlendTolerance && !FinishTransition(layer)) return false;
    } else if (!TryTransitions(layer)) {
        return false;
    }
    const LayerState& now = layers_[std::size_t(layer)];
    // Copied before the first call, since a behaviour may start or finish a transition in it and
    // so change these fields.
    const int next = now.next;
    const double nextTime = now.nextTime;
    if (!Notify(layer, now.current, now.time, &StateBehaviour::OnStateUpdate)) return false;
    return next < 0 || Notify(layer, next, nextTime, &StateBehaviour::OnStateUpdate);
}

// The exit time and all conditions must hold together; a transition with neither holds at once.
bool Animator::Holds(const StateTransition& t, int layer) const {
    const LayerState& ls = layers_[std::size_t(layer)];
    if (t.hasExitTime) {
        float n = float(ls.time / StateLength(layer, ls.current));
        const ClipRef& clip = controller_->layers[std::size_t(layer)].states[std::size_t(ls.current)].clip;
        // A looping state reaches an exit time below 1 in every loop.
        bool looping = clip && clip->loop && t.exitTime < 1;
        // With exit time 0.5, a looping state at 1.25 lengths compares 0.25 and waits, while one
        // that does not loop compares 1.25 and passes.
        if ((looping ? n - std::floor(n) : n) < t.exitTime) return false;
    }
    for (const TransitionCondition& c : t.conditions) {
        float v = values_[std::size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

/// False only when a behaviour changed the controller; no transition firing is no failure.
bool Animator::TryTransitions(int layer) {
    const AnimatorLayerDef& def = controller_->layers[std::size_t(layer)];
    const LayerState& ls = layers_[std::size_t(layer)];
    const StateTransition* chosen = nullptr;
    // Transitions from any state come before the current state's own, and within each list the
    // first that holds wins, so their order in the definition is their priority.
    for (const StateTransition& t : def.anyState) {
        // Without canTransitionToSelf, a condition that stays true would not restart the state it
        // has already led to.
        if ((t.to != ls.current || t.canTransitionToSelf) && Holds(t, layer)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const StateTransition& t : def.states[std::size_t(ls.current)].transitions) {
            if (Holds(t, layer)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return true;
    // A trigger is used up by the transition that fires on it.
    for (const TransitionCondition& c : chosen->conditions) {
        if (controller_->parameters[std::size_t(c.parameter)].type == ParameterType::Trigger)
            values_[std::size_t(c.parameter)] = 0;
    }
    // The offset is a fraction of the target's length: 0.25 of a state of length 2 starts it at
    // 0.5 seconds. Triggers are cleared by now, so one set again by an OnStateEnter behaviour is
    // kept.
    return BeginTransition(layer, chosen->to, chosen->duration,
                           double(chosen->offset) * StateLength(layer, chosen->to));
}

// The target is entered when the blend starts, while the old state exits only when it ends, so
// both count as active in between. A duration of 0 does both within this call.
bool Animator::BeginTransition(int layer, int to, float seconds, double startTime) {
    LayerState& ls = layers_[std::size_t(layer)];
    ls.next = to;
    ls.nextTime = ls.nextPreviousTime = startTime;
    ls.elapsed = 0;
    ls.duration = seconds;
    if (!Notify(layer, to, startTime, &StateBehaviour::OnStateEnter)) return false;
    return seconds > 0 || FinishTransition(layer);
}

bool Animator::FinishTransition(int layer) {
    LayerState& ls = layers_[std::size_t(layer)];
    int from = ls.current;
    double fromTime = ls.time;
    // The target's clocks move over with it, previous time included, so its motion and root motion
    // carry on without a jump. The switch comes before the exit call, so behaviours already see
    // the new current state.
    ls.current = ls.next;
    ls.time = ls.nextTime;
    ls.previousTime = ls.nextPreviousTime;
    ls.next = -1;
    return Notify(layer, from, fromTime, &StateBehaviour::OnStateExit);
}

void Animator::WritePose() {
    pose_.BeginPose();
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerState& ls = layers_[std::size_t(l)];
        const auto& states = controller_->layers[std::size_t(l)].states;
        // The share of the next state: 0.1 seconds into a blend of 0.4 gives 0.25, leaving 0.75
        // for the current one.
        float blend =
            ls.next >= 0 && ls.duration > 0 ? std::clamp(ls.elapsed / ls.duration, 0.0f, 1.0f) : 0.0f;
        pose_.BeginLayer();
        // A state without a clip adds nothing to the layer, but its share is not handed to the
        // other state.
        if (const ClipRef& clip = states[std::size_t(ls.current)].clip)
            pose_.Add(*clip, clip->LocalTime(ls.time), 1 - blend);
        if (ls.next >= 0) {
            if (const ClipRef& clip = states[std::size_t(ls.next)].clip)
                pose_.Add(*clip, clip->LocalTime(ls.nextTime), blend);
        }
        pose_.EndLayer(ls.weight);
    }
    pose_.Apply();
}

// Weighs the motion of the playing states over this step by the same blend as the pose, turns it
// into world space and hands it to a receiver or applies it.
void Animator::TakeRootMotion() {
    // The base layer carries the body; upper layers pose limbs over it.
    const LayerState& ls = layers_[0];
    const auto& states = controller_->layers[0].states;
    float blend = ls.next >= 0 && ls.duration > 0 ? std::clamp(ls.elapsed / ls.duration, 0.0f, 1.0f) : 0.0f;
    RootDelta total;
    auto add = [&](int state, double from, double to, float weight) {
        const ClipRef& clip = states[std::size_t(state)].clip;
        if (!clip || weight <= 0) return;
        RootDelta d = PoseBinding::RootMotion(*clip, from, to);
        total.position += d.position * weight;
        // A rotation is weighted by going only part of the way from no rotation: 40 degrees at
        // weight 0.25 adds 10.
        total.rotation = glm::normalize(Slerp(IdentityQuat(), d.rotation, weight) * total.rotation);
    };
    // Each state covers its own span from previous to present time, which is why StepLayer must
    // run first.
    add(ls.current, ls.previousTime, ls.time, 1 - blend);
    if (ls.next >= 0) add(ls.next, ls.nextPreviousTime, ls.nextTime, blend);
    const Quat facing = GetTransform().Rotation();
    deltaPosition_ = Rotate(facing, total.position);
    // Turns the local rotation into a world one. Multiplied from the left onto the facing, it
    // gives facing * total.rotation, the same as turning locally.
    deltaRotation_ = glm::normalize(facing * total.rotation * glm::inverse(facing));
    for (std::size_t i = 0; i < Object().ComponentCount(); ++i) {
        if (auto* receiver = dynamic_cast<RootMotionReceiver*>(&Object().ComponentAt(i))) {
            Guarded(&Object().ComponentAt(i), "root motion", [&] { receiver->OnAnimatorMove(*this); });
            // Only the first receiver in component order is told, and the built-in motion is then
            // left to it.
            return;
        }
    }
    ApplyBuiltinRootMotion();
}

// Turns the head on top of the pose just written, so it must run after WritePose and after the
// object has moved.
void Animator::ApplyHeadLook() {
    const float weight = lookWeight_ * lookHead_;
    if (weight <= 0 || HeadBone.empty()) return;
    SceneObject* head = Object().FindChild(HeadBone);
    if (!head) return;
    Transform& t = head->GetTransform();
    Vec3 toTarget = lookAt_ - t.Position();
    // A target at the bone itself gives no direction to look in.
    if (glm::dot(toTarget, toTarget) < kVectorEqualSq) return;
    const Quat from = t.Rotation();
    // Passing the head's present up direction keeps its tilt as the reference instead of the
    // world's.
    const Quat goal = LookRotation(toTarget, Rotate(from, axis::kUp));
    const float angle = QuatAngle(from, goal);
    const float limit = kFullLookAngle * (1 - lookClamp_);
    // A clamp weight of 1 gives a limit of 0 and so no turn; an angle of 0 would be divided by
    // below.
    if (angle <= 0 || limit <= 0) return;
    // The limit cuts the turn before the weight scales it. With clamp weight 0.5 the limit is 90
    // degrees, so a target 120 degrees away is followed for 0.75 of the way, and a weight of 0.5
    // then turns the head by 45.
    const Quat reach = Slerp(from, goal, std::min(1.0f, limit / angle));
    t.SetRotation(Slerp(from, reach, weight));
}

}  // namespace sl

/*
 * Turns contacts on one box into flips of the owning switch. Without LeaveRestore an accepted
 * entry calls Switching; with it, the first accepted stay contact switches on, later ones raise
 * the switch's stay counter, and leaving switches off, whether reported by physics or by
 * Switch::OnStep. collider_ is the contact being served, while the switch's Controller names the
 * box that may turn it off: if walker B steps on after A, B takes over and A's leaving changes
 * nothing.
 */
#include "core/game_manager.h"
#include "level/switch.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kProxyLayer = "ChrProxy";

bool OnProxyLayer(const Collider& collider) {
    return collider.Object().Layer() == Engine::Current().Layers().Index(kProxyLayer);
}

void Fire(const std::vector<Ref<SceneObject>>& triggers) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    for (const Ref<SceneObject>& trigger : triggers) game->StartTrigger(trigger);
}
}  // namespace

void SwitchController::Describe(TypeInfo<SwitchController>& type) {
    type.Field("Handle", &SwitchController::HandleObject)
        .Field("Angle", &SwitchController::Angle)
        .Field("OpenFlag", &SwitchController::OpenFlag)
        .Field("OnInitial", &SwitchController::OnInitial)
        .Field("AutoRestore", &SwitchController::AutoRestore)
        .Field("LeaveRestore", &SwitchController::LeaveRestore)
        .Field("AutoRestoreDelay", &SwitchController::AutoRestoreDelay)
        .Field("triggersWhenSwitchOn", &SwitchController::triggersWhenSwitchOn)
        .Field("triggersWhenSwitchOff", &SwitchController::triggersWhenSwitchOff)
        .Field("triggersWhenPlayerEnter", &SwitchController::triggersWhenPlayerEnter)
        .Field("TriggerTargetObject", &SwitchController::TriggerTargetObject)
        .Property("Switch", &SwitchController::GetSwitch, &SwitchController::SetSwitch)
        .Operation("Switching", &SwitchController::Switching);
}

// A walker tagged "Player" matches a box named "Player" whatever its own name; an untagged walker
// called "Crab" matches only a box named "Crab". With TriggerTargetObject set, only object
// identity counts, not layer or name.
bool SwitchController::Accepts(const Collider& collider) const {
    const SceneObject& object = collider.Object();
    if (TriggerTargetObject) return &object == TriggerTargetObject.Get();
    const SceneObject* parent = object.Parent();
    if (!parent || !OnProxyLayer(collider)) return false;
    // Each box is named after its walker, the player's simply "Player".
    const std::string& expected = parent->CompareTag(kPlayerTag) ? std::string(kPlayerTag) : parent->Name();
    return Object().Name() == expected;
}

void SwitchController::Switching() {
    sl::Switch* owner = switch_.Get();
    if (!owner) return;
    owner->SetIsOn(!owner->IsOn());
    const bool on = owner->IsOn();
    // Handle and flag follow the state, so a second walker or a re-enable cannot invert them.
    if (Angle != Vec3(0.0f)) angle_ = on ? Angle : -Angle;
    owner->ShowState();
    Fire(on ? triggersWhenSwitchOn : triggersWhenSwitchOff);
    if (!on) return;
    if (collider_ && !collider_->Object().ActiveInHierarchy()) collider_ = {};
    // Only switching on starts the spring-back. The delayed call flips again, to off, and returns
    // above, so one entry gives one on and one off.
    if (AutoRestore) {
        if (GameManager* game = GameManager::Instance())
            game->Start(SpringBack(Ref<SwitchController>(this), AutoRestoreDelay));
    }
}

Routine SwitchController::SpringBack(Ref<SwitchController> self, float delay) {
    co_await Seconds(delay);
    // The controller may be gone once the delay has passed, so the reference is tested after the
    // wait.
    if (self) self->Switching();
}

void SwitchController::FirePlayerEnter(const Collider& collider) const {
    if (triggersWhenPlayerEnter.empty() || Object().Name() != kPlayerTag) return;
    if (!OnProxyLayer(collider)) return;
    const QuilloController* walker = collider.Object().GetComponentInParent<QuilloController>();
    if (walker && walker->Object().CompareTag(kPlayerTag)) Fire(triggersWhenPlayerEnter);
}

void SwitchController::OnTriggerEnter(Collider& other) {
    FirePlayerEnter(other);
    const sl::Switch* owner = switch_.Get();
    // collider_ keeps one walker from flipping twice until it leaves or goes inactive. While
    // AutoRestore holds the switch on, entries are dropped, as a flip to off now would let the
    // pending spring-back turn it on again.
    if (!owner || LeaveRestore || collider_.Get() == &other || (AutoRestore && owner->IsOn())) return;
    if (!Accepts(other)) return;
    collider_ = &other;
    Switching();
}

void SwitchController::OnTriggerStay(Collider& other) {
    sl::Switch* owner = switch_.Get();
    if (!LeaveRestore || !owner) return;
    // Contacts are counted only while on; after another controller has switched off, the same
    // collider goes on below and can switch on again.
    if (owner->IsOn() && collider_.Get() == &other) {
        owner->IncrementStayCounter();
        return;
    }
    if (!Accepts(other)) return;
    collider_ = &other;
    owner->SetController(this);
    owner->ResetStayCounter();
    if (!owner->IsOn()) Switching();
}

void SwitchController::OnTriggerExit(Collider& other) {
    TriggerExit(&other);
}

void SwitchController::TriggerExit(Collider* collider) {
    if (!collider) collider = collider_.Get();
    if (!collider) return;
    // Cleared before the mode checks, so that without LeaveRestore the walker is forgotten too and
    // its next entry counts.
    collider_ = {};
    sl::Switch* owner = switch_.Get();
    if (!LeaveRestore || !owner || !owner->IsOn() || owner->Controller().Get() != this) return;
    if (!Accepts(*collider)) return;
    owner->SetController({});
    Switching();
    owner->ResetStayCounter();
}

void SwitchController::OnStep() {
    if (collider_ && !collider_->Object().ActiveInHierarchy()) collider_ = {};
}

}  // namespace sl

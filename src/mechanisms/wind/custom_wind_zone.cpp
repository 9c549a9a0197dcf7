/*
 * Keeps track of what stands in the wind and pushes it. Trigger contacts are offered first to the
 * balloon path and then to the character path; a balloon is pushed right in its stay contact,
 * while a character is only recorded in chr_ and pushed by updateInternal(). That update runs from
 * either the frame step or the physics step, as physicalUpdate chooses. Each stay contact raises a
 * counter, and WatchLostContact() ends the occupancy when the counter stands still for too long.
 * Hold() and Release() change the wind count on the character's controller and must stay paired.
 */
#include "mechanisms/wind/custom_wind_zone.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "level/walker_contact.h"
#include "mechanisms/balloon/balloon.h"
#include "perspective/projection_view.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kFloatingTag = "FloatingObject";
constexpr Vec3 kUp{0, 1, 0};
}  // namespace

// Defined here because the header only forward-declares Particle, and destroying the particle
// vector needs the complete type.
CustomWindZone::CustomWindZone() = default;
CustomWindZone::~CustomWindZone() = default;

QuilloController* CustomWindZone::HeldCharacter() const {
    return chr_.Get();
}

void CustomWindZone::Describe(TypeInfo<CustomWindZone>& type) {
    WindSettings::DescribeInto(type);
    type.Operation("ResetStayCounter", &CustomWindZone::ResetStayCounter);
}

void CustomWindZone::OnWake() {
    renderer_ = Object().GetComponentInParent<Renderer>();
}

// The balloon force starts from zero again, so a zone switched back on builds up its push anew.
void CustomWindZone::OnEnable() {
    force_ = 0;
}

void CustomWindZone::OnDisable() {
    // A zone switched off (a fan gone from view) gets no exit: let its character go now, or the
    // character would count as in wind for good and take no more automatic checkpoints.
    Release();
    colliderFloating_ = nullptr;
    ResetStayCounter();
}

void CustomWindZone::OnStart() {
    collider_ = GetComponent<BoxCollider>();
    colliderFloating_ = nullptr;
    ResetStayCounter();
}

// The reference of -1 differs from any real count, and a count of 0 marks that no stay contact has
// come yet. Together they keep WatchLostContact() idle until the first stay.
void CustomWindZone::ResetStayCounter() {
    triggerStayCounter_ = 0;
    triggerStayCounterReference_ = -1;
    triggerStayFrameCounter_ = 0;
}

void CustomWindZone::OnStep() {
    if (!physicalUpdate) updateInternal();
}

void CustomWindZone::OnFixedStep() {
    // Noted in both modes, since the frame update needs to know whether physics ran since it last
    // looked.
    fixedStepRan_ = true;
    if (physicalUpdate) updateInternal();
}

void CustomWindZone::updateInternal() {
    PushCharacter();
    WatchLostContact();
    UpdateParticles();
}

// For a forceDir of unit length, 0.9 allows a tilt of about 26 degrees from vertical.
bool CustomWindZone::BlowsUp() const {
    return glm::dot(forceDir, kUp) > kUpwardWind;
}

void CustomWindZone::PushCharacter() {
    QuilloController* chr = chr_.Get();
    if (!inflenceCharacter || !chr || chr->LadderColliding()) return;
    // Forces given while the controller does not move (paused, a camera turn, held still) would
    // pile up and all land on its next step.
    if (!chr->Enabled() || !chr->StepsThisFrame()) return;
    const float f = CharacterForce(*chr);
    // The push is split along the controller's own axes. A wind exactly along its right vector
    // gives all of f to the horizontal force and nothing to the other two.
    chr->AddHorizontalForce(f * glm::dot(forceDir, chr->GetRightVector()), true);
    chr->AddVerticalForce(f * glm::dot(forceDir, chr->GetUpVector()), true);
    chr->AddBiHorizontalForce(f * glm::dot(forceDir, chr->GetFwdVector()), true);
}

// In an updraft the push fades linearly from full at the zone's floor to nothing at its top. For a
// zone from 0 to 4 with the feet at 1, the factor is 1 - 1/4 = 0.75. The clamp keeps the factor
// within 0 to 1 when the feet are outside the zone.
float CustomWindZone::CharacterForce(const QuilloController& chr) {
    float f = CalcPerspectiveForce(forceStep);
    const BoxCollider* box = collider_.Get();
    const BoxCollider* proxy = chr.ColliderProxy();
    if (!useProcedure || !BlowsUp() || !box || !proxy) return f;
    const Bounds zone = box->Bounds();
    const float a = zone.Min().y;
    const float b = zone.Max().y;
    // A zone of no height has no gradient to follow.
    if (b <= a) return f;
    const float y = std::clamp(proxy->Bounds().Min().y, a, b);
    return f * (1.0f - (y - a) / (b - a));
}

void CustomWindZone::WatchLostContact() {
    // Stay contacts come only with physics steps: a frame without one (a pause, a high frame
    // rate) says nothing about the occupant.
    const bool stepped = fixedStepRan_ || physicalUpdate;
    fixedStepRan_ = false;
    if (!stepped) return;
    // An unchanged counter means no stay contact since the last check. With stayFrameCounter at 3,
    // three such checks are tolerated and the fourth ends the contact; any new stay starts the
    // tolerance over.
    if (triggerStayCounter_ == triggerStayCounterReference_) {
        if (triggerStayFrameCounter_ < stayFrameCounter) {
            ++triggerStayFrameCounter_;
        } else {
            triggerExit(nullptr);
        }
    } else if (triggerStayCounter_ != 0) {
        triggerStayCounterReference_ = triggerStayCounter_;
        triggerStayFrameCounter_ = 0;
    }
}

// Looks the player up on first use and again whenever the reference has become empty.
SceneObject* CustomWindZone::GetPlayer() {
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    return player_.Get();
}

float CustomWindZone::CalcPerspectiveForce(float f) {
    if (!usePerspective) return f;
    SceneObject* player = GetPlayer();
    SceneObject* goal = ProjectionView::GoalPose();
    Renderer* renderer = renderer_.Get();
    if (!player || !goal || !renderer) return f;
    const Vec3 o = goal->GetTransform().Position();
    const Vec3 v = goal->GetTransform().Forward();
    const float dP = ViewDepth(player->GetTransform().Position(), o, v);
    const Bounds bounds = renderer->Bounds();
    const float d0 = ViewDepth(bounds.Min(), o, v);
    const float d1 = ViewDepth(bounds.Max(), o, v);
    // A player whose depth lies strictly between those of the two bounds corners feels the plain
    // force; the depth scaling applies only in front of or behind that span.
    if (std::min(d0, d1) < dP && dP < std::max(d0, d1)) return f;
    const float dZ = ViewDepth(GetTransform().Position(), o, v);
    // Depth is compared with the zone's own position here, not with its bounds. With a step of
    // 0.5, f of 3, the player at depth 6 and the zone at 10, the result is 0.5 * -4 + 3 = 1. The
    // lower limit of 0 stops a large difference from turning the wind around.
    return std::max(0.0f, perspectiveDepthStep * (dP - dZ) + f);
}

bool CustomWindZone::LooksAcross(Vec3 axis) const {
    if (applyWhenAlignCamDir) return true;
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    // For unit vectors, 0.1 lets the view stray about 5.7 degrees from a right angle to the axis.
    // The absolute value makes looking from either side equal.
    return std::abs(glm::dot(camera->GetTransform().Forward(), axis)) <= kAcrossView;
}

bool CustomWindZone::IsFloatingPart(const Collider& other) const {
    const SceneObject& object = other.Object();
    // The name must match the zone's object as well as the tag, so a balloon with several wind
    // parts answers each zone through its own part.
    return object.CompareTag(kFloatingTag) && object.Name() == Object().Name();
}

Balloon* CustomWindZone::FloatingBalloon(const Collider& other) const {
    Balloon* balloon = other.Object().GetComponentInParent<Balloon>();
    if (!balloon || !LooksAcross(forceDir)) return nullptr;
    return balloon;
}

bool CustomWindZone::FloatingContact(Collider& other, Contact contact) {
    if (!inflenceFloatingObject || !IsFloatingPart(other)) return false;
    Balloon* balloon = FloatingBalloon(other);
    // Still reported as handled: a balloon part that fails the camera test must not be tried as a
    // character afterwards.
    if (!balloon) return true;
    if (contact == Contact::Enter) {
        colliderFloating_ = &other;
        force_ = 0;
        ResetStayCounter();
        return true;
    }
    balloon->horizontalDir = forceDir;
    // The force builds up by one step per stay contact. With a step of 2 and limits of 0 and 5 it
    // runs 2, 4, 5, 5; Enter sets it back to 0.
    force_ = std::clamp(force_ + forceStep, forceMinMax.x, forceMinMax.y);
    balloon->AddHorizontalForce(CalcPerspectiveForce(force_));
    colliderFloating_ = &other;
    ++triggerStayCounter_;
    return true;
}

QuilloController* CustomWindZone::CharacterOf(const Collider& other) const {
    if (!OnWalkerProxyLayer(other)) return nullptr;
    const SceneObject* parent = other.Object().Parent();
    if (!parent) return nullptr;
    // A proxy carries its walker's name, so a fan's zone on a walker's proxy acts on that walker.
    const std::string_view expected = parent->CompareTag(kPlayerTag) ? kPlayerTag : parent->Name();
    // For the player the zone's object has to be named "Player", whatever the player object itself
    // is called; other walkers are matched by their own name.
    if (Object().Name() != expected) return nullptr;
    QuilloController* controller = WalkerController(other);
    // Characters are tested against the zone object's forward axis, while balloons are tested
    // against forceDir.
    if (!controller || !LooksAcross(GetTransform().Forward())) return nullptr;
    return controller;
}

// Only an updraft asks for footing. The player needs the bottom centre point inside the zone;
// other characters need just an overlap with a thin box over their footprint, which reaches from
// the feet to 0.2 above them.
bool CustomWindZone::HasFooting(const Collider& other, const QuilloController& controller) const {
    if (!BlowsUp()) return true;
    const BoxCollider* box = collider_.Get();
    if (!box) return false;
    const Bounds zone = box->Bounds();
    const Bounds feet = other.Bounds();
    const Vec3 bottom(feet.Center().x, feet.Min().y, feet.Center().z);
    if (controller.IsPlayer()) return zone.Contains(bottom);
    const Vec3 half(feet.Extents().x, kFootingHalfHeight, feet.Extents().z);
    return zone.Intersects(Bounds(bottom + Vec3(0, kFootingHalfHeight, 0), half * 2.0f));
}

void CustomWindZone::CharacterContact(Collider& other, Contact contact) {
    QuilloController* controller = CharacterOf(other);
    if (!controller) return;
    // CharacterOf() returns a controller only when the collider's object has a parent, so the
    // parent needs no test here.
    const bool player = other.Object().Parent()->CompareTag(kPlayerTag);
    if (player ? controller->LadderColliding() != nullptr : !controller->Visible()) return;
    if (!HasFooting(other, *controller)) {
        // A held character that rises or steps out of an updraft is let go during a stay contact,
        // without waiting for an exit.
        if (contact == Contact::Stay && chr_.Get() == controller) {
            if (colliderFloating_.Get() == &other) colliderFloating_ = nullptr;
            Release();
        }
        return;
    }
    // The first character accepted keeps the zone until it is released; a later one does not
    // replace it.
    if (!chr_) Hold(*controller, other);
    if (contact == Contact::Enter) {
        ResetStayCounter();
    } else {
        ++triggerStayCounter_;
    }
}

void CustomWindZone::Hold(QuilloController& controller, Collider& collider) {
    // A count, not a flag, because zones can overlap and each one adds its own hold.
    controller.SetWindZoneRefCount(controller.WindZoneRefCount() + 1);
    controller.WindZone = this;
    chr_ = &controller;
    colliderFloating_ = &collider;
}

void CustomWindZone::Release() {
    QuilloController* chr = chr_.Get();
    // Cleared before the test, so the zone is free again even when the character no longer exists
    // and has no count to lower.
    chr_ = nullptr;
    if (!chr) return;
    chr->SetWindZoneRefCount(chr->WindZoneRefCount() - 1);
    chr->WindZone = nullptr;
}

void CustomWindZone::OnTriggerEnter(Collider& other) {
    // Contacts reach a switched-off component too; it let everything go when switched off.
    if (!IsActiveAndEnabled()) return;
    if (FloatingContact(other, Contact::Enter)) return;
    if (inflenceCharacter) {
        CharacterContact(other, Contact::Enter);
    } else {
        ResetStayCounter();
    }
}

void CustomWindZone::OnTriggerStay(Collider& other) {
    if (!IsActiveAndEnabled()) return;
    if (FloatingContact(other, Contact::Stay)) return;
    if (inflenceCharacter) CharacterContact(other, Contact::Stay);
}

void CustomWindZone::OnTriggerExit(Collider& other) {
    if (!IsActiveAndEnabled()) return;
    triggerExit(&other);
}

void CustomWindZone::triggerExit(Collider* collider) {
    Collider* contact = collider ? collider : colliderFloating_.Get();
    if (!inflenceFloatingObject && !inflenceCharacter) return;
    if (!contact) {
        // The occupant's collider was destroyed: no test can be asked of it, but its character
        // must not count as in wind for good.
        if (!collider && chr_) {
            Release();
            ResetStayCounter();
        }
        return;
    }
    // When a test below refuses the contact, the stay counters are left alone. If the call came
    // from WatchLostContact(), it therefore tries again on its next check.
    if (inflenceFloatingObject && IsFloatingPart(*contact)) {
        // The balloon keeps the force it was last given.
        if (!FloatingBalloon(*contact)) return;
    } else if (!inflenceCharacter) {
        ResetStayCounter();
        return;
    } else {
        // Leaving asks the layer, name and camera tests again, not the ladder, view or footing.
        QuilloController* controller = CharacterOf(*contact);
        if (!controller) return;
        // Someone other than the held character left, so the hold stays and only the watch starts
        // afresh.
        if (chr_.Get() != controller) {
            ResetStayCounter();
            return;
        }
        Release();
    }
    // Forgotten only if it is the contact that ended; the reference may already point to another
    // collider.
    if (colliderFloating_.Get() == contact) colliderFloating_ = nullptr;
    ResetStayCounter();
}

// The buffer grows when the system's limit is raised and never shrinks, so most updates allocate
// nothing.
void CustomWindZone::InitializeIfNeeded() {
    ParticleSystem* system = particleInflence.Get();
    if (system && int(particles_.size()) < system->maxParticles)
        particles_.resize(std::size_t(std::max(0, system->maxParticles)));
}

void CustomWindZone::UpdateParticles() {
    ParticleSystem* system = particleInflence.Get();
    BoxCollider* box = collider_.Get();
    if (!system || !box) return;
    InitializeIfNeeded();
    const int count = system->GetParticles(std::span<Particle>(particles_));
    const Bounds world = box->Bounds();
    Bounds inside = world;
    Vec3 d = forceDir;
    if (system->simulationSpace == ParticleSimulationSpace::Local) {
        const Transform& tm = system->GetTransform();
        // Particles simulated in local space have local positions, so the box and the wind
        // direction are brought into that space. A rotation can make components of the size
        // negative, for example a half turn about y, hence the absolute value.
        inside = Bounds(tm.InverseTransformPoint(world.Center()),
                        glm::abs(tm.InverseTransformVector(world.Size())));
        d = tm.InverseTransformDirection(forceDir);
    }
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[std::size_t(i)];
        // The push adds up over the updates a particle spends inside. `force` is the setting for
        // particles, separate from the balloon's running `force_`.
        if (inside.Contains(p.position)) p.velocity += d * force;
    }
    // The loop changed copies in particles_; the system takes them over only through this call.
    system->SetParticles(std::span<const Particle>(particles_.data(), std::size_t(count)));
}

}  // namespace sl

/*
 * Places the mirror and lines up a reflected copy of the collider world with it. Placing starts a
 * routine that, a frame later, mounts the mirror on an object or casts from the player along the
 * camera's view, then has SetupMirrorWorld reflect the collider root across the mirror plane. The
 * current mirror and the five events are shared run-wide, so listeners need no particular mirror.
 * Enabling a mirror makes it the current one; disabling it marks it unplaced and switches the
 * reflected colliders off.
 */
#include "mechanisms/mirror/mirror.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/qv_debug.h"
#include "perspective/pseudo_perspective.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_emitter.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/planar_reflection.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
RunWide<Ref<Mirror>> sInstance;
RunWide<Event<>> sBeforeFlip;
RunWide<Event<>> sFlipped;
RunWide<Event<Vec3>> sPlacingAxisAligned;
RunWide<Event<>> sPlacingNoneAxisAligned;
RunWide<Event<>> sPlaced;

constexpr Color kCastColor{1, 0, 0, 1};
/// How far the box cast reaches along the view, against its width and height.
constexpr float kBoxCastDepthShare = 0.01f;
/// Looking back along a mount's facing turns the reflection camera round.
constexpr Vec3 kTurnedRound{0, 180, 0};

// Gives exact 0, 1 and -1 for near values, which the exact comparisons in SetupMirrorWorld depend
// on. Other components pass unchanged, and the vector is not normalized again.
float Snap(float c) {
    if (c > -Mirror::kSnapZero && c < Mirror::kSnapZero) return 0;
    if (c > Mirror::kSnapOne) return 1;
    if (c < -Mirror::kSnapOne) return -1;
    return c;
}

SceneObject* Child(const SceneObject& parent, std::string_view name) {
    return parent.FindChild(name);
}
}  // namespace

Mirror* Mirror::Instance() {
    return sInstance->Get();
}

// Disabling a mirror does not clear the instance, so a parked mirror is still returned by Instance
// but not from here.
Mirror* Mirror::Active() {
    Mirror* mirror = Instance();
    return mirror && mirror->IsActiveAndEnabled() ? mirror : nullptr;
}

Event<>& Mirror::onMirrorBeforeFlip() {
    return *sBeforeFlip;
}
Event<>& Mirror::onMirrorFlipped() {
    return *sFlipped;
}
Event<Vec3>& Mirror::onMirrorPlacingAxisAligned() {
    return *sPlacingAxisAligned;
}
Event<>& Mirror::onMirrorPlacingNoneAxisAligned() {
    return *sPlacingNoneAxisAligned;
}
Event<>& Mirror::onMirrorPlaced() {
    return *sPlaced;
}

void Mirror::Describe(TypeInfo<Mirror>& type) {
    type.Field("PlaceSfx", &Mirror::PlaceSfx)
        .Field("PassSfx", &Mirror::PassSfx)
        .Field("FlipSfx", &Mirror::FlipSfx)
        .Field("RaycastMask", &Mirror::RaycastMask)
        .Field("RayStartOffset", &Mirror::RayStartOffset)
        .Field("RayLength", &Mirror::RayLength)
        .Field("UseBoxCast", &Mirror::UseBoxCast)
        .Field("Mode", &Mirror::Mode)
        .Field("Orientation", &Mirror::Orientation)
        .Field("FixedPosition", &Mirror::FixedPosition)
        .Field("TranslateRange", &Mirror::TranslateRange)
        .Field("TranslateSpeed", &Mirror::TranslateSpeed)
        .Field("ModelsRootGo", &Mirror::ModelsRootGo)
        .Field("CollidersMirroredRootGo", &Mirror::CollidersMirroredRootGo)
        .Field("ColliderMirror", &Mirror::ColliderMirror)
        .Property("JustPlaced", &Mirror::JustPlaced, &Mirror::SetJustPlaced)
        .Property("JustFlipped", &Mirror::JustFlipped, &Mirror::SetJustFlipped)
        .Operation("Placing", &Mirror::Placing)
        .Operation("SwitchMode", &Mirror::SwitchMode)
        .Operation("ResetMirrorCamVectors", &Mirror::ResetMirrorCamVectors)
        .Operation("ResetNextModelsSwitchTarget", &Mirror::ResetNextModelsSwitchTarget)
        .Operation("SetupMirrorWorld", &Mirror::SetupMirrorWorld)
        .Operation("Flip", &Mirror::Flip);
}

// Points from the mirror to its facing target. A target 2 units along z gives (0, 0, 2) / 2 = (0,
// 0, 1), provided 2 is above kMinFacingDistance; otherwise the mirror's own forward is used.
Vec3 Mirror::Normal() const {
    const Transform& tm = GetTransform();
    SceneObject* facing = facingTarget_.Get();
    if (!facing) return tm.Forward();
    // A target on the mirror itself (or flattened onto it by a zero scale) gives no direction.
    const Vec3 offset = facing->GetTransform().Position() - tm.Position();
    const float length = glm::length(offset);
    return length > kMinFacingDistance ? offset / length : tm.Forward();
}

Plane Mirror::MirrorPlane() const {
    return Plane(Normal(), GetTransform().Position());
}

void Mirror::SetJustPlaced(bool placed) {
    justPlaced_ = placed;
    // Raising the flag puts back what the pseudo perspective had mirrored; lowering it does not.
    if (placed) PseudoPerspective::RestoreAllMirrored();
}

void Mirror::SetJustFlipped(bool flipped) {
    justFlipped_ = flipped;
    if (flipped) PseudoPerspective::RestoreAllMirrored();
}

// The placed state lives in the object's name: PlacingRoutine sets it and OnDisable takes it back,
// so renaming the object elsewhere changes the answer.
bool Mirror::IsPlaced() const {
    return Object().Name() == kPlacedName;
}

Transform* Mirror::MirrorCam() const {
    SceneObject* cam = mirrorCam_.Get();
    return cam ? &cam->GetTransform() : nullptr;
}

Camera* Mirror::MirrorCamCulling() const {
    return mirrorCamCulling_.Get();
}

void Mirror::CalculateReflectionMatrix(Mat4& matrix, Vec4 plane) {
    matrix = PlanarReflectionMatrix(plane);
}

// Lifecycle.

void Mirror::OnWake() {
    audio_ = GetComponent<AudioSource>();
    // The base that ScaleCullingCamera divides by, taken before any mount changes the scale.
    scaleOrg_ = GetTransform().LossyScale().x;
    facingTarget_ = Child(Object(), "FacingTarget");
    mirrorFlip_ = Child(Object(), "MirrorFlip");
    mirrorCam_ = Child(Object(), "MirrorCamera");
    if (SceneObject* cam = mirrorCam_.Get()) {
        if (SceneObject* culling = Child(*cam, "MirrorCameraCulling"))
            mirrorCamCulling_ = culling->GetComponent<Camera>();
    }
    if (Camera* culling = mirrorCamCulling_.Get()) {
        // An orthographic camera is later resized and a perspective one moved along z, so just the
        // value that will be scaled is kept.
        if (culling->Orthographic()) {
            mirrorCamCullingSizeOrg_ = culling->OrthographicSize();
        } else {
            mirrorCamCullingZOrg_ = culling->GetTransform().LocalPosition().z;
        }
    }
    if (SceneObject* surface = Child(Object(), "MirrorReflection")) {
        renderer_ = surface->GetComponent<Renderer>();
        if (auto* collider = surface->GetComponent<Collider>()) ColliderMirror = collider;
    }
}

void Mirror::OnStart() {
    Engine& engine = Engine::Current();
    // A root set in the level data is kept; the tag is searched for only when there is none.
    if (!ModelsRootGo) ModelsRootGo = engine.FindWithTag("Models");
    if (!CollidersMirroredRootGo) CollidersMirroredRootGo = engine.FindWithTag("CollidersMirrored");
    if (SceneObject* reflected = CollidersMirroredRootGo.Get())
        reflected->GetTransform().SetPosition(kParkedPosition);
    if (!FixedPosition) GetTransform().SetPosition(kParkedPosition);
}

void Mirror::OnEnable() {
    *sInstance = this;
    if (Camera* main = Camera::Main()) camPosPrevFrame_ = main->GetTransform().Position();
    if (SceneObject* reflected = CollidersMirroredRootGo.Get()) reflected->SetActive(true);
}

void Mirror::OnDisable() {
    // A level being torn down keeps its objects where they are.
    if (!Object().IsDestroyPending()) {
        if (!FixedPosition) {
            // Taken down with its mount: its own flag goes off first, or once detached it would be
            // a live root again in the middle of the deactivation.
            if (Object().ActiveSelf() && !Object().ActiveInHierarchy()) Object().SetActive(false);
            Park();
        }
        Object().SetName(std::string(kUnplacedName));
        if (SceneObject* reflected = CollidersMirroredRootGo.Get()) reflected->SetActive(false);
    }
    // Outside the teardown check on purpose: mirrored objects are restored even when the mirror's
    // own object is being destroyed.
    PseudoPerspective::RestoreAllMirrored();
}

void Mirror::OnDestroy() {
    // Another mirror may have become the instance by being enabled since, and must not be cleared
    // by this one.
    if (sInstance->Get() == this) *sInstance = nullptr;
}

void Mirror::Park() {
    Object().SetParent(nullptr);
    GetTransform().SetPosition(kParkedPosition);
}

void Mirror::SwitchMode(eMode mode) {
    if (!Enabled()) return;
    Mode = mode;
    if (mode == EMODE_None) GetTransform().SetPosition(kModeNonePosition);
}

void Mirror::PlaySfx(const AudioClip& clip) {
    AudioSource* audio = audio_.Get();
    if (audio && clip) audio->PlayOneShot(clip);
}

// Plays the placing sound and touches no camera. Both ways of placing call it once they are sure
// to move the mirror.
void Mirror::ResetMirrorCamVectors() {
    PlaySfx(PlaceSfx);
}

// Makes the player collide with the Default and MirrorPlacer layers and pass through
// MirroredCollider. A layer missing from the table is skipped.
void Mirror::ResetNextModelsSwitchTarget() {
    const LayerTable& layers = Engine::Current().Layers();
    const int player = layers.Index("Player");
    if (player < 0) return;
    for (auto [name, ignore] :
         {std::pair{"Default", false}, {"MirrorPlacer", false}, {"MirroredCollider", true}}) {
        if (int other = layers.Index(name); other >= 0) Physics::IgnoreLayerCollision(player, other, ignore);
    }
}

// Placement.

void Mirror::Placing(Ref<SceneObject> mount) {
    Object().SetActive(true);
    // Noted now because a frame later an empty reference could mean either that no mount was given
    // or that the mount has been destroyed, and the routine treats these differently.
    const bool withMount = bool(mount);
    GameManager* game = GameManager::Instance();
    if (game && game->Object().ActiveInHierarchy()) {
        game->Start(PlacingRoutine(Ref<Mirror>(this), mount, withMount));
    } else {
        Start(PlacingRoutine(Ref<Mirror>(this), mount, withMount));
    }
}

Routine Mirror::PlacingRoutine(Ref<Mirror> self, Ref<SceneObject> mount, bool withMount) {
    co_await NextFrame();
    // The routine may be running on the game manager and so can outlast the mirror; it works
    // through this reference instead of a bare pointer.
    Mirror* mirror = self.Get();
    if (!mirror) co_return;
    if (!mirror->FixedPosition) {
        if (withMount) {
            // A mount gone meanwhile leaves the mirror where it is.
            SceneObject* on = mount.Get();
            if (!on) co_return;
            mirror->MountOn(*on);
        } else if (!mirror->PlaceAlongView()) {
            co_return;
        }
    }
    // The name changes after this call, so listeners to onMirrorPlaced still see IsPlaced false on
    // a mirror that was not placed before.
    mirror->SetupMirrorWorld();
    mirror->Object().SetName(std::string(kPlacedName));
    if (mirror->TranslateRange != Vec2(0)) mirror->translationNow_ = 0;
}

void Mirror::MountOn(SceneObject& mount) {
    ResetMirrorCamVectors();
    Object().SetParent(&mount);
    Transform& tm = GetTransform();
    tm.SetLocalPositionAndRotation(Vec3(0), IdentityQuat());
    tm.SetLocalScale(Vec3(1));
    Transform* cam = MirrorCam();
    Camera* culling = mirrorCamCulling_.Get();
    if (cam) {
        cam->SetLocalEulerAngles(kTurnedRound);
        cam->SetLocalScale(Vec3(1));
        if (culling) culling->GetTransform().SetLocalEulerAngles(kTurnedRound);
    }
    // The mount's first child marks the side it faces; one behind it faces the other way.
    const Transform& mountTm = mount.GetTransform();
    if (cam && mount.ChildCount() > 0) {
        Vec3 facing = mount.Child(0).GetTransform().Position() - mountTm.Position();
        // Keeps the direction on the mount's forward side: with forward (0, 0, 1) and the child at
        // (0, 0, -1) from the mount, the dot is -1 and facing becomes (0, 0, 1). A facing target
        // at (0, 0, 0.5) then gives 0.5, so the camera is left unturned with its z scale negated.
        if (glm::dot(facing, mountTm.Forward()) < 0) facing = -facing;
        SceneObject* target = facingTarget_.Get();
        if (target && glm::dot(facing, target->GetTransform().Position() - tm.Position()) > 0) {
            cam->SetLocalEulerAngles(Vec3(0));
            cam->SetLocalScale(Vec3(1, 1, -1));
            if (culling) culling->GetTransform().SetLocalEulerAngles(kTurnedRound);
        }
    }
    // Comes after the new parent and scale are set, since it reads the resulting world scale.
    ScaleCullingCamera();
}

void Mirror::ScaleCullingCamera() {
    Camera* culling = mirrorCamCulling_.Get();
    if (!culling || scaleOrg_ == 0) return;
    const Vec3 scale = GetTransform().LossyScale();
    // The largest axis decides: a starting scale of 2 and a world scale of (3, 4, 1) give 4 / 2 =
    // 2, so a size of 5 becomes 10. The remembered starting size is what gets multiplied, so
    // repeated mounting does not add up.
    const float k = std::max({scale.x, scale.y, scale.z}) / scaleOrg_;
    if (culling->Orthographic()) {
        culling->SetOrthographicSize(k * mirrorCamCullingSizeOrg_);
    } else {
        Transform& tm = culling->GetTransform();
        Vec3 local = tm.LocalPosition();
        local.z = k * mirrorCamCullingZOrg_;
        tm.SetLocalPosition(local);
    }
}

bool Mirror::PlaceAlongView() {
    SceneObject* player = player_.Get();
    Camera* main = Camera::Main();
    // Nothing has moved yet, so on false the routine ends with the mirror where it was and no
    // sound played.
    if (!player || !main) return false;
    const Transform& eye = main->GetTransform();
    const Vec3 origin = player->GetTransform().Position() + RayStartOffset;
    const Vec3 d = eye.Forward();
    RaycastHit hit;
    bool hitSomething = false;
    Renderer* surface = renderer_.Get();
    if (UseBoxCast && surface) {
        const Vec3 ext = surface->Bounds().Extents();
        const float e = std::max({ext.x, ext.y, ext.z});
        // Only the magnitudes make sense as half extents.
        const Vec3 half = glm::abs(e * (eye.Right() + eye.Up() + kBoxCastDepthShare * d));
        hitSomething =
            QvDebug::Boxcast(origin, half, d, RayLength, RaycastMask, IdentityQuat(), hit, kCastColor, true);
    } else {
        hitSomething = QvDebug::Raycast3D(origin, d, RayLength, RaycastMask, hit, kCastColor, true);
    }
    // A hit at distance 5 puts the mirror at 5 less kPlaceShortOfHit, in front of the surface;
    // with no hit it goes to the full RayLength.
    const Vec3 position =
        hitSomething ? origin + d * hit.distance - d * kPlaceShortOfHit : origin + d * RayLength;
    ResetMirrorCamVectors();
    Object().SetParent(nullptr);
    GetTransform().SetPositionAndRotation(position, eye.Rotation());
    return true;
}

// The reflected world.

void Mirror::SetupMirrorWorld() {
    const Vec3 raw = Normal();
    const Vec3 n(Snap(raw.x), Snap(raw.y), Snap(raw.z));
    const Plane plane(n, GetTransform().Position());
    SceneObject* models = ModelsRootGo.Get();
    SceneObject* reflected = CollidersMirroredRootGo.Get();
    // If either root is missing, no event is raised and no collider moves, but the mirror still
    // counts as just placed for the frame.
    if (models && reflected) {
        const Transform& modelsTm = models->GetTransform();
        Transform& root = reflected->GetTransform();
        // The reflected root first takes the pose and scale of the models, so earlier placements
        // leave no trace before the new reflection.
        root.SetPositionAndRotation(modelsTm.Position(), modelsTm.Rotation());
        root.SetLocalScale(modelsTm.LossyScale());
        Mat4 reflection;
        CalculateReflectionMatrix(reflection, Vec4(plane.Normal(), plane.Distance()));
        // For a mirror at x = 3 facing along x, models at x = 1 are reflected to x = 5.
        const Vec3 mirroredPosition(reflection * Vec4(modelsTm.Position(), 1.0f));

        // Exact sums on purpose: only a snapped normal along one axis counts.
        const float sum = n.x + n.y + n.z;
        const bool axisAligned = sum == 1.0f || sum == -1.0f;
        SceneObject* pivot = mirrorFlip_.Get();
        if (axisAligned) {
            const Vec3 m = root.InverseTransformVector(n);
            // An axis the normal has a part in is negated: a local normal of (1, 0, 0) gives (-1,
            // 1, 1). Listeners get the same signs, before the root has moved to its mirrored
            // position.
            const Vec3 sign(m.x == 0 ? 1.0f : -1.0f, m.y == 0 ? 1.0f : -1.0f, m.z == 0 ? 1.0f : -1.0f);
            root.SetLocalScale(root.LocalScale() * sign);
            onMirrorPlacingAxisAligned().Invoke(sign);
        } else if (pivot) {
            Transform& pivotTm = pivot->GetTransform();
            const Vec3 world = pivotTm.LossyScale();
            // Cancels the pivot's inherited width and height, so a world scale of (2, 4, 1) gives
            // a local one of (0.5, 0.25, 1). A zero scale is left alone, as it cannot be divided
            // by.
            if (world.x != 0 && world.y != 0) pivotTm.SetLocalScale(Vec3(1 / world.x, 1 / world.y, 1));
            reflected->SetParent(pivot);
            onMirrorPlacingNoneAxisAligned().Invoke();
            Vec3 local = pivotTm.LocalScale();
            // The reflected root hangs under the pivot at this point, so negating the pivot's z
            // turns the root over along a slanted mirror's own axis.
            local.z = -local.z;
            pivotTm.SetLocalScale(local);
        }
        reflected->SetParent(nullptr);
        root.SetPosition(mirroredPosition);
        // Reset only after the root has been detached, or the root would be scaled along with the
        // pivot.
        if (!axisAligned && pivot) pivot->GetTransform().SetLocalScale(Vec3(1));
        onMirrorPlaced().Invoke();
    }
    Start(OneFrameFlag(&Mirror::justPlaced_));
}

// Raises the flag through its setter, so that the restoring happens too, then clears the field
// directly at the end of the frame. Any flag other than justPlaced_ is treated as the flip flag.
Routine Mirror::OneFrameFlag(bool Mirror::*flag) {
    if (flag == &Mirror::justPlaced_) {
        SetJustPlaced(true);
    } else {
        SetJustFlipped(true);
    }
    co_await EndOfFrame();
    this->*flag = false;
}

}  // namespace sl

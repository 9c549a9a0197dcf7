#pragma once
/// The projection component of a level object: it keeps one proxy box child per walker and
/// reshapes each so that it covers the object's outline seen from the camera, carried to the
/// walker's depth and stretched along the view axis. What touches on screen touches in play.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "perspective/kept_inverse.h"
#include "perspective/step_ahead.h"
#include "platform/math/bounds.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/type_info.h"

namespace sl {

class BoxCollider;
class Collider;
class Renderer;
class QuilloController;
class PathMovement;
class CheckPointDirection;
class WaterContainer;
class SurfaceModifier;
class TouchOrbit;
class FollowTarget;

/// One walker's proxy box on a projection object.
struct WalkerProxy {
    Ref<SceneObject> walker;
    Ref<BoxCollider> box;
    /// The walker's controller, kept once found: every object looks it up every frame.
    Ref<QuilloController> controller;
};

/// At most one per object. Proxies are children of the object; walker proxies are only ever
/// deactivated, never destroyed. The registries are run-wide and emptied when a level stops.
class PseudoPerspective final : public Component {
    // What the frame's pass and the view volume's notices read of thousands of objects comes
    // first, state then settings, so that it fills as few cache lines as it can.
    bool bPlatform_ = false;
    bool bChr_ = false;
    bool updateEnable_ = true;
    bool isVisible_ = false;
    bool invisible_ = false;
    bool isMirrored_ = false;
    bool isMirroredVisible_ = false;
    bool inMirroredvisible_ = false;
    std::int64_t frameId_ = -1;
    Ref<SceneObject> player_;
    Ref<QuilloController> playerController_;
    Ref<BoxCollider> collider_;
    Ref<sl::Renderer> renderer_;
    Ref<BoxCollider> colliderSelf_;
    Ref<TouchOrbit> orbit_;
    std::vector<WalkerProxy> colliders_;
    std::vector<Ref<SceneObject>> locks_;
    Vec3 centerOriginalCollider_{0};
    Vec3 sizeOriginalCollider_{1};
    KeptInverse toLocal_;  // of this object's placement, for the proxies' boxes

public:
    static constexpr float kDefaultMaxColliderDepth = 100000;

    // Settings, packed so that what the frame reads ends with `DirForbid` on the fifth line; the
    // lists, which the frame does not read, come last.
    float MaxColliderDepth = kDefaultMaxColliderDepth;
    bool IgnorePlayer = false;
    bool OnlyPlayer = true;
    bool ToOriginal = false;
    bool MustTouchPlatform = true;
    Vec3 BoundScale{1};
    bool CheckDepthDirWhenStandon = true;
    bool DontCheckOcclusion = false;
    bool CenterAxisWhenPlayerOn = false;
    bool ClampToNearPlane = false;
    Vec3 DirLimit{0};
    Vec3 DirForbid{0};
    std::vector<std::string> ExceptTargetTags;
    std::vector<Ref<SceneObject>> ExceptTargets;
    std::vector<Ref<QuilloController>> IgnoreStandOns;

    // Process-wide registries.
    /// Projection objects that accept walkers other than the player.
    static RunWide<std::vector<Ref<PseudoPerspective>>> sPseudoPerspectives;
    /// Every projection object by its scene object; finds the owner of a proxy.
    static RunWide<std::unordered_map<Ref<SceneObject>, Ref<PseudoPerspective>>> sPseudoPerspectiveDict;
    static RunWide<std::vector<Ref<SceneObject>>> sMonsters;
    /// Per walker, the platforms whose proxy is frozen for it.
    static RunWide<std::unordered_map<Ref<SceneObject>, std::vector<Ref<PseudoPerspective>>>> sChrLocks;
    static RunWide<std::vector<Ref<SceneObject>>> sDynObjs;
    static RunWide<std::vector<Ref<SceneObject>>> sProjectiles;
    /// The main camera's follow, cached at the first update or landing.
    static RunWide<Ref<FollowTarget>> sFt;
    /// Mirror-world copies whose own box is clipped at the mirror plane.
    static RunWide<std::vector<Ref<PseudoPerspective>>> sPseudoPerspectiveInMirrors;

    static void Describe(TypeInfo<PseudoPerspective>& type);

    // Read-only properties.
    sl::Renderer* Renderer() const;
    /// The player's proxy box on this object (the own box for ladders, handles and link ports).
    BoxCollider* Collider() const;
    const std::vector<WalkerProxy>& Colliders() const { return colliders_; }
    /// World bounds of the own box when it is not the reshaped one, else of the enabled renderer,
    /// else empty at the origin.
    Bounds BoundSelf() const;
    bool Visible() const { return isVisible_; }
    void SetVisible(bool visible) { isVisible_ = visible; }
    bool IsMirrored() const { return isMirrored_; }
    PseudoPerspective* MirrorHost() const { return mirrorHost_.Get(); }
    QuilloController* MyController() const;
    PathMovement* MyPathmovement() const;
    CheckPointDirection* MyCheckPointDirection() const;
    WaterContainer* MyWaterContainer() const;
    SurfaceModifier* MySurfaceModifier() const;
    /// A non-player walker stands on this object.
    bool HasChr() const { return !chrs_.empty(); }

    bool IsPlatformKind() const { return bPlatform_; }
    bool IsCharacterKind() const { return bChr_; }
    bool IsLadder() const { return bLadder_; }
    bool IsHandle() const { return bHandle_; }
    bool IsLinkPort() const { return bLinkPort_; }
    /// Whether this object takes `walker` (the player unless `IgnorePlayer`; others per the lists).
    bool Accepts(const SceneObject& walker) const;

    // Walker operations.
    /// A walker landed here; returns `height` unchanged.
    float AddChr(QuilloController& controller, float height);
    /// A walker left here.
    void RemoveChr(SceneObject* walker);
    /// False for controllers listed in `IgnoreStandOns`.
    bool AllowStandOn(const QuilloController* controller) const;
    /// Makes or reactivates the walker's trigger proxy; none for a refused walker. The flag is unused.
    BoxCollider* EnableColliderFor(SceneObject* walker, bool isTrigger = true);
    void DisableColliderFor(SceneObject* walker);
    /// The walker's proxy takes the deep box; with `disable` its object is also deactivated.
    void RestoreColliderFor(SceneObject* walker, bool disable);
    void RestoreColliderFor(std::span<const Ref<SceneObject>> walkers, bool disable);
    /// Platform kinds only: while locked, the walker's proxy is left as it is.
    void LockColliderFor(SceneObject* walker, bool lock);
    /// Runs the update now, once per frame at most.
    void ForceUpdate();

    // Geometry.
    /// The initial box (`toOriginal`) or the deep box.
    void RestoreCollider(BoxCollider* box, bool toOriginal);
    /// Shapes `box` for `walker`: projected, or the initial or deep box where projection does not apply.
    void CalcCollider(SceneObject* walker, BoxCollider* box, bool horizontalOnly = false,
                      bool isProjectile = false, QuilloController* controller = nullptr);

    // Static walker operations.
    /// The hit collider is the proxy its parent's projection object keeps for this controller.
    static bool CheckColliderForController(const QuilloController* controller, const sl::Collider* hit);
    static void AddMonster(SceneObject* walker);
    static void RemoveMonster(SceneObject* walker);
    static void AddDynamicObj(SceneObject* object, PseudoPerspective* specific = nullptr);
    static void RemoveDynamicObj(SceneObject* object, PseudoPerspective* specific = nullptr);
    static void AddProjectile(SceneObject* object, std::span<const Ref<PseudoPerspective>> targets = {});
    static void RemoveProjectile(SceneObject* object, std::span<const Ref<PseudoPerspective>> targets = {});
    static void LockPPColliderFor(SceneObject* walker, PseudoPerspective* pp);
    static void UnlockPPColliderFor(SceneObject* walker);
    /// Gives every clipped mirror copy and its hosts their initial boxes back.
    static void RestoreAllMirrored();
    /// Empties every registry and forgets the follow (a level stops).
    static void ResetAllStaticObjects();

    // Mirror-world copies.
    /// A copy wholly on the mirror plane's positive side is not visible in the mirror.
    void CheckMirrorVisibility();
    /// Clips the copy's own box at the mirror plane and gives the host its mirror image, once.
    void SetupMirroredCollider();
    /// The copy and its host chain take their initial boxes.
    void RestoreMirroredCollider();

    // Visibility hooks; the relay on a child renderer forwards its renderer's changes here.
    void OnTriggerEnter(sl::Collider& other) override;
    void OnTriggerStay(sl::Collider& other) override;
    void OnTriggerExit(sl::Collider& other) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    // Creation.
    void RoundRotation();
    void ApplyMirrorRule();
    void FindMirrorHost(const std::string& group);
    void Classify();
    /// The layer of that name; a missing one is logged and the object's own layer is kept.
    int ProxyLayer(const std::string& name) const;
    BoxCollider* MakeProxy(const std::string& name, const char* tag, int layer);
    BoxCollider* MakePlayerProxy(const std::string& layerName, bool trigger, bool sendAddProxy);
    void CacheNeighbours();
    void SetUpRenderer();
    void FindPlayer();

    // Update.
    void UpdateInternal();
    /// Notes what the update reads that lies apart in memory, for asking for it a frame later.
    void NoteFootprint(StepAhead& ahead) const;
    void UpdatePlatform();
    void UpdatePlayerOnPlatform();
    void UpdateWalkersOnPlatform();
    void ResetAllToInitial();
    void SetProxiesOn(bool on);
    void PlaceOnTop(SceneObject& walker, const BoxCollider& box);
    void OnDirChanged();
    void OnRotationStarted() {}
    void OnPlayerDie();
    void OnPlayerRespawn();
    void JoinEvents();
    void LeaveEvents();
    void OnVolumeContact();

    std::string LayerForEnableCollider(const SceneObject& walker, const QuilloController* controller) const;
    std::string LayerForAddChr() const;
    WalkerProxy* FindProxy(const SceneObject& walker);
    const WalkerProxy* FindProxy(const SceneObject& walker) const;
    bool IsLocked(const SceneObject& walker) const;
    bool HasWalkersStanding() const { return !chrs_.empty(); }

    // The rest of the state, which the frame's pass does not read.
    std::vector<Ref<SceneObject>> chrs_;
    bool bLadder_ = false;
    bool bHandle_ = false;
    bool bLinkPort_ = false;
    bool ignoreOthers_ = true;
    Ref<PseudoPerspective> mirrorHost_;
    Ref<QuilloController> myController_;
    Ref<PathMovement> myPathmovement_;
    Ref<CheckPointDirection> myCheckPointDirection_;
    Ref<WaterContainer> myWaterContainer_;
    Ref<SurfaceModifier> mySurfaceModifier_;
    bool eventsJoined_ = false;
    Ref<Component> levelManagerJoined_;
};

}  // namespace sl

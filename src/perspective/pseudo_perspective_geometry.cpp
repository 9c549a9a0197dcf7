/*
 * Reshapes an object's proxy box so that a walker at another depth meets it where the camera sees
 * it. CalcCollider gathers the camera pose, the object's bounds and the walker's depth in an
 * OutlineSetup, carries the object's corners to the image plane at that depth, and writes the
 * resulting box in local space. For a walker with a proxy of its own it does this at both ends of
 * that proxy and keeps the wider outline. RestoreCollider sets the original or a stretched shape
 * in the cases where no projection is made.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/level_manager.h"
#include "perspective/kept_axes.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

/// A walker this close to the near plane is not projected.
constexpr float kWalkerNearMargin = 0.001f;
/// An object clamped to the near plane starts this far beyond it.
constexpr float kClampMargin = 0.01f;
/// Up-axis dot above which a projectile counts as upright or upside down.
constexpr float kProjectileUprightDot = 0.9f;

/// The view a projection is made from, and what is fixed for all its depths.
struct OutlineSetup {
    Vec3 camPos, camFwd, camRight, camUp;
    Vec3 axisF, camPosF;
    Vec3 cR, eR, eU;
    // Depths run along camFwd from camPos, and objNear is never greater than objFar.
    float objNear = 0, objFar = 0, nearClip = 0, walkerDepth = 0;
    bool horizontalOnly = false, isProjectile = false, clampToNear = false;
    Vec3 walkerUp{0};
    Bounds bounds;
    const Camera* main = nullptr;
    const Mat4* mainToLocal = nullptr;
};

/// The main camera's inverse placement, shared by every projection object of a frame.
RunWide<KeptInverse> sMainToLocal;
/// The axes of the main camera and of the pose it heads for, likewise shared.
RunWide<KeptAxes> sMainAxes;
// Kept apart from sMainAxes because projecting the player reads both: the goal's axes for the
// view, the main camera's for the snapped right and up axes.
RunWide<KeptAxes> sGoalAxes;

/// The four outline points at one depth, each a multiple of camRight or camUp.
struct Outline {
    Vec3 left, right, bottom, top;
};

/// Where the ray from the camera through `p` meets the image plane at `depth`; `p` itself when
/// the ray does not meet it ahead of the camera.
Vec3 Image(const OutlineSetup& s, float depth, Vec3 p) {
    const Vec3 dir = p - s.camPos;
    const float along = glm::dot(dir, s.camFwd);
    if (along == 0) return p;
    // A point 10 ahead and 4 to the right, with depth 5, gives t = 0.5 and an image 5 ahead and 2
    // to the right.
    const float t = depth / along;
    if (!(t > 0)) return p;
    return s.camPos + dir * t;
}

float LocalX(const OutlineSetup& s, Vec3 p) {
    return (*s.mainToLocal * Vec4(p, 1)).x;
}

/// The whole object lies beyond the near plane (or is clamped to it).
Outline OutlineBeyondNear(const OutlineSetup& s, float depth) {
    float dNear = s.objNear;
    // With clamping on, a near face at or behind the near plane is moved just beyond it, since
    // corners behind the camera have no usable image.
    if (s.clampToNear && s.objNear <= s.nearClip) dNear = s.nearClip + kClampMargin;
    const Vec3 pn = s.camPosF + dNear * s.camFwd;
    const Vec3 pf = s.camPosF + s.objFar * s.camFwd;

    // Either face can supply an edge. With the camera at x = 0, the image plane at depth 5 and an
    // object spanning x 2 to 4 and depths 5 to 10, the near face lands on 2 to 4 and the far face
    // on 1 to 2, so the outline runs from 1 to 4.
    const Vec3 nearLT = Image(s, depth, s.cR - s.eR + s.eU + pn);
    const Vec3 nearRT = Image(s, depth, s.cR + s.eR + s.eU + pn);
    const Vec3 nearRB = Image(s, depth, s.cR + s.eR - s.eU + pn);
    const Vec3 farLT = Image(s, depth, s.cR - s.eR + s.eU + pf);
    const Vec3 farRT = Image(s, depth, s.cR + s.eR + s.eU + pf);
    const Vec3 farRB = Image(s, depth, s.cR + s.eR - s.eU + pf);

    // The snapped axis behind eR can point to the camera's left, so the corners are ordered by
    // their x in the main camera's space.
    const bool nearSwapped = LocalX(s, nearRT) < LocalX(s, nearLT);
    const Vec3 nearLeft = nearSwapped ? nearRT : nearLT;
    const Vec3 nearRight = nearSwapped ? nearLT : nearRT;
    const bool farSwapped = LocalX(s, farRT) < LocalX(s, farLT);
    const Vec3 farLeft = farSwapped ? farRT : farLT;
    const Vec3 farRight = farSwapped ? farLT : farRT;

    Outline o;
    const Vec3 left = LocalX(s, nearLeft) < LocalX(s, farLeft) ? nearLeft : farLeft;
    const Vec3 right = LocalX(s, nearRight) > LocalX(s, farRight) ? nearRight : farRight;
    o.left = s.camRight * glm::dot(left, s.camRight);
    o.right = s.camRight * glm::dot(right, s.camRight);

    if (s.horizontalOnly) {
        o.top = s.camUp * s.bounds.Max().y;
        o.bottom = s.camUp * s.bounds.Min().y;
        return o;
    }
    const float tN = glm::dot(nearRight, s.camUp);
    const float tF = glm::dot(farRight, s.camUp);
    const float bN = glm::dot(nearRB, s.camUp);
    const float bF = glm::dot(farRB, s.camUp);
    float top = std::max(tN, tF);
    float bottom = std::min(bN, bF);
    if (s.isProjectile) {
        // An upright projectile gets the top edge of the face on its own side. For an object at
        // depths 5 to 10, a projectile at 3 uses tN and one at 12 uses tF; in between, the higher
        // edge stays.
        const float ref = s.walkerDepth;
        if (glm::dot(s.walkerUp, axis::kUp) > kProjectileUprightDot) {
            if (ref < dNear)
                top = tN;
            else if (ref > s.objFar)
                top = tF;
        } else if (glm::dot(s.walkerUp, -axis::kUp) > kProjectileUprightDot) {
            // Upside down, the same choice is made for the bottom edge, and a depth equal to a
            // face counts as outside.
            if (ref <= dNear)
                bottom = bN;
            else if (ref >= s.objFar)
                bottom = bF;
        }
    }
    o.top = s.camUp * top;
    o.bottom = s.camUp * bottom;
    return o;
}

/// The object reaches the near plane: edges start on its far face, and only edges whose far
/// corner is on screen are carried to the image plane.
Outline OutlineReachingNear(const OutlineSetup& s, float depth) {
    const Vec3 pf = s.camPosF + s.objFar * s.camFwd;
    Vec3 left = s.cR - s.eR + pf;
    Vec3 right = s.cR + s.eR + pf;
    Vec3 bottom = s.cR - s.eU + pf;
    Vec3 top = s.cR + s.eU + pf;

    // Two opposite corners give the screen extent. The viewport runs from 0 to 1, so a top at y =
    // 1.2 is off screen and keeps its place on the far face.
    const Vec3 vA = s.main->WorldToViewportPoint(s.cR - s.eR + s.eU + pf);
    const Vec3 vB = s.main->WorldToViewportPoint(s.cR + s.eR - s.eU + pf);
    if (vA.x > vB.x) std::swap(left, right);
    const float xl = std::min(vA.x, vB.x);
    const float xr = std::max(vA.x, vB.x);
    if (vA.y <= 1) top = Image(s, depth, top);
    if (vB.y >= 0) bottom = Image(s, depth, bottom);
    if (xl >= 0) left = Image(s, depth, left);
    if (xr <= 1) right = Image(s, depth, right);

    Outline o;
    o.left = s.camRight * glm::dot(left, s.camRight);
    o.right = s.camRight * glm::dot(right, s.camRight);
    if (s.horizontalOnly) {
        o.top = s.camUp * s.bounds.Max().y;
        o.bottom = s.camUp * s.bounds.Min().y;
    } else {
        o.top = s.camUp * glm::dot(top, s.camUp);
        o.bottom = s.camUp * glm::dot(bottom, s.camUp);
    }
    return o;
}

Outline CalcForDepth(const OutlineSetup& s, float depth) {
    if (s.objNear > s.nearClip || s.clampToNear) return OutlineBeyondNear(s, depth);
    return OutlineReachingNear(s, depth);
}

/// The wider of two outlines, point by point (ties go to the second).
Outline Widest(const OutlineSetup& s, const Outline& a, const Outline& b) {
    auto along = [&](Vec3 p, Vec3 axis) { return glm::dot(p - s.camPos, axis); };
    Outline o;
    // The four points are picked independently, so the left may come from one depth and the right
    // from the other.
    o.left = along(a.left, s.camRight) < along(b.left, s.camRight) ? a.left : b.left;
    o.right = along(a.right, s.camRight) > along(b.right, s.camRight) ? a.right : b.right;
    o.bottom = along(a.bottom, s.camUp) < along(b.bottom, s.camUp) ? a.bottom : b.bottom;
    o.top = along(a.top, s.camUp) > along(b.top, s.camUp) ? a.top : b.top;
    return o;
}

/// Writes the box only when it changes, so resting proxies cost the physics nothing.
void SetBox(BoxCollider& box, Vec3 center, Vec3 size) {
    if (box.Center() != center) box.SetCenter(center);
    if (box.Size() != size) box.SetSize(size);
}

}  // namespace

// Without toOriginal the box keeps its original centre but is stretched by MaxColliderDepth along
// the main camera's snapped view axis, so walkers at other depths can still meet it. With no main
// camera nothing is written, not even the original shape.
void PseudoPerspective::RestoreCollider(BoxCollider* box, bool toOriginal) {
    Camera* main = ProjectionView::MainCamera();
    if (!main || !box) return;
    if (toOriginal) {
        SetBox(*box, centerOriginalCollider_, sizeOriginalCollider_);
        return;
    }
    const Vec3 f = MaxColliderDepth * SnappedAbsoluteAxis(sMainAxes->Of(main->GetTransform()).forward);
    const Transform& tm = GetTransform();
    Vec3 local;
    if (bPlatform_) {
        local = tm.InverseTransformDirection(f);
    } else if (bChr_) {
        const Vec3 euler = tm.EulerAngles();
        local = Rotate(FromEuler(Vec3(euler.x, -euler.y, euler.z)), f);
    } else {
        local = tm.InverseTransformVector(f);
    }
    // The turned vector can have negative parts, hence the absolute value. A local (0, 0, 50) and
    // an original size of (2, 1, 2) give (2, 1, 52).
    SetBox(*box, centerOriginalCollider_, glm::abs(local + sizeOriginalCollider_));
}

// Ends in one of three ways: the box is left as it was (missing walker, camera or goal pose,
// inactive box, locked walker), RestoreCollider shapes it, or a projected box is written. Callers
// that read the box afterwards must be ready for each.
void PseudoPerspective::CalcCollider(SceneObject* walker, BoxCollider* box, bool horizontalOnly,
                                     bool isProjectile, QuilloController* controller) {
    if (!walker || !box || !box->Object().ActiveInHierarchy()) return;
    if (bPlatform_ && IsLocked(*walker)) return;
    Camera* main = ProjectionView::MainCamera();
    if (!main) return;
    if (main->Orthographic()) {
        RestoreCollider(box, false);
        return;
    }

    OutlineSetup s;
    const Transform& mainPose = main->GetTransform();
    const KeptAxes::Axes& mainAxes = sMainAxes->Of(mainPose);
    const Transform* pose = &mainPose;
    const KeptAxes::Axes* axes = &mainAxes;
    // The player is projected from the pose the camera heads for, not from where the camera is
    // now.
    if (walker->CompareTag("Player")) {
        SceneObject* goal = ProjectionView::GoalPose();
        if (!goal) return;
        pose = &goal->GetTransform();
        axes = &sGoalAxes->Of(*pose);
    }
    s.camPos = pose->Position();
    s.camFwd = axes->forward;
    s.camRight = axes->right;
    s.camUp = axes->up;
    s.main = main;
    s.nearClip = main->NearClipPlane();

    // The object's own box, where it has one apart from the proxy, wins over its picture.
    Bounds b;
    BoxCollider* self = colliderSelf_.Get();
    sl::Renderer* renderer = renderer_.Get();
    // The proxy itself is not measured here, or each projection would build on the result of the
    // last.
    if (self && self != box) {
        b = self->Bounds();
    } else if (renderer && renderer->Enabled()) {
        b = renderer->Bounds();
    }
    s.bounds = Bounds(b.Center(), b.Size() * BoundScale);

    const float dMin = ViewDepth(s.bounds.Min(), s.camPos, s.camFwd);
    const float dMax = ViewDepth(s.bounds.Max(), s.camPos, s.camFwd);
    LevelManager* level = ProjectionView::Level();
    const float farCull = level ? level->CamFarClipDistance() : std::numeric_limits<float>::infinity();
    // Both corners must be out of range; an object that straddles the near or far limit is still
    // projected.
    if ((dMin <= s.nearClip && dMax <= s.nearClip) || (dMin > farCull && dMax > farCull)) {
        RestoreCollider(box, true);
        return;
    }
    s.walkerDepth = ViewDepth(walker->GetTransform().Position(), s.camPos, s.camFwd);
    if (s.walkerDepth < s.nearClip + kWalkerNearMargin) {
        RestoreCollider(box, true);
        return;
    }
    s.objNear = std::min(dMin, dMax);
    s.objFar = std::max(dMin, dMax);
    s.horizontalOnly = horizontalOnly;
    s.isProjectile = isProjectile;
    s.clampToNear = ClampToNearPlane;
    s.walkerUp = walker->GetTransform().Up();

    float depths[2] = {s.walkerDepth, s.walkerDepth};
    int depthCount = 1;
    BoxCollider* walkerProxy = controller ? controller->ColliderProxy() : nullptr;
    if (walkerProxy) {
        const Bounds wb = walkerProxy->Bounds();
        const float a = ViewDepth(wb.Min(), s.camPos, s.camFwd);
        const float c = ViewDepth(wb.Max(), s.camPos, s.camFwd);
        const float wNear = std::min(a, c);
        const float wFar = std::max(a, c);
        // Depth ranges that overlap or touch mean the two can really meet, so the original box is
        // used. For an object at 5 to 10, a walker at 9 to 11 gets that box, while one at 11 to 13
        // is projected at both 11 and 13.
        if (!(wNear > s.objFar || horizontalOnly || isProjectile || wFar < s.objNear)) {
            RestoreCollider(box, true);
            return;
        }
        depths[0] = wNear;
        depths[1] = wFar;
        depthCount = 2;
    } else if (s.walkerDepth > s.objNear && s.walkerDepth < s.objFar && !horizontalOnly && !isProjectile &&
               Object().CompareTag("Ladder")) {
        RestoreCollider(box, ToOriginal);
        return;
    }

    const Vec3 axisR = SnappedAbsoluteAxis(mainAxes.right);
    const Vec3 axisU = SnappedAbsoluteAxis(mainAxes.up);
    s.axisF = SnappedAbsoluteAxis(s.camFwd);
    // Component-wise products with the snapped axes act as masks: extents (1, 2, 3) times a right
    // axis of (1, 0, 0) leave (1, 0, 0).
    s.cR = s.bounds.Center() * (axisR + axisU);
    s.eR = s.bounds.Extents() * axisR;
    s.eU = s.bounds.Extents() * axisU;
    s.camPosF = s.camPos * s.axisF;
    s.mainToLocal = &sMainToLocal->Of(mainPose);

    Outline o = CalcForDepth(s, depths[0]);
    if (depthCount == 2) o = Widest(s, o, CalcForDepth(s, depths[1]));

    // The outline places the centre across the view and the last term adds the object's own depth.
    // Facing -z with the object at z = 4, the dot product is -4 and the term comes back to z = 4.
    const Vec3 center = (o.left + o.right) / 2.0f + (o.top + o.bottom) / 2.0f +
                        glm::dot(s.bounds.Center(), s.camFwd) * s.camFwd;
    const Vec3 width = std::abs(glm::dot(o.right - o.left, s.camRight)) * axisR;
    const Vec3 height = std::abs(glm::dot(o.top - o.bottom, s.camUp)) * axisU;
    // Normally the proxy is long enough along the view to reach walkers at other depths; with
    // horizontalOnly it keeps the object's own thickness.
    const float depthLength = horizontalOnly ? glm::dot(s.bounds.Size(), s.axisF) : MaxColliderDepth;
    const Mat4& toLocal = toLocal_.Of(GetTransform());
    // The centre takes w = 1 to include the translation, the size w = 0 to leave it out.
    SetBox(*box, Vec3(toLocal * Vec4(center, 1)),
           glm::abs(Vec3(toLocal * Vec4(width + height + depthLength * s.axisF, 0))));
}

}  // namespace sl

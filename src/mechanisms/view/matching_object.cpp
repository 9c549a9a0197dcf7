/*
 * Compares two objects as the camera sees them. A step checks the axes, turns both colliders'
 * bounds into screen rectangles, looks for a fit in either direction and then asks the
 * subscribers; a match that stands stops or hides each half by its own flags. The half that tests
 * marks the other as processed, so the other skips its turn, and the late step clears the mark for
 * the next frame. No test runs until a player has been found.
 */
#include "mechanisms/view/matching_object.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";

/// Below `limit` times, with a zero or broken size never counting as a fit.
bool RatioBelow(float outer, float inner, float limit) {
    // The negated comparison also refuses NaN, which `inner <= 0` would let through.
    if (!(inner > 0) || !std::isfinite(outer)) return false;
    return outer / inner < limit;
}
}  // namespace

void MatchingCheckDelegate::Add(const EngineObject& owner, Handler handler) {
    event_.Add(owner, [handler = std::move(handler)](bool& last, bool result, MatchingObject* self,
                                                     MatchingObject* target) {
        last = handler(result, self, target);
    });
}

bool MatchingCheckDelegate::Invoke(bool result, MatchingObject* self, MatchingObject* target) {
    // Each handler receives the original `result`, not the answer before it, and overwrites
    // `last`: answers false then true give true.
    bool last = result;
    event_.Invoke(last, result, self, target);
    return last;
}

bool ScreenBox::Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

void MatchingObject::Describe(TypeInfo<MatchingObject>& type) {
    type.Field("matchingTarget", &MatchingObject::matchingTarget)
        .Field("matchingAxis", &MatchingObject::matchingAxis)
        .Field("rangeBoundScale", &MatchingObject::rangeBoundScale)
        .Field("stopIfMatched", &MatchingObject::stopIfMatched)
        .Field("hideIfMatched", &MatchingObject::hideIfMatched)
        .Property("Processed", &MatchingObject::Processed, &MatchingObject::SetProcessed);
}

Bounds MatchingObject::Bound() {
    if (!collider_) collider_ = GetComponent<Collider>();
    Collider* collider = collider_.Get();
    return collider ? collider->Bounds() : Bounds();
}

// The upper right corner must lie strictly inside, so two identical rectangles do not fit; the
// growth applied by the caller gives the slack. Width 100 in a grown 105 passes the ratio with
// 1.05.
bool MatchingObject::Fits(const ScreenBox& inner, const ScreenBox& outer) {
    const Vec2 lowerLeft{inner.x, inner.y};
    const Vec2 upperRight{inner.x + inner.width, inner.y + inner.height};
    return outer.Contains(lowerLeft) && outer.Contains(upperRight) &&
           RatioBelow(outer.width, inner.width, kMaxSizeRatio) &&
           RatioBelow(outer.height, inner.height, kMaxSizeRatio);
}

ScreenBox MatchingObject::ScreenRectangle(const Camera& camera, const Bounds& bounds) {
    const Transform& view = camera.GetTransform();
    const Vec3 right = view.Right();
    const Vec3 up = view.Up();
    const Vec3 c = bounds.Center();
    const Vec3 e = bounds.Extents();
    const Vec3 r = glm::dot(e, right) * right;
    const Vec3 u = glm::dot(e, up) * up;
    const Vec3 topLeft = camera.WorldToScreenPoint(c - r + u);
    const Vec3 topRight = camera.WorldToScreenPoint(c + r + u);
    const Vec3 bottomLeft = camera.WorldToScreenPoint(c - r - u);
    // Axis signs can cancel in `r` and `u`, as with camera right (-1,0,0), where the point named
    // left lands on the right; min and max keep width and height from going negative.
    const float left = std::min(topLeft.x, topRight.x);
    const float bottom = std::min(topLeft.y, bottomLeft.y);
    return {left, bottom, std::max(topLeft.x, topRight.x) - left, std::max(topLeft.y, bottomLeft.y) - bottom};
}

void MatchingObject::OnStep() {
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    if (player_) TestPair();
}

void MatchingObject::OnLateStep() {
    processed_ = false;
}

void MatchingObject::TestPair() {
    MatchingObject* target = matchingTarget.Get();
    const Camera* camera = Camera::Main();
    if (processed_ || !target || !camera || !AxesAligned(*camera, *target)) return;
    if (Candidate(*camera, *target) && NotVetoed(*target)) OnMatching(*target);
    target->processed_ = true;
}

bool MatchingObject::AxesAligned(const Camera& camera, const MatchingObject& target) const {
    const Vec3 forward = camera.GetTransform().Forward();
    // Either sign is accepted, while the default zero axis gives 0 and matches nothing.
    return std::abs(glm::dot(matchingAxis, forward)) >= kAxisAlignment &&
           std::abs(glm::dot(matchingAxis, target.matchingAxis)) >= kAxisAlignment;
}

bool MatchingObject::Candidate(const Camera& camera, MatchingObject& target) {
    const Bounds own = Bound();
    const Bounds other = target.Bound();
    // Without both colliders there is no outline to compare.
    if (own.IsEmpty() || other.IsEmpty()) return false;
    const ScreenBox self = ScreenRectangle(camera, own);
    const ScreenBox them = ScreenRectangle(camera, other);
    // Growing keeps the lower-left corner, so each test allows a shift one way. At width 100 and
    // scale 1.05, self at 200 and them at 203 fit the first test (203 to 303 within 200 to 305);
    // them at 198 fails it but passes the second.
    return Fits(them, self.Grown(rangeBoundScale.y)) || Fits(self, them.Grown(target.rangeBoundScale.y));
}

bool MatchingObject::NotVetoed(MatchingObject& target) {
    // The target's subscribers are asked only after the own ones agree, and with the two halves
    // swapped, so each handler sees its own half as `self`.
    const bool own = MatchingCheck.Empty() || MatchingCheck.Invoke(true, this, &target);
    if (!own) return false;
    return target.MatchingCheck.Empty() || target.MatchingCheck.Invoke(true, &target, this);
}

void MatchingObject::OnMatching(MatchingObject& target) {
    if (stopIfMatched) SetEnabled(false);
    if (target.stopIfMatched) target.SetEnabled(false);
    if (hideIfMatched) Object().SetActive(false);
    if (target.hideIfMatched) target.Object().SetActive(false);
}

}  // namespace sl

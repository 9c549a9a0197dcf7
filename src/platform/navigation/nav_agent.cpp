#include "platform/navigation/nav_agent.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/math/rotation.h"
#include "platform/math/vector_ops.h"
#include "platform/navigation/body_casts.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
/// Headings tried after the straight line, each to the right and then to the left; none turns
/// away from the goal, so an agent at an edge or a dead end stops rather than pacing.
constexpr std::array<float, 4> kDetourDegrees = {20, 40, 60, 80};
/// Square to the goal: the slide along a wall the body stands by, which every heading into the
/// wall meets. Tried only when a wall blocks the straight line, never at a drop.
constexpr float kSlideDegrees = 90;
/// Shorter ground-plane offsets count as no direction at all.
constexpr float kMinDirectionSq = 1e-8f;

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

void NavAgent::Describe(TypeInfo<NavAgent>& type) {
    type.Field("speed", &NavAgent::speed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("lookAhead", &NavAgent::lookAhead)
        .Field("maxDrop", &NavAgent::maxDrop)
        .Field("walkableMask", &NavAgent::walkableMask)
        .Field("isStopped", &NavAgent::isStopped);
}

void NavAgent::SetDestination(Vec3 destination) {
    destination_ = destination;
    hasDestination_ = true;
}

Vec3 NavAgent::Position() const {
    return hasPosition_ ? position_ : GetTransform().Position();
}

void NavAgent::SetNextPosition(Vec3 position) {
    position_ = position;
    hasPosition_ = true;
}

void NavAgent::Warp(Vec3 position) {
    SetNextPosition(position);
    GetTransform().SetPosition(position);
}

float NavAgent::RemainingDistance() const {
    if (!hasDestination_) return 0;
    return glm::length(Flat(destination_ - Position()));
}

bool NavAgent::Arrived() const {
    return hasDestination_ && RemainingDistance() <= stoppingDistance;
}

Vec3 NavAgent::DesiredVelocity() const {
    blocked_ = false;
    if (!hasDestination_ || isStopped || Arrived()) return Vec3{0};
    const Vec3 from = Position();
    const Vec3 toGoal = Flat(destination_ - from);
    if (glm::dot(toGoal, toGoal) < kMinDirectionSq) return Vec3{0};
    const Vec3 straight = Normalized(toGoal);
    const float stretch = std::min(lookAhead, glm::length(toGoal));
    if (HeadingClear(from, straight, stretch)) return straight * speed;
    auto turned = [&](float degrees) -> std::optional<Vec3> {
        for (float side : {1.0f, -1.0f}) {
            const Vec3 heading = Rotate(AngleAxis(side * degrees, axis::kUp), straight);
            if (HeadingClear(from, heading, stretch)) return heading;
        }
        return std::nullopt;
    };
    for (float degrees : kDetourDegrees) {
        if (auto heading = turned(degrees)) return *heading * speed;
    }
    if (WallAlong(from, straight, stretch)) {
        if (auto heading = turned(kSlideDegrees)) return *heading * speed;
    }
    blocked_ = true;
    return Vec3{0};
}

bool NavAgent::WallAlong(Vec3 from, Vec3 heading, float stretch) const {
    // The body's whole bulk, so nothing it would brush is missed.
    return SweepPastBody(Object(), from, radius, height, heading, stretch, walkableMask);
}

bool NavAgent::HeadingClear(Vec3 from, Vec3 heading, float stretch) const {
    return !WallAlong(from, heading, stretch) && GroundUnder(from + heading * stretch);
}

bool NavAgent::GroundUnder(Vec3 point) const {
    // From step height, the height the sweep leaves out, so a low step counts as ground.
    return CastPastBody(Object(), point + axis::kUp * kBodyStepHeight, -axis::kUp, kBodyStepHeight + maxDrop,
                        walkableMask);
}

}  // namespace sl

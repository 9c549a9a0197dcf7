/*
 * Runs a row of damped springs, one for each wave column, and floats registered colliders on it.
 * Each fixed step advances the waves and the ripple before it pushes the bodies, so buoyancy works
 * with the heights of the same step. A splash changes only column speeds and so shows from the
 * next fixed step on. Bodies and mesh both read LocalHeightAt, so a body floats on the line that
 * is drawn. Until OnWake has sized the columns, the water counts as flat and no mesh is built.
 */
#include "platform/physics/water_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {

constexpr std::string_view kSplashMessage = "OnWaterSplash";
constexpr int kMinColumns = 2;
/// A body counts as entered this far below the surface, and as out this far above it, so a body
/// bobbing at the line splashes once, not every step.
constexpr float kEntryDepth = 0.02f;
constexpr float kExitHeight = 0.1f;
/// How firmly the current takes hold of a submerged body, per second.
constexpr float kFlowGrip = 1;
/// The ripple's speed is added to the current's along the surface, scaled down so it still reads
/// as a ripple and not as the water itself rushing.
constexpr float kRippleFlowShare = 0.5f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

}  // namespace

WaterFlowDirection OppositeAlongSurface(WaterFlowDirection direction) {
    if (direction == WaterFlowDirection::Left) return WaterFlowDirection::Right;
    if (direction == WaterFlowDirection::Right) return WaterFlowDirection::Left;
    return direction;
}

void WaterSurface::Describe(TypeInfo<WaterSurface>& type) {
    type.Field("size", &WaterSurface::size)
        .Field("depth", &WaterSurface::depth)
        .Field("columns", &WaterSurface::columns)
        .Field("density", &WaterSurface::density)
        .Field("waterDrag", &WaterSurface::waterDrag)
        .Field("flowSpeed", &WaterSurface::flowSpeed)
        .Field("rippleHeight", &WaterSurface::rippleHeight)
        .Field("rippleLength", &WaterSurface::rippleLength)
        .Field("rippleSpeed", &WaterSurface::rippleSpeed)
        .Field("stiffness", &WaterSurface::stiffness)
        .Field("spread", &WaterSurface::spread)
        .Field("waveDamping", &WaterSurface::waveDamping)
        .Field("splashSpeed", &WaterSurface::splashSpeed)
        .Field("splashWave", &WaterSurface::splashWave)
        .Property("flowEnabled", &WaterSurface::FlowEnabled, &WaterSurface::SetFlowEnabled)
        .Property("flowDirection", &WaterSurface::FlowDirection, &WaterSurface::SetFlowDirection)
        .Property("forceScale", &WaterSurface::ForceScale, &WaterSurface::SetForceScale);
}

void WaterSurface::OnWake() {
    // Two columns are the least that LocalHeightAt can interpolate between and that leave
    // RebuildMesh a gap to divide the width by. The field is read only here, so a later change to
    // it does not resize the running water.
    const auto count = std::size_t(std::max(columns, kMinColumns));
    heights_.assign(count, 0.0f);
    speeds_.assign(count, 0.0f);
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "WaterSurface";
    RebuildMesh();
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetSharedMesh(mesh_);
}

void WaterSurface::AddFloatingBody(Collider& collider) {
    // A collider listed twice would get buoyancy and drag twice in each step.
    if (IsFloating(collider)) return;
    const Bounds b = collider.Bounds();
    // A body put in place already under water has not dropped in.
    const bool under = b.Min().y < SurfaceHeightAt(b.Center()) - kEntryDepth;
    bodies_.push_back({Ref<Collider>(&collider), under});
}

void WaterSurface::RemoveFloatingBody(const Collider& collider) {
    std::erase_if(bodies_, [&](const FloatingBody& body) { return body.collider.Get() == &collider; });
}

bool WaterSurface::IsFloating(const Collider& collider) const {
    return std::any_of(bodies_.begin(), bodies_.end(),
                       [&](const FloatingBody& body) { return body.collider.Get() == &collider; });
}

std::size_t WaterSurface::ColumnAt(float localX) const {
    if (heights_.empty()) return 0;
    // Maps the span from the left to the right end onto the first to the last column and rounds to
    // the nearest. With a width of 10 and 48 columns, local x 2.5 gives 0.75 * 47 = 35.25, so
    // column 35. Points past an end land on the end column.
    const float width = std::max(size.x, 1e-3f);
    const float u = Clamp01(localX / width + 0.5f);
    return std::min(heights_.size() - 1, std::size_t(std::lround(u * float(heights_.size() - 1))));
}

float WaterSurface::Ripple(float localX) const {
    if (rippleLength <= 0 || rippleHeight == 0) return 0;
    // The two weights below add up to 1, so the ripple stays within rippleHeight of the columns.
    // As the phase grows, the first wave runs towards positive x and the second towards negative
    // x.
    const float k = kTwoPi / rippleLength;
    // Two crossing ripples, so the water moves even without a current.
    return rippleHeight * (0.7f * std::sin(k * (localX - ripplePhase_)) +
                           0.3f * std::sin(1.7f * k * localX + 1.3f * ripplePhase_));
}

float WaterSurface::LocalHeightAt(float localX) const {
    if (heights_.empty() || std::abs(localX) > size.x * 0.5f) return 0;
    // u is a column position with a fraction. At the right end of 48 columns it is 47; capping i
    // at 46 then gives t = 1, which reads the last column without going past it.
    const float u = Clamp01(localX / std::max(size.x, 1e-3f) + 0.5f) * float(heights_.size() - 1);
    const auto i = std::min(heights_.size() - 2, std::size_t(u));
    const float t = u - float(i);
    return heights_[i] * (1 - t) + heights_[i + 1] * t + Ripple(localX);
}

float WaterSurface::SurfaceHeightAt(Vec3 worldPoint) const {
    const Transform& tm = GetTransform();
    // The point's local y is swapped for the water's height before going back to world space, so
    // the object's own placement and tilt are taken into account.
    const Vec3 local = tm.InverseTransformPoint(worldPoint);
    return tm.TransformPoint(Vec3(local.x, LocalHeightAt(local.x), local.z)).y;
}

float WaterSurface::ColumnHeight(std::size_t column) const {
    return column < heights_.size() ? heights_[column] : 0.0f;
}

Vec3 WaterSurface::FlowVelocity() const {
    if (!flowEnabled_) return Vec3(0);
    const Transform& tm = GetTransform();
    switch (flowDirection_) {
        case WaterFlowDirection::Left:
            return -tm.Right() * flowSpeed;
        case WaterFlowDirection::Right:
            return tm.Right() * flowSpeed;
        case WaterFlowDirection::Up:
            return tm.Up() * flowSpeed;
        case WaterFlowDirection::Down:
            return -tm.Up() * flowSpeed;
        case WaterFlowDirection::None:
            break;
    }
    return Vec3(0);
}

void WaterSurface::OnFixedStep() {
    const float dt = Time::FixedDeltaTime();
    StepWaves(dt);
    // With the default speeds, a current to the right gives 0.8 + 2 * 0.5 = 1.8, and one to the
    // left 0.8 - 1 = -0.2, which turns the ripple round. Up and down currents leave it alone.
    float along = rippleSpeed;
    if (flowEnabled_ && flowDirection_ == WaterFlowDirection::Left) along -= flowSpeed * kRippleFlowShare;
    if (flowEnabled_ && flowDirection_ == WaterFlowDirection::Right) along += flowSpeed * kRippleFlowShare;
    ripplePhase_ = std::fmod(ripplePhase_ + along * dt, std::max(rippleLength, 1e-3f) * 1000);
    // PushBody dereferences the collider, so entries whose collider is gone have to be dropped
    // first.
    std::erase_if(bodies_, [](const FloatingBody& body) { return !body.collider; });
    for (FloatingBody& body : bodies_) PushBody(body);
}

void WaterSurface::StepWaves(float dt) {
    const std::size_t n = heights_.size();
    // An end column takes its own height for the missing neighbour, so nothing pulls on it from
    // outside. With the defaults, a column at 0.1 between two at 0 is pulled by -30 * 0.1 + 60 *
    // (0 - 0.2) = -15.
    for (std::size_t i = 0; i < n; ++i) {
        const float left = heights_[i == 0 ? 0 : i - 1];
        const float right = heights_[i + 1 == n ? i : i + 1];
        const float pull = -stiffness * heights_[i] + spread * (left + right - 2 * heights_[i]);
        speeds_[i] += (pull - waveDamping * speeds_[i]) * dt;
    }
    // Heights move only once all speeds are known; moving them in the first loop would make the
    // result depend on the column order. This stays stable while (stiffness + 4 * spread) * dt *
    // dt is well below 4: the defaults at a step of 0.02 give 270 * 0.0004 = 0.108.
    for (std::size_t i = 0; i < n; ++i) heights_[i] += speeds_[i] * dt;
}

void WaterSurface::PushBody(FloatingBody& body) {
    Collider& collider = *body.collider;
    if (!collider.IsOn()) return;
    const Bounds b = collider.Bounds();
    const Vec3 extent = b.Size();
    const float surface = SurfaceHeightAt(b.Center());
    const float bottom = b.Min().y;
    Rigidbody* rb = collider.AttachedRigidbody();

    // With the surface at 1, a body goes in once its bottom is below 0.98 and comes out once it is
    // above 1.1; in between, the old state holds.
    const bool wasIn = body.inWater;
    if (!wasIn && bottom < surface - kEntryDepth) body.inWater = true;
    if (wasIn && bottom > surface + kExitHeight) body.inWater = false;
    if (!wasIn && body.inWater) {
        const float fall = rb ? -rb->Velocity().y : 0.0f;
        if (fall > splashSpeed) {
            const Vec3 local = GetTransform().InverseTransformPoint(b.Center());
            Splash(local.x, extent.x * 0.5f, fall);
            collider.Object().SendMessage(kSplashMessage);
        }
    }

    // Kinematic bodies can splash above but take no forces. The height test guards the division
    // below.
    if (!rb || rb->IsKinematic() || extent.y <= 0) return;
    const float submerged = Clamp01((surface - bottom) / extent.y);
    if (submerged <= 0) return;
    const Vec3 flow = FlowVelocity();
    if (flow != Vec3(0) && rb->IsSleeping()) rb->WakeUp();
    // The displaced volume is that of the bounding box, whatever the shape, so a round body gets
    // more lift than its own volume would give. A 1 x 1 x 1 body of mass 0.5 in water of density 1
    // balances its weight when half of it is under.
    const float volume = extent.x * extent.y * extent.z * submerged;
    const float gravity = std::abs(Physics::Gravity().y);
    Vec3 force(0, density * volume * gravity, 0);
    const Vec3 v = rb->Velocity();
    // Drag grows with speed, as water's does, so a dropped body sinks in and comes back up to
    // float rather than leaping out again.
    force -= v * (waterDrag * submerged * rb->Mass() * (1 + glm::length(v)));
    // The zero test keeps normalize from dividing by zero. A body faster than the current is held
    // back by a negative lag. Drag still works against the body's full velocity, so it drifts
    // slower than the water: with the defaults and a current along the surface, 2 - v = 3 * v * (1
    // + v) settles near 0.39.
    if (flow != Vec3(0)) {
        const Vec3 axis = glm::normalize(flow);
        const float lag = glm::dot(flow - v, axis);
        force += axis * (lag * kFlowGrip * forceScale_ * submerged * rb->Mass());
    }
    rb->AddForce(force, ForceMode::Force);
}

void WaterSurface::Splash(float localX, float halfWidth, float speed) {
    if (heights_.empty()) return;
    const std::size_t from = ColumnAt(localX - halfWidth);
    const std::size_t to = ColumnAt(localX + halfWidth);
    // A fall at speed 2 with splashWave 0.6 takes 1.2 from the speed of each column hit and gives
    // 0.6 to the one on either side.
    for (std::size_t i = from; i <= to; ++i) speeds_[i] -= splashWave * speed;
    // The water thrown aside rises on both flanks.
    if (from > 0) speeds_[from - 1] += 0.5f * splashWave * speed;
    if (to + 1 < speeds_.size()) speeds_[to + 1] += 0.5f * splashWave * speed;
}

void WaterSurface::OnLateStep() {
    RebuildMesh();
}

void WaterSurface::RebuildMesh() {
    if (!mesh_ || heights_.size() < 2) return;
    const std::size_t n = heights_.size();
    const float half = size.x * 0.5f;
    const float back = size.y * 0.5f;
    std::vector<Vec3>& vertices = vertices_;
    std::vector<Vec3>& normals = normals_;
    std::vector<Vec2>& uvs = uvs_;
    std::vector<std::uint32_t>& indices = indices_;
    vertices.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    const float step = size.x / float(n - 1);
    auto x = [&](std::size_t i) { return -half + step * float(i); };
    // A mirrored (negative) width still clamps to its own span.
    const float reach = std::abs(half);
    auto y = [&](std::size_t i) { return LocalHeightAt(std::clamp(x(i), -reach, reach)); };
    // Top: a front and a back row, normals from the slope.
    for (std::size_t i = 0; i < n; ++i) {
        // Water of no width has no slope to read; its normals point straight up.
        const float rise = y(std::min(i + 1, n - 1)) - y(i == 0 ? 0 : i - 1);
        const float slope = step != 0 ? rise / (2 * step) : 0.0f;
        const Vec3 normal = glm::normalize(Vec3(-slope, 1, 0));
        const float u = float(i) / float(n - 1);
        for (float z : {-back, back}) {
            vertices.emplace_back(x(i), y(i), z);
            normals.push_back(normal);
            uvs.emplace_back(u, z < 0 ? 0.0f : 1.0f);
        }
    }
    // Front face down to the bottom: the side the camera sees.
    const auto frontFirst = std::uint32_t(vertices.size());
    // The upper edge repeats positions from the top's z = -back row, because a vertex holds one
    // normal and the front face needs its own.
    for (std::size_t i = 0; i < n; ++i) {
        const float u = float(i) / float(n - 1);
        vertices.emplace_back(x(i), -depth, -back);
        vertices.emplace_back(x(i), y(i), -back);
        normals.insert(normals.end(), 2, Vec3(0, 0, -1));
        uvs.emplace_back(u, 0.0f);
        uvs.emplace_back(u, 1.0f);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Clockwise as seen from the front (above for the top, -z for the front face).
        const auto a = std::uint32_t(2 * i);
        // Each column owns two neighbouring vertices, so the next column starts at a + 2. Column 1
        // gives the triangles 2, 3, 5 and 2, 5, 4.
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        const std::uint32_t f = frontFirst + std::uint32_t(2 * i);
        indices.insert(indices.end(), {f, f + 1, f + 3, f, f + 3, f + 2});
    }
    mesh_->AssignVertices(vertices);
    mesh_->AssignNormals(normals);
    mesh_->AssignUvs(uvs);
    mesh_->AssignIndices(indices);
}

}  // namespace sl

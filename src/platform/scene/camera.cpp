/*
 * Turns a camera's settings and transform into view and projection matrices, and maps points
 * between world, viewport and screen with them. View and Projection are the base: a custom matrix
 * replaces either one, and the mappings then follow it. Points go forward through both matrices
 * and a divide by w; the way back unprojects a line from near to far plane and picks a depth on
 * it. Enabled cameras list themselves in gCameras, while gCurrent is set from outside.
 */
#include "platform/scene/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"

namespace sl {
namespace {

/// Below this a projection's width, height or depth range counts as zero and is widened to it,
/// so degenerate settings give a usable matrix instead of infinities.
constexpr double kMinExtent = 1e-6;
/// A clip-space w this close to zero is a point in the camera's own plane.
constexpr double kMinW = 1e-12;

// Raw pointers: an entry is valid only because OnEnable adds it and OnDisable removes it.
RunWide<std::vector<Camera*>> gCameras;
RunWide<Ref<Camera>> gCurrent;

// Keeps the sign, so a reversed range stays reversed: with a least of 1e-6, -1e-9 becomes -1e-6
// and 0 becomes 1e-6.
double AtLeast(double value, double least) {
    return std::abs(value) < least ? std::copysign(least, value) : value;
}

double SignOf(double value) {
    return value < 0 ? -1.0 : 1.0;
}

// glm indexes matrices by column first, so a row has to be gathered across the four columns.
glm::dvec4 Row(const glm::dmat4& m, int row) {
    return {m[0][row], m[1][row], m[2][row], m[3][row]};
}

glm::dvec3 Divide(const glm::dvec4& h) {
    return glm::dvec3(h) / AtLeast(h.w, kMinW);
}

}  // namespace

// The registry

Camera* Camera::Main() {
    // Lets callers ask before an engine exists; Engine::Current() is reached only past this check.
    if (!Engine::Exists()) return nullptr;
    // Asked many times a frame: walks the tag index without copying it.
    for (SceneObject* object : Engine::Current().TaggedObjects("MainCamera")) {
        if (!object->IsAlive()) continue;
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            auto* camera = dynamic_cast<Camera*>(&object->ComponentAt(i));
            if (camera && camera->IsAlive() && camera->Enabled()) return camera;
        }
    }
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while walking it invalidates
// the iteration.
const std::vector<Camera*>& Camera::AllCameras() {
    return *gCameras;
}

Camera* Camera::Current() {
    return gCurrent->Get();
}

void Camera::SetCurrent(Camera* camera) {
    *gCurrent = Ref<Camera>(camera);
}

void Camera::OnEnable() {
    gCameras->push_back(this);
}

void Camera::OnDisable() {
    std::erase(*gCameras, this);
}

// Settings

float Camera::Aspect() const {
    // The test is for above 0 rather than non-zero because level data writes aspect_ directly,
    // without SetAspect's clamping. An empty pixel rect gives 1 instead of a division by zero.
    if (aspect_ > 0) return aspect_;
    ScreenRect pixels = PixelRect();
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetLayerCullDistances(std::span<const float> distances) {
    // Cleared first so that a short list leaves no old distances in the remaining layers.
    layerCullDistances_.fill(0);
    std::copy_n(distances.begin(), std::min<std::size_t>(distances.size(), kLayerCount),
                layerCullDistances_.begin());
}

std::vector<float> Camera::LayerCullDistanceList() const {
    return {layerCullDistances_.begin(), layerCullDistances_.end()};
}

ScreenRect Camera::PixelRect() const {
    auto width = float(Screen::Width());
    auto height = float(Screen::Height());
    // The edges are clamped, not the width, so a rect hanging off the screen loses just its outer
    // part: x -0.25 with width 0.5 on a 1000-pixel screen gives x 0 and width 250. A negative
    // width ends as 0.
    float x0 = std::clamp(rect_.x, 0.0f, 1.0f);
    float y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f);
    float y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
    return {x0 * width, y0 * height, std::max(0.0f, x1 - x0) * width, std::max(0.0f, y1 - y0) * height};
}

int Camera::PixelWidth() const {
    return int(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return int(std::lround(PixelRect().height));
}

// Matrices, worked in double so that round trips through them stay close

glm::dmat4 Camera::View() const {
    if (customView_) return glm::dmat4(*customView_);
    const Transform& t = GetTransform();
    glm::dmat4 rotation = glm::mat4_cast(glm::dquat(t.Rotation()));
    // The transpose of a pure rotation is its inverse, which is also why scale plays no part.
    glm::dmat4 view = glm::transpose(rotation);
    // The fourth column is still (0, 0, 0, 1) here, so this yields the rotated negative position
    // with w 1. An unrotated camera at z -10 gets a translation of +10, putting the world origin
    // at depth 10.
    view[3] = view * glm::dvec4(-glm::dvec3(t.Position()), 1.0);
    return view;
}

glm::dmat4 Camera::Projection() const {
    if (customProjection_) return glm::dmat4(*customProjection_);
    const double n = near_;
    const double f = far_;
    const double range = AtLeast(f - n, kMinExtent);
    const double aspect = AtLeast(Aspect(), kMinExtent);
    glm::dmat4 p(0.0);
    if (orthographic_) {
        const double halfHeight = AtLeast(orthographicSize_, kMinExtent);
        // With size 5 and aspect 2 the x scale is 1/10, so x from -10 to 10 fills the width.
        p[0][0] = 1.0 / (halfHeight * aspect);
        p[1][1] = 1.0 / halfHeight;
        p[2][2] = 2.0 / range;
        p[3][2] = -(f + n) / range;
        p[3][3] = 1.0;
    } else {
        const double focal = 1.0 / AtLeast(std::tan(double(fieldOfView_) * kDeg2Rad * 0.5), kMinExtent);
        p[0][0] = focal / aspect;
        p[1][1] = focal;
        // With w equal to z, depth n gives -n / n = -1 and depth f gives f / f = 1. A 60 degree
        // view has a focal factor of about 1.73.
        p[2][2] = (f + n) / range;
        p[2][3] = 1.0;  // w is the depth: the camera looks along +z
        p[3][2] = -2.0 * f * n / range;
    }
    return p;
}

Mat4 Camera::WorldToCameraMatrix() const {
    return Mat4(View());
}
Mat4 Camera::CameraToWorldMatrix() const {
    return Mat4(glm::inverse(View()));
}
Mat4 Camera::ProjectionMatrix() const {
    return Mat4(Projection());
}

Mat4 Camera::CullingMatrix() const {
    if (customCulling_) return *customCulling_;
    // Multiplied in double and narrowed once at the end.
    return Mat4(Projection() * View());
}

Mat4 Camera::CalculateObliqueMatrix(Vec4 clipPlane) const {
    // The near plane in clip space is row 2 + row 3. Make it the clip plane, scaled so that the far
    // plane (row 3 - row 2) still passes through the frustum corner farthest along the plane.
    glm::dmat4 p = Projection();
    glm::dmat4 inverse = glm::inverse(p);
    glm::dvec4 plane(clipPlane);
    // Planes transform by the inverse transpose. The signs of the result tell which far corner
    // lies farthest along the plane; SignOf never returns 0, so a corner is picked even for a
    // plane square to the view.
    glm::dvec4 clipSpacePlane = glm::transpose(inverse) * plane;
    glm::dvec4 corner = inverse * glm::dvec4(SignOf(clipSpacePlane.x), SignOf(clipSpacePlane.y), 1.0, 1.0);
    glm::dvec4 row3 = Row(p, 3);
    // Corner's clip-space w is 1, so the new row 2 gives 2 - 1 = 1 there and its depth stays at
    // the far plane. On the clip plane itself the row gives -w, which is depth -1, the near plane.
    double scale = 2.0 * glm::dot(row3, corner) / AtLeast(glm::dot(plane, corner), kMinW);
    glm::dvec4 row2 = plane * scale - row3;
    for (int column = 0; column < 4; ++column) p[column][2] = row2[column];
    return Mat4(p);
}

// Mappings

std::pair<glm::dvec3, glm::dvec3> Camera::ViewportLine(double x, double y) const {
    // Depths -1 and 1 are the near and far planes; viewport 0.5 becomes 0, the middle. Points
    // outside 0 to 1 are not clamped.
    glm::dmat4 inverse = glm::inverse(Projection());
    double nx = x * 2.0 - 1.0;
    double ny = y * 2.0 - 1.0;
    return {Divide(inverse * glm::dvec4(nx, ny, -1.0, 1.0)), Divide(inverse * glm::dvec4(nx, ny, 1.0, 1.0))};
}

glm::dvec3 Camera::CameraPointAt(double x, double y, double z) const {
    auto [nearPoint, farPoint] = ViewportLine(x, y);
    double span = farPoint.z - nearPoint.z;
    // The fraction is linear in camera-space depth and is not clamped, so depths outside the
    // planes extrapolate along the line. With planes at 0.3 and 1000, z 500.15 gives t 0.5. A line
    // without depth yields its near point.
    double t = std::abs(span) < kMinW ? 0.0 : (z - nearPoint.z) / span;
    return nearPoint + (farPoint - nearPoint) * t;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    glm::dvec4 camera = View() * glm::dvec4(glm::dvec3(world), 1.0);
    glm::dvec3 ndc = Divide(Projection() * camera);
    // Returns the camera-space depth, not the clip depth, since ViewportToWorldPoint needs it to
    // go back. In perspective, a point behind the camera has negative z and mirrored x and y, so
    // check z before using them.
    return {float(ndc.x * 0.5 + 0.5), float(ndc.y * 0.5 + 0.5), float(camera.z)};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    glm::dvec3 camera = CameraPointAt(viewport.x, viewport.y, viewport.z);
    return Vec3(glm::inverse(View()) * glm::dvec4(camera, 1.0));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    ScreenRect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    ScreenRect pixels = PixelRect();
    // A rect without width or height maps to 0 instead of dividing by zero. For a rect starting at
    // 400 and 400 wide, screen x 600 gives 0.5.
    float x = pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0.0f;
    float y = pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return {x, y, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    auto [nearPoint, farPoint] = ViewportLine(viewport.x, viewport.y);
    glm::dmat4 toWorld = glm::inverse(View());
    glm::dvec3 from = glm::dvec3(toWorld * glm::dvec4(nearPoint, 1.0));
    glm::dvec3 to = glm::dvec3(toWorld * glm::dvec4(farPoint, 1.0));
    // The origin lies on the near plane, not at the camera's position, so distances along the ray
    // count from there.
    return {Vec3(from), Vec3(glm::normalize(to - from))};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 viewport = ScreenToViewportPoint({screen, 0});
    return ViewportPointToRay({viewport.x, viewport.y});
}

std::array<Vec3, 4> Camera::CalculateFrustumCorners(ScreenRect viewport, float z) const {
    const double left = viewport.x;
    const double right = double(viewport.x) + viewport.width;
    const double bottom = viewport.y;
    const double top = double(viewport.y) + viewport.height;
    // For a 90 degree view with aspect 1, the full viewport at z 10 starts at (-10, -10, 10) and
    // goes clockwise on screen.
    return {Vec3(CameraPointAt(left, bottom, z)), Vec3(CameraPointAt(left, top, z)),
            Vec3(CameraPointAt(right, top, z)), Vec3(CameraPointAt(right, bottom, z))};
}

// Fields bind straight to members, bypassing the setters; layerCullDistances goes through its
// setter, which fits a list of another length to the 32 layers. Custom matrices and invertCulling_
// are not described here.
void Camera::Describe(TypeInfo<Camera>& type) {
    type.Field("clearFlags", &Camera::clearFlags_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("aspect", &Camera::aspect_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("depth", &Camera::depth_)
        .Field("rect", &Camera::rect_)
        .Property("layerCullDistances", &Camera::LayerCullDistanceList, &Camera::SetLayerCullDistanceList)
        .Field("layerCullSpherical", &Camera::layerCullSpherical_);
}

}  // namespace sl

#pragma once
/// Cameras as geometry: where a view looks from, how it projects, which layers it sees, and the
/// mappings between world, viewport and screen. Nothing here draws.

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/math/ray.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/screen.h"
#include "platform/scene/type_info.h"

namespace sl {

/// What a camera fills its rect with before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<std::string_view, CameraClearFlags> kNames[] = {
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing},
    };
};

/// A view into the scene from its object's position and rotation. Scale never mirrors a view:
/// like every axis, the camera's come from rotation alone.
///
/// Camera space is left-handed like the world: x right, y up, the camera looking along +z, in
/// world units. The projection maps it to clip space with x, y and depth each -1 to 1 after the
/// divide by w; depth -1 is the near plane, 1 the far plane.
///
/// Viewport points are fractions of the camera's own rect (0, 0 its bottom-left corner), with z the
/// depth along the view axis in world units. Screen points are pixels from the screen's
/// bottom-left corner, with the same z.
class Camera final : public Component {
public:
    static constexpr int kLayerCount = 32;

    /// The first enabled camera on an active object tagged "MainCamera"; none while all are off.
    static Camera* Main();
    /// Enabled cameras on active objects, in the order they were switched on.
    static const std::vector<Camera*>& AllCameras();
    /// The camera whose about-to-draw notices (or drawing) are under way; none otherwise.
    static Camera* Current();
    /// Set by whoever draws or sends about-to-draw notices, and cleared after.
    static void SetCurrent(Camera* camera);

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the view's height in world units, when orthographic.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    /// Vertical, in degrees, when perspective.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// Width over height: the pixel rect's, unless set.
    float Aspect() const;
    /// A value of 0 or less goes back to following the pixel rect.
    void SetAspect(float aspect) { aspect_ = aspect > 0 ? aspect : 0; }
    void ResetAspect() { aspect_ = 0; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    /// Cameras draw in increasing depth.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    LayerMask CullingMask() const { return cullingMask_; }
    void SetCullingMask(LayerMask mask) { cullingMask_ = mask; }
    /// Per layer: objects lying wholly beyond this distance are culled; 0 leaves it to the far plane.
    const std::array<float, kLayerCount>& LayerCullDistances() const { return layerCullDistances_; }
    /// Layers past the end of `distances` get 0; entries past the last layer are ignored.
    void SetLayerCullDistances(std::span<const float> distances);
    /// Measure layer cull distances from the camera's position rather than along its view axis.
    bool LayerCullSpherical() const { return layerCullSpherical_; }
    void SetLayerCullSpherical(bool spherical) { layerCullSpherical_ = spherical; }
    /// The part of the screen drawn into, in fractions of the screen.
    ScreenRect Rect() const { return rect_; }
    void SetRect(ScreenRect rect) { rect_ = rect; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Vec4 BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Vec4 rgba) { backgroundColor_ = rgba; }
    /// Draw with front and back faces swapped, for views through a mirroring matrix.
    bool InvertCulling() const { return invertCulling_; }
    void SetInvertCulling(bool invert) { invertCulling_ = invert; }

    /// The rect in pixels, clipped to the screen.
    ScreenRect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    /// World to camera space; from the transform unless set.
    Mat4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Mat4& matrix) { customView_ = matrix; }
    void ResetWorldToCameraMatrix() { customView_.reset(); }
    Mat4 CameraToWorldMatrix() const;
    /// Camera to clip space; from the settings unless set.
    Mat4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Mat4& matrix) { customProjection_ = matrix; }
    void ResetProjectionMatrix() { customProjection_.reset(); }
    /// World to clip space for visibility tests: projection times world-to-camera unless set.
    Mat4 CullingMatrix() const;
    void SetCullingMatrix(const Mat4& matrix) { customCulling_ = matrix; }
    void ResetCullingMatrix() { customCulling_.reset(); }
    /// The current projection with its near plane replaced by `clipPlane`, given in camera space
    /// (xyz its normal, w its offset: points with dot(xyz, p) + w < 0 are clipped). The far
    /// corners stay where they were. The plane must face into the view.
    Mat4 CalculateObliqueMatrix(Vec4 clipPlane) const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    /// From the near plane through the viewport point, away from the camera.
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    /// The corners of a viewport rectangle at depth `z`, in camera space, in the order
    /// bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> CalculateFrustumCorners(ScreenRect viewport, float z) const;

    static void Describe(TypeInfo<Camera>& type);

private:
    void OnEnable() override;
    void OnDisable() override;

    glm::dmat4 View() const;
    glm::dmat4 Projection() const;
    /// The camera-space point at depth `z` on the line through a viewport point.
    glm::dvec3 CameraPointAt(double x, double y, double z) const;
    /// Both ends of the line through a viewport point, on the near and far planes, in camera space.
    std::pair<glm::dvec3, glm::dvec3> ViewportLine(double x, double y) const;

    std::vector<float> LayerCullDistanceList() const;
    void SetLayerCullDistanceList(std::vector<float> distances) { SetLayerCullDistances(distances); }

    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float aspect_ = 0;  // 0: follow the pixel rect
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    LayerMask cullingMask_ = LayerMask::Everything();
    std::array<float, kLayerCount> layerCullDistances_{};
    bool layerCullSpherical_ = false;
    ScreenRect rect_;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Vec4 backgroundColor_{0.19f, 0.3f, 0.47f, 0};
    bool invertCulling_ = false;
    std::optional<Mat4> customView_;
    std::optional<Mat4> customProjection_;
    std::optional<Mat4> customCulling_;
};

}  // namespace sl

#include "platform/render/planar_reflection.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/render_system.h"
#include "platform/render/shader.h"
#include "platform/scene/camera.h"
#include "platform/scene/transform.h"

namespace sl {

namespace {

// The surface samples the reflection where it stands on screen: the reflected camera shares the
// viewer's projection, so a point seen through the mirror sits at the same picture position in both.
// In recursion mode the picture is mapped by the mesh's own coordinates instead.
constexpr const char* kMirrorVertex = R"(
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec2 v_Uv;
out vec4 v_Clip;
void main() {
    vec4 world = sl_Model * vec4(sl_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Uv = sl_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = sl_ViewProj * world;
    v_Clip = gl_Position;
}
)";

constexpr const char* kMirrorFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec2 v_Uv;
in vec4 v_Clip;
void main() {
#ifdef MIRROR_RECURSION
    vec2 uv = v_Uv;
#else
    vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
#endif
    vec4 c = texture(_MainTex, uv) * _Color;
    sl_FragColor = vec4(sl_Fog(c.rgb, v_WorldPos), 1.0);
}
)";

}  // namespace

void RegisterMirrorShader() {
    ShaderSource s{.name = "Sightline/Mirror", .vertex = kMirrorVertex, .fragment = kMirrorFragment};
    s.properties = {{"_Color", ShaderPropertyType::Color, Vec4(1)},
                    {"_MainTex", ShaderPropertyType::Texture, Vec4(0)}};
    s.keywords = {"MIRROR_RECURSION"};
    // Mirrors throw no shadow of their own; what stands in front of them does.
    s.castsShadows = false;
    Shader::Register(std::move(s));
}

Mat4 PlanarReflectionMatrix(Vec4 plane) {
    const Vec3 n(plane);
    const float d = plane.w;
    Mat4 m(1.0f);
    // Columns: I - 2 n nT in the upper block, -2 d n as the translation.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) m[c][r] = (r == c ? 1.0f : 0.0f) - 2.0f * n[r] * n[c];
    }
    m[3] = Vec4(-2.0f * d * n, 1.0f);
    return m;
}

Vec4 CameraSpacePlane(const Mat4& worldToCamera, Vec3 point, Vec3 normal) {
    const Vec3 p(worldToCamera * Vec4(point, 1.0f));
    // Normals go through the inverse transpose; a mirroring view keeps them right that way too.
    const Vec3 n = glm::normalize(Vec3(glm::inverseTranspose(worldToCamera) * Vec4(normal, 0.0f)));
    return {n, -glm::dot(p, n)};
}

void PoseReflectionCamera(Camera& reflection, const Camera& source, const PlanarReflectionView& view) {
    const Mat4 mirror = PlanarReflectionMatrix(view.plane);
    const Transform& eye = source.GetTransform();
    const Vec3 position(mirror * Vec4(eye.Position(), 1.0f));
    const Vec3 target(mirror * Vec4(eye.Position() + eye.Forward(), 1.0f));
    Transform& tm = reflection.GetTransform();
    tm.SetPosition(position);
    tm.LookAt(target, view.up);
    reflection.SetWorldToCameraMatrix(source.WorldToCameraMatrix() * mirror);
}

void RenderPlanarReflection(Camera& reflection, const PlanarReflectionView& view) {
    const bool invertWas = reflection.InvertCulling();
    // Through a mirroring view every face turns around.
    reflection.SetInvertCulling(true);
    if (view.oblique) {
        const Mat4 viewMatrix = reflection.WorldToCameraMatrix();
        const Mat4 projection = reflection.ProjectionMatrix();
        const Vec4 clip = CameraSpacePlane(viewMatrix, view.clipPoint, view.clipNormal);
        reflection.SetProjectionMatrix(reflection.CalculateObliqueMatrix(clip));
        // The oblique near plane wrecks the far plane's test: cull with the plain frustum.
        reflection.SetCullingMatrix(projection * viewMatrix);
        RenderCamera(reflection);
        reflection.ResetProjectionMatrix();
        reflection.ResetCullingMatrix();
    } else {
        RenderCamera(reflection);
    }
    reflection.SetInvertCulling(invertWas);
}

}  // namespace sl

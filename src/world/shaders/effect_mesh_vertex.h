#pragma once
/// The vertex stage the world's effect shaders share: world and object positions, normal, the
/// picture's and the lightmap's coordinates, vertex colour and clip position.

namespace sl::effect_shader {

inline constexpr const char* kMeshVertex = R"(
uniform vec4 _MainTex_ST;
uniform vec4 _LightMap_ST;
out vec3 v_WorldPos;
out vec3 v_ObjectPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec2 v_LightUv;
out vec4 v_Color;
out vec4 v_Clip;
void main() {
    vec4 world = sl_Model * vec4(sl_Position, 1.0);
    v_WorldPos = world.xyz;
    v_ObjectPos = sl_Position;
    v_Normal = sl_ObjectToWorldNormal(sl_Normal);
    v_Uv = sl_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_LightUv = sl_Uv * _LightMap_ST.xy + _LightMap_ST.zw;
    v_Color = sl_Color;
    gl_Position = sl_ViewProj * world;
    v_Clip = gl_Position;
}
)";

}  // namespace sl::effect_shader

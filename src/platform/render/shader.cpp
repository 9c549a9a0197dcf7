/*
 * Holds the registry of shaders by name, the GLSL preludes put before their text, and the global
 * property values. Find adds the built-in shaders on first use; GetProgram then returns a cached
 * GL program for a set of keywords and features, or has Build compile and link one. Build also
 * lists the program's uniforms, parting those the engine sets from those materials fill, and fixes
 * the texture unit of each sampler it accepts. Cached programs belong to one GL context generation
 * and are forgotten when it changes.
 */
#include "platform/render/shader.h"

#include <algorithm>

#include "platform/render/builtin_shaders.h"
#include "platform/render/gl_api.h"
#include "platform/render/material.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Shaders are code, not run state: they stay registered across engine resets.
struct Registry {
    // Each shader sits in its own heap block, so pointers and references to it stay valid as the
    // map grows. The transparent comparison lets a string_view be looked up without making a
    // string.
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> byName;
    bool builtinsAdded = false;
};

// Built on first call, so it is ready whichever static initializer asks first.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Global values are run state, unlike the shaders, and so are kept outside the registry.
RunWide<PropertyBlock> gGlobals;

// GLSL wants the version directive before anything else, so this leads both stage texts, ahead of
// the defines.
constexpr const char* kVersion = "#version 300 es\n";

// Goes into both stages. The precision lines matter: fragment shaders have no default float
// precision, and a uniform used by both stages must have the same precision in each or linking
// fails. In sl_ShadowParams x is the shadow's strength (0 or less turns it off), y below 0.5 asks
// for hard edges, z is the size of a texel in the shadow map and w the push along the normal.
constexpr const char* kCommonPrelude = R"(precision highp float;
precision highp int;
uniform mat4 sl_ViewProj;
uniform mat4 sl_View;
uniform mat4 sl_InverseViewProj;
uniform vec4 sl_CameraPos;
uniform vec4 sl_Time;
uniform vec4 sl_ScreenSize;
uniform mat4 sl_ShadowMatrix;
uniform vec4 sl_ShadowParams;
// Where a surface point reads the sun's shadow (texel and depth), pushed out along its normal
// against acne on slopes. The light's box is orthographic, so vertex stages may compute it for
// their fragments to interpolate.
vec3 sl_ShadowCoord(vec3 worldPos, vec3 n) {
    vec4 p = sl_ShadowMatrix * vec4(worldPos + n * sl_ShadowParams.w, 1.0);
    return p.xyz / p.w;
}
)";

// The cofactor matrix is the inverse transpose times the determinant, so normals need no matrix
// inverse: a scale of (2, 1, 1) gives a diagonal of (1, 2, 2), which normalizes like (0.5, 1, 1).
// The determinant's sign is put back for mirrored models. The mat4 input takes locations 4 to 7,
// so the next free one is 8.
constexpr const char* kVertexPrelude = R"(layout(location = 0) in vec3 sl_Position;
layout(location = 1) in vec3 sl_Normal;
layout(location = 2) in vec2 sl_Uv;
layout(location = 3) in vec4 sl_Color;
layout(location = 4) in mat4 sl_Model;
// Normals through the model matrix, right under non-uniform and negative scale.
vec3 sl_ObjectToWorldNormal(vec3 n) {
    mat3 m = mat3(sl_Model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cofactor[0]);
    return normalize(cofactor * n) * (det < 0.0 ? -1.0 : 1.0);
}
)";

// The 8 in the light arrays and loop is written out and must agree with kMaxLights. A light
// position's w below 0 marks a directional light with xyz pointing towards it; otherwise w is one
// over the squared range: range 10 gives 0.01, and at distance 5 the light keeps 0.75 squared,
// about 0.56. A spot's w is the cosine of its outer edge, and values of -1.5 or less, which no
// cosine reaches, mean no cone. Linear fog runs from z to w: with 10 and 50, a point at distance
// 20 keeps 0.75 of its colour.
constexpr const char* kFragmentPrelude = R"(precision highp sampler2DShadow;
// The vertices' colour input; white, with nothing to interpolate, for a mesh without colours.
#ifdef SL_WHITE_VERTICES
#define SL_VERTEX_COLOR(name) const vec4 name = vec4(1.0)
#else
#define SL_VERTEX_COLOR(name) in vec4 name
#endif
uniform vec4 sl_FogColor;
uniform vec4 sl_FogParams;
uniform vec3 sl_AmbientSky;
uniform vec3 sl_AmbientEquator;
uniform vec3 sl_AmbientGround;
uniform vec4 sl_MainLightDir;
uniform vec3 sl_MainLightColor;
uniform sampler2DShadow sl_ShadowMap;
uniform vec4 sl_ShadowFade;
uniform int sl_LightCount;
uniform vec4 sl_LightPosition[8];
uniform vec4 sl_LightColor[8];
uniform vec4 sl_LightSpot[8];

vec3 sl_Ambient(vec3 n) {
    // One blend towards the pole the normal leans to: a select, not two blends and a branch.
    return mix(sl_AmbientEquator, n.y >= 0.0 ? sl_AmbientSky : sl_AmbientGround, abs(n.y));
}

// pow(c, s) for highlights (s of 4 or more), without the driver's slow exp2 and log2: e^(s ln c) with
// ln c to its second order and e^x as (1 + x / 64)^64; within 0.005 of the exact value.
float sl_HighlightPow(float c, float s) {
    float t = 1.0 - max(c, 0.0);
    float b = max(1.0 - s * (1.0 / 64.0) * t * (1.0 + 0.5 * t), 0.0);
    b *= b;
    b *= b;
    b *= b;
    b *= b;
    b *= b;
    return b * b;
}

// The sun's light at `worldPos` (1 in full light), read at `uvz` from `sl_ShadowCoord`.
float sl_ShadowAt(vec3 uvz, vec3 worldPos) {
#ifndef SL_SHADOWS
    return 1.0;
#else
    if (sl_ShadowParams.x <= 0.0) return 1.0;
    // One filtered tap blends the four nearest comparisons: a soft edge a texel wide for the
    // price of one look-up. Hard shadows take the tap at the texel's centre.
    if (sl_ShadowParams.y < 0.5) {
        float texels = 1.0 / sl_ShadowParams.z;
        uvz.xy = (floor(uvz.xy * texels) + 0.5) / texels;
    }
    float lit = texture(sl_ShadowMap, uvz);
    // Beside the picture its border reads as lit (no caster is drawn there); beyond its far end the
    // clamped depth would not, so that is lit here.
    lit = max(lit, step(1.0, uvz.z));
    // Fades out towards the shadow distance so the edge of the shadowed area does not show:
    // sl_ShadowFade.z - d * sl_ShadowFade.y is the shadow's remaining weight. Written as the view
    // direction's length, which lit shaders compute anyway and the compiler then shares.
    float d = length(sl_CameraPos.xyz - worldPos);
    float weight = clamp(sl_ShadowFade.z - d * sl_ShadowFade.y, 0.0, 1.0) * sl_ShadowParams.x;
    return 1.0 - weight * (1.0 - lit);
#endif
}

float sl_Shadow(vec3 worldPos, vec3 n) {
#ifndef SL_SHADOWS
    return 1.0;
#else
    return sl_ShadowAt(sl_ShadowCoord(worldPos, n), worldPos);
#endif
}

// The main light's share of a surface lit through `shadow` (1 in full light), without and with the
// highlight; shaders that need both look the shadow up once, those with `sl_ShadowCoord` from
// their vertices through `sl_MainShadowAt`.
float sl_MainShadowAt(vec3 n, vec3 uvz, vec3 worldPos) {
    if (sl_MainLightDir.w <= 0.0) return 0.0;
    // Both sides run anyway on the software driver: a select is cheaper than the branch.
    float lit = sl_ShadowAt(uvz, worldPos);
    return dot(n, sl_MainLightDir.xyz) > 0.0 ? lit : 0.0;
}

float sl_MainShadow(vec3 n, vec3 worldPos) {
    if (sl_MainLightDir.w <= 0.0) return 0.0;
    float lit = sl_Shadow(worldPos, n);
    return dot(n, sl_MainLightDir.xyz) > 0.0 ? lit : 0.0;
}

vec3 sl_MainDiffuse(vec3 n, float shadow) {
    if (sl_MainLightDir.w <= 0.0) return vec3(0.0);
    return sl_MainLightColor * max(dot(n, sl_MainLightDir.xyz), 0.0) * shadow;
}

vec3 sl_MainHighlight(vec3 n, vec3 viewDir, float shininess, float shadow) {
    // No test of the shadow: a shadow of 0 gives no highlight already.
    if (sl_MainLightDir.w <= 0.0 || shininess <= 0.0) return vec3(0.0);
    vec3 h = normalize(sl_MainLightDir.xyz + viewDir);
    return sl_MainLightColor * (sl_HighlightPow(dot(n, h), shininess) * shadow);
}

vec3 sl_MainLight(vec3 n, vec3 worldPos) {
    return sl_MainDiffuse(n, sl_MainShadow(n, worldPos));
}

vec3 sl_MainSpecular(vec3 n, vec3 viewDir, float shininess, vec3 worldPos) {
    return sl_MainHighlight(n, viewDir, shininess, sl_MainShadow(n, worldPos));
}

vec3 sl_PointLights(vec3 n, vec3 worldPos, vec3 viewDir, float shininess) {
    vec3 sum = vec3(0.0);
#ifdef SL_LIGHTS
    for (int i = 0; i < 8; ++i) {
        if (i >= sl_LightCount) break;
        vec3 l;
        float atten = 1.0;
        if (sl_LightPosition[i].w < 0.0) {
            l = sl_LightPosition[i].xyz;  // a further directional light
        } else {
            vec3 toLight = sl_LightPosition[i].xyz - worldPos;
            float distSq = dot(toLight, toLight);
            l = toLight * inversesqrt(max(distSq, 1e-8));
            float range = clamp(1.0 - distSq * sl_LightPosition[i].w, 0.0, 1.0);
            atten = range * range;  // smooth fall to nothing at the light's range
        }
        if (sl_LightSpot[i].w > -1.5) {
            float cosAngle = dot(-l, sl_LightSpot[i].xyz);
            atten *= smoothstep(sl_LightSpot[i].w, mix(sl_LightSpot[i].w, 1.0, 0.25), cosAngle);
        }
        float ndl = max(dot(n, l), 0.0);
        float spec = shininess > 0.0 ? sl_HighlightPow(dot(n, normalize(l + viewDir)), shininess) : 0.0;
        sum += sl_LightColor[i].rgb * atten * (ndl + spec * 0.25);
    }
#endif
    return sum;
}

vec3 sl_Fog(vec3 color, vec3 worldPos) {
#ifndef SL_FOG
    return color;
#else
    if (sl_FogParams.x < 0.5) return color;
    float d = length(sl_CameraPos.xyz - worldPos);
    // The curve is compiled in: every branch would run, two exponentials among them.
#if defined(SL_FOG_EXP2)
    float e = sl_FogParams.y * d;
    float f = exp(-e * e);
#elif defined(SL_FOG_EXP)
    float f = exp(-sl_FogParams.y * d);
#else
    float f = clamp((sl_FogParams.w - d) / max(sl_FogParams.w - sl_FogParams.z, 1e-5), 0.0, 1.0);
#endif
    return mix(sl_FogColor.rgb, color, f);
#endif
}
)";

// Returns 0 after logging the driver's message when the text does not compile. Line numbers in
// that message count from the version line, through the defines and preludes, not from the start
// of the shader's own text.
unsigned Compile(GLenum stage, const std::string& text, const std::string& shaderName) {
    GLuint id = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(id, 1, &source, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string message(4096, '\0');
        GLsizei length = 0;
        glGetShaderInfoLog(id, GLsizei(message.size()), &length, message.data());
        message.resize(std::size_t(length));
        log::Error("shader \"{}\" ({}) does not compile: {}", shaderName,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
        glDeleteShader(id);
        return 0;
    }
    return id;
}

// Build gives texture units only to the types listed here; another sampler type would pass as a
// plain uniform without a unit.
bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_CUBE;
}

}  // namespace

Shader* Shader::Find(std::string_view name) {
    Registry& registry = TheRegistry();
    if (!registry.builtinsAdded) {
        // Set before the call, so a Find made during registration does not start it again.
        registry.builtinsAdded = true;
        RegisterBuiltinShaders();
    }
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second.get();
}

Shader& Shader::Register(ShaderSource source) {
    Registry& registry = TheRegistry();
    auto it = registry.byName.find(source.name);
    if (it != registry.byName.end()) {
        // Replacing happens inside the existing object, so materials holding a pointer to it
        // follow along, and the next GetProgram compiles the new text. Program pointers handed out
        // earlier are dangling after the clear.
        Shader& shader = *it->second;
        shader.source_ = std::move(source);
        shader.programs_.clear();
        shader.failed_ = false;
        return shader;
    }
    // Copied first, because the next statement moves the source away, name included.
    std::string name = source.name;
    auto shader = std::unique_ptr<Shader>(new Shader(std::move(source)));
    Shader& ref = *shader;
    registry.byName.emplace(std::move(name), std::move(shader));
    return ref;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : source_.properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool Shader::IsKeyword(std::string_view keyword) const {
    return std::find(source_.keywords.begin(), source_.keywords.end(), keyword) != source_.keywords.end();
}

// Returns the cached variant or builds it on first request. The pointer stays owned by the shader
// and lasts until the shader is replaced or the GL context changes.
Shader::Program* Shader::GetProgram(std::uint32_t keywordBits, std::uint32_t features) {
    if (generation_ != gl::ContextGeneration()) {
        // Programs of a context that is gone: drop the names without deleting.
        for (auto& [bits, program] : programs_) program->id = 0;
        programs_.clear();
        generation_ = gl::ContextGeneration();
        failed_ = false;
    }
    // Features fill the upper half and keywords the lower: kShadows with kFog (5) and keyword bits
    // 2 give 0x500000002. The cast comes before the shift because shifting a 32-bit value by 32 is
    // undefined.
    std::uint64_t key = (std::uint64_t(features) << 32) | keywordBits;
    auto it = programs_.find(key);
    // An entry with id 0 stands for a variant that failed, so asking again returns none without
    // compiling or logging again.
    if (it != programs_.end()) return it->second->id ? it->second.get() : nullptr;
    std::unique_ptr<Program> program = Build(keywordBits, features);
    Program* result = program && program->id ? program.get() : nullptr;
    // The empty placeholder records the failure under this key.
    if (!program) program = std::make_unique<Program>();
    programs_.emplace(key, std::move(program));
    return result;
}

// Returns none when a stage or the link fails, with the cause logged and the GL objects made so
// far deleted.
std::unique_ptr<Shader::Program> Shader::Build(std::uint32_t keywordBits, std::uint32_t features) {
    std::string defines;
    if (features & kShadows) defines += "#define SL_SHADOWS 1\n";
    if (features & kLights) defines += "#define SL_LIGHTS 1\n";
    if (features & kFog) defines += "#define SL_FOG 1\n";
    // The two exponential defines only pick the curve inside the SL_FOG block, so they need kFog
    // as well: kFog with kFogExp is 20 and defines both names.
    if (features & kFogExp) defines += "#define SL_FOG_EXP 1\n";
    if (features & kFogExp2) defines += "#define SL_FOG_EXP2 1\n";
    if (features & kUntextured) defines += "#define SL_UNTEXTURED 1\n";
    if (features & kWhiteVertices) defines += "#define SL_WHITE_VERTICES 1\n";
    // Bit i stands for entry i of the shader's keyword list, so bits 5 define the first and third.
    // The order of the list is therefore part of the variant key, and entries past 32 have no bit
    // to switch them on.
    for (std::size_t i = 0; i < source_.keywords.size() && i < 32; ++i) {
        if (keywordBits & (1u << i)) defines += "#define " + source_.keywords[i] + " 1\n";
    }
    // The defines must come before the preludes, which test them with #ifdef.
    std::string vertexText =
        std::string(kVersion) + defines + kCommonPrelude + kVertexPrelude + source_.vertex;
    std::string fragmentText = std::string(kVersion) + defines + kCommonPrelude + kFragmentPrelude +
                               "out vec4 sl_FragColor;\n" + source_.fragment;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, source_.name);
    // Skipped when the vertex stage failed, so below only the vertex shader can be left to delete.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentText, source_.name) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // GL only marks attached shaders for deletion, so they live as long as the program and go with
    // it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string message(4096, '\0');
        GLsizei length = 0;
        glGetProgramInfoLog(id, GLsizei(message.size()), &length, message.data());
        message.resize(std::size_t(length));
        log::Error("shader \"{}\" does not link: {}", source_.name, message);
        glDeleteProgram(id);
        return nullptr;
    }
    auto program = std::make_unique<Program>();
    program->id = id;
    // glUniform1i writes to the program in use, so the sampler units below need it bound. It stays
    // bound on return.
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char nameBuffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, GLuint(i), sizeof(nameBuffer), &length, &size, &type, nameBuffer);
        std::string name(nameBuffer, std::size_t(length));
        // GL reports an array by its first element, as in "weights[0]"; without the suffix the
        // name matches the property's, and the location lookup accepts it just as well.
        if (name.ends_with("[0]")) name.resize(name.size() - 3);
        GLint location = glGetUniformLocation(id, name.c_str());
        if (name.starts_with("sl_")) {
            program->engineLocations[name] = location;
            if (name == "sl_ShadowMap") {
                // Assigned at once because samplers start at unit 0: there it would share a unit
                // with the first material texture, and GL refuses to draw with two sampler types
                // on one unit.
                program->shadowUnit = kShadowMapUnit;
                glUniform1i(location, kShadowMapUnit);
            }
            continue;
        }
        Uniform u{name, location, type, size, -1};
        if (IsSampler(type)) {
            // Material samplers get units 0 to 14, which keeps 15 for the shadow map. A sixteenth
            // is logged and left out of the material uniforms.
            if (nextUnit >= kShadowMapUnit) {
                log::Error("shader \"{}\" uses more textures than the engine binds", source_.name);
                continue;
            }
            // Units follow the order in which the driver lists the uniforms, not the order in the
            // text, so binding code must read them from here.
            u.textureUnit = nextUnit++;
            glUniform1i(location, u.textureUnit);
        }
        program->materialUniforms.push_back(std::move(u));
    }
    gl::CheckErrors("shader link");
    return program;
}

// Globals

void Shader::SetGlobalFloat(const std::string& name, float value) {
    gGlobals->Set(name, value);
}
void Shader::SetGlobalVector(const std::string& name, Vec4 value) {
    gGlobals->Set(name, value);
}
void Shader::SetGlobalTexture(const std::string& name, TextureRef texture) {
    gGlobals->Slot(name).texture = std::move(texture);
}
void Shader::SetGlobalFloatArray(const std::string& name, std::vector<float> values) {
    gGlobals->Set(name, std::move(values));
}
void Shader::SetGlobalVectorArray(const std::string& name, std::vector<Vec4> values) {
    gGlobals->Set(name, std::move(values));
}

// Reads 0 when the name is unset or holds another type; a global set as a vector is not converted.
float Shader::GetGlobalFloat(const std::string& name) {
    const PropertyValue* v = gGlobals->Find(name);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : 0.0f;
}

// Likewise gives a zero vector for a missing name or a value of another type, a float included.
Vec4 Shader::GetGlobalVector(const std::string& name) {
    const PropertyValue* v = gGlobals->Find(name);
    const Vec4* f = v ? std::get_if<Vec4>(v) : nullptr;
    return f ? *f : Vec4(0);
}

// Hands out the live block rather than a copy, so values set later show through the reference.
const PropertyBlock& Shader::Globals() {
    return *gGlobals;
}

}  // namespace sl

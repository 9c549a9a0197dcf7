#pragma once
/// Shaders by name: GLSL ES 3.00 vertex and fragment text with the render state they draw with and
/// the properties their materials carry. The engine's own shaders are there from the start; other
/// modules add theirs with `Register`.
///
/// Each stage's text follows a prelude that declares `#version 300 es`, one `#define` per enabled
/// keyword, the engine's uniforms (names starting "sl_") and, in the vertex stage, the inputs
/// `sl_Position`, `sl_Normal`, `sl_Uv`, `sl_Color` and the per-instance `sl_Model` matrix. The
/// fragment prelude adds lighting helpers: `sl_Ambient(normal)`, `sl_MainLight(normal, worldPos)`
/// (or `sl_MainShadow` once, then `sl_MainDiffuse` and `sl_MainHighlight`),
/// `sl_PointLights(normal, worldPos, viewDir, shininess)` and `sl_Fog(color, worldPos)`, and
/// `SL_VERTEX_COLOR(name)` declares the vertices' colour input (see `kWhiteVertices`). Any other
/// uniform is a material property: floats, vec4 colours and vectors, samplers (with `<name>_ST`
/// for scale and offset), float and vec4 arrays and ints, looked up in the material, then the
/// global values, then the shader's declared defaults.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/texture.h"

namespace sl {

class PropertyBlock;

enum class ShaderPropertyType { Float, Color, Vector, Texture, FloatArray, VectorArray };

/// A property a shader declares: what `Material::HasProperty` answers and what an unset one reads.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    /// Floats use x; an unset texture samples white, or black when x is 0.
    Vec4 defaultValue{1};
};

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied, Multiply };
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Less, Always };

/// The render queue numbers that order drawing within a camera.
namespace queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
/// Queues above this draw back to front after the opaque ones.
inline constexpr int kLastOpaque = 2500;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace queue

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<ShaderProperty> properties;
    int queue = queue::kGeometry;
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    DepthTest depthTest = DepthTest::LessEqual;
    CullMode cull = CullMode::Back;
    /// Whether objects drawn with it throw shadows.
    bool castsShadows = true;
    /// Keywords that pick a variant; others that a material enables change nothing here.
    std::vector<std::string> keywords;
};

class Shader {
public:
    /// A compiled and linked GL program of one keyword variant.
    struct Uniform {
        std::string name;  // array names without "[0]"
        int location = -1;
        unsigned type = 0;
        int size = 1;
        int textureUnit = -1;
    };
    struct Program {
        unsigned id = 0;
        std::vector<Uniform> materialUniforms;
        std::unordered_map<std::string, int> engineLocations;
        /// -1 when the program does not use it.
        int Location(const std::string& engineName) const {
            auto it = engineLocations.find(engineName);
            return it == engineLocations.end() ? -1 : it->second;
        }
        int shadowUnit = -1;
        /// Stamp of the camera pass whose engine uniforms were last sent.
        std::uint64_t passStamp = 0;
    };

    /// Texture units below this are for material textures; the engine's own sit above.
    static constexpr int kShadowMapUnit = 15;
    static constexpr int kMaxLights = 8;

    /// The shader of that name, or none.
    static Shader* Find(std::string_view name);
    /// Adds a shader, or replaces one of the same name (materials that use it follow).
    static Shader& Register(ShaderSource source);

    const std::string& Name() const { return source_.name; }
    const ShaderSource& Source() const { return source_; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    int RenderQueue() const { return source_.queue; }
    bool IsKeyword(std::string_view keyword) const;

    /// What drawing turns on in a program besides the material's keywords. The software driver
    /// runs both sides of every branch, so unused lighting is compiled out rather than skipped.
    /// `kFog` is the linear fog, with `kFogExp` or `kFogExp2` the exponential ones; `kUntextured`:
    /// the material's main texture is the plain white one, so the read can go; `kWhiteVertices`:
    /// the mesh has no colours of its own, so shaders that declare theirs with `SL_VERTEX_COLOR`
    /// read white and the driver interpolates one input fewer.
    enum Feature : std::uint32_t {
        kShadows = 1,
        kLights = 2,
        kFog = 4,
        kUntextured = 8,
        kFogExp = 16,
        kFogExp2 = 32,
        kWhiteVertices = 64
    };

    /// The program for the enabled keywords (a bit per entry of `Source().keywords`) and drawing
    /// features; none when it does not compile (logged once). Needs a current context.
    Program* GetProgram(std::uint32_t keywordBits, std::uint32_t features = 0);

    // Global values that materials without their own fall back to.
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, Vec4 value);
    static void SetGlobalColor(const std::string& name, const Color& value) {
        SetGlobalVector(name, value.ToVec4());
    }
    static void SetGlobalTexture(const std::string& name, TextureRef texture);
    static void SetGlobalFloatArray(const std::string& name, std::vector<float> values);
    static void SetGlobalVectorArray(const std::string& name, std::vector<Vec4> values);
    static float GetGlobalFloat(const std::string& name);
    static Vec4 GetGlobalVector(const std::string& name);
    static const PropertyBlock& Globals();

private:
    explicit Shader(ShaderSource source) : source_(std::move(source)) {}
    std::unique_ptr<Program> Build(std::uint32_t keywordBits, std::uint32_t features);

    ShaderSource source_;
    std::map<std::uint64_t, std::unique_ptr<Program>> programs_;
    std::uint32_t generation_ = 0;
    bool failed_ = false;
};

/// Shaders in level data are named.
template <>
struct FieldCodec<Shader*> {
    static bool Read(const Value& v, Shader*& out, FieldReader& r) {
        if (v.IsNull()) {
            out = nullptr;
            return true;
        }
        if (!v.IsString()) return r.Error("expected a shader name or null"), false;
        out = Shader::Find(v.AsString());
        if (!out) return r.Error("unknown shader \"" + v.AsString() + "\""), false;
        return true;
    }
    static Value Write(Shader* shader) {
        if (!shader) return nullptr;
        return shader->Name();
    }
    static void Remap(Shader*&, const RefRemap&) {}
};

}  // namespace sl

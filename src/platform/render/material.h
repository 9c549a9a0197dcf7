#pragma once
/// Materials: a shader with named property values and a render queue. Shared ones come by name from
/// the content's "Materials" folder (`<name>.json`) or are made in code; a renderer's own copy is
/// made on first access to `Renderer::material`.
///
/// A material file:
///   { "shader": "Sightline/Lit", "renderQueue": 2000, "keywords": ["FOG_OFF"],
///     "properties": { "_Color": "#FF8000FF", "_Glossiness": 0.3, "_MainTex": "Bricks",
///                     "_MainTex_ST": [2, 2, 0, 0], "_Weights": [0.1, 0.2] } }
/// Colours are hex texts or lists; a texture is a picture name; a list of four numbers is a vector
/// (a colour where the shader declares one); other lists are float arrays, lists of lists vector arrays.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace sl {

/// A texture with its scale (xy) and offset (zw) as a shader property.
struct TextureSlot {
    TextureRef texture;
    Vec4 scaleOffset{1, 1, 0, 0};
};

using PropertyValue = std::variant<float, Vec4, TextureSlot, std::vector<float>, std::vector<Vec4>>;

/// Named property values.
class PropertyBlock {
public:
    const PropertyValue* Find(std::string_view name) const;
    PropertyValue* Find(std::string_view name);
    void Set(std::string_view name, PropertyValue value);
    /// The texture slot of that name, made (empty) when missing.
    TextureSlot& Slot(std::string_view name);
    bool Empty() const { return values_.empty(); }
    const std::vector<std::pair<std::string, PropertyValue>>& Values() const { return values_; }

private:
    // Few properties per material: a flat list is faster to search than a map.
    std::vector<std::pair<std::string, PropertyValue>> values_;
};

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
public:
    explicit Material(Shader* shader);
    /// A copy of another material's shader, values, keywords and queue.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;

    /// The shared material in "Materials/<name>.json"; none, logged by name, when it is missing or
    /// cannot be read. Each name is read once a run.
    static MaterialRef Load(std::string_view name);
    /// Whether a shared material of that name is made or in the content (nothing is loaded or logged).
    static bool Exists(std::string_view name);
    /// A fresh material with the shader of that name; with an unknown name, the error shader's.
    static MaterialRef Create(std::string_view shaderName);

    Shader* GetShader() const { return shader_; }
    /// Changes the shader; values stay (as in a swap to a lower-quality twin).
    void SetShader(Shader* shader);

    /// The material's own queue, or its shader's when it sets none.
    int RenderQueue() const {
        return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->RenderQueue() : 2000);
    }
    /// -1 goes back to the shader's.
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    /// True when the shader declares the property or the material has a value for it.
    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, float(value)); }
    void SetColor(std::string_view name, const Color& value) { SetVector(name, value.ToVec4()); }
    void SetVector(std::string_view name, Vec4 value);
    void SetTexture(std::string_view name, TextureRef texture);
    void SetTextureScale(std::string_view name, Vec2 scale);
    void SetTextureOffset(std::string_view name, Vec2 offset);
    void SetFloatArray(std::string_view name, std::vector<float> values);
    void SetVectorArray(std::string_view name, std::vector<Vec4> values);

    /// Unset values read the shader's declared default, else 0 (textures: none, scale 1).
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    Color GetColor(std::string_view name) const { return Color(GetVector(name)); }
    Vec4 GetVector(std::string_view name) const;
    TextureRef GetTexture(std::string_view name) const;
    Vec2 GetTextureScale(std::string_view name) const;
    Vec2 GetTextureOffset(std::string_view name) const;
    std::vector<float> GetFloatArray(std::string_view name) const;
    std::vector<Vec4> GetVectorArray(std::string_view name) const;

    /// The main colour and picture, "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    TextureRef GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TextureRef t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Bits of the shader's keyword list that are enabled here, for picking its variant.
    std::uint32_t KeywordBits() const;

    /// Takes every value of `other` (not its shader or queue).
    void CopyPropertiesFrom(const Material& other);

    const PropertyBlock& Properties() const { return properties_; }
    /// Bumped by every change, so drawing can tell when to resend values.
    std::uint64_t Version() const { return version_; }
    /// A number unique to this material for the run.
    std::uint32_t InstanceId() const { return instanceId_; }

private:
    void Touch() { ++version_; }

    Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    PropertyBlock properties_;
    std::set<std::string, std::less<>> keywords_;
    std::uint64_t version_ = 1;
    std::uint32_t instanceId_;
};

/// Materials in level data are named files of the content's "Materials" folder.
template <>
struct FieldCodec<MaterialRef> {
    static bool Read(const Value& v, MaterialRef& out, FieldReader& r);
    static Value Write(const MaterialRef& material);
    static void Remap(MaterialRef&, const RefRemap&) {}
};

}  // namespace sl

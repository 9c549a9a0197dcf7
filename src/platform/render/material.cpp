/*
 * Reads materials from JSON files, keeps the shared ones by name for the run, and stores their
 * property values. Load goes through the cache, then the failed names, then the file, whose
 * properties pass one by one through ReadProperty into the same setters that code uses. Values
 * live in a flat PropertyBlock, where a name holds one value of one type at a time. Setters raise
 * the version so that drawing can notice a change. Getters treat a value of another type as unset
 * and fall back to a default.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <map>

#include "platform/render/assets.h"
#include "platform/render/shared_textures.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr const char* kErrorShader = "Sightline/Error";

// Taken by both constructors, so a copy gets a number of its own.
std::uint32_t gNextInstanceId = 1;

/// Shared materials by name, held for the run: level data names few and reuses them often.
RunWide<std::map<std::string, MaterialRef, std::less<>>> gShared;
// Names whose load failed. Being listed is what counts; the stored bool is not read.
RunWide<std::map<std::string, bool, std::less<>>> gFailed;

// Accepts three or four numbers. With three, w stays 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1), an
// opaque colour. On failure `out` may already be partly written.
bool ReadVector(const Value& v, Vec4& out) {
    if (!v.IsArray() || v.AsArray().size() < 3 || v.AsArray().size() > 4) return false;
    out = Vec4(0, 0, 0, 1);
    for (std::size_t i = 0; i < v.AsArray().size(); ++i) {
        if (!v.AsArray()[i].IsNumber()) return false;
        out[int(i)] = float(v.AsArray()[i].AsNumber());
    }
    return true;
}

/// One property from a material file; the shader's declaration settles what a list means.
std::optional<std::string> ReadProperty(Material& material, const std::string& key, const Value& v) {
    // Undeclared properties are still accepted; the form of the JSON value alone then decides
    // their type.
    const ShaderProperty* declared = material.GetShader() ? material.GetShader()->FindProperty(key) : nullptr;
    auto type = declared ? std::optional(declared->type) : std::nullopt;
    // Tested before the general list handling, which would otherwise store the list as a vector
    // under the "_ST" name. The size check keeps the base name from being empty.
    if (key.size() > 3 && key.ends_with("_ST")) {
        Vec4 st;
        if (!ReadVector(v, st)) return "expected [scaleX, scaleY, offsetX, offsetY]";
        std::string base = key.substr(0, key.size() - 3);
        // "_MainTex_ST": [2, 2, 0, 0] sets scale (2, 2) and offset (0, 0) on "_MainTex". The slot
        // is made if needed and SetTexture keeps its scale and offset, so either key may come
        // first in the file.
        material.SetTextureScale(base, {st.x, st.y});
        material.SetTextureOffset(base, {st.z, st.w});
        return std::nullopt;
    }
    if (v.IsNumber()) {
        material.SetFloat(key, float(v.AsNumber()));
        return std::nullopt;
    }
    if (v.IsNull()) {
        material.SetTexture(key, nullptr);
        return std::nullopt;
    }
    if (v.IsString()) {
        // A leading '#' marks a colour, so a picture name cannot begin with one.
        if (!v.AsString().empty() && v.AsString().front() == '#') {
            auto color = Color::FromHex(v.AsString());
            if (!color) return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
            material.SetColor(key, *color);
            return std::nullopt;
        }
        // A missing picture is logged by the loader and the material goes on without it.
        material.SetTexture(key, LoadPicture(v.AsString()));
        return std::nullopt;
    }
    if (!v.IsArray()) return "expected a number, colour, picture name or list";
    const Value::Array& list = v.AsArray();
    // The first element alone decides this; a later element that is not a vector then fails the
    // whole property. An empty list becomes a vector array only where the shader declares one,
    // otherwise an empty float array.
    bool nested = !list.empty() && list.front().IsArray();
    if (nested || type == ShaderPropertyType::VectorArray) {
        std::vector<Vec4> values;
        for (const Value& e : list) {
            Vec4 item;
            if (!ReadVector(e, item)) return "expected a list of vectors";
            values.push_back(item);
        }
        material.SetVectorArray(key, std::move(values));
        return std::nullopt;
    }
    // Without a declaration [1, 0, 0] is a vector and [0.1, 0.2] a float array. Declaring
    // FloatArray keeps lists of three or four numbers as arrays.
    bool vectorLike = (list.size() == 3 || list.size() == 4) && type != ShaderPropertyType::FloatArray;
    if (vectorLike) {
        Vec4 item;
        if (!ReadVector(v, item)) return "expected numbers";
        material.SetVector(key, item);
        return std::nullopt;
    }
    std::vector<float> values;
    for (const Value& e : list) {
        if (!e.IsNumber()) return "expected a list of numbers";
        values.push_back(float(e.AsNumber()));
    }
    material.SetFloatArray(key, std::move(values));
    return std::nullopt;
}

// Returns null only when the text cannot be read or is not a JSON object. An unknown shader or a
// bad property is logged, and the material is still returned.
MaterialRef ReadMaterialFile(std::string_view name, const std::filesystem::path& path) {
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) return nullptr;
    std::string error;
    std::optional<Value> root = Value::ParseJson(*text, &error);
    if (!root || !root->IsObject()) {
        log::Error("material \"{}\": {}", name, root ? "expected an object" : error);
        return nullptr;
    }
    const Value* shaderName = root->Find("shader");
    Shader* shader = shaderName && shaderName->IsString() ? Shader::Find(shaderName->AsString()) : nullptr;
    if (!shader) {
        log::Error("material \"{}\": unknown shader \"{}\"", name,
                   shaderName && shaderName->IsString() ? shaderName->AsString() : std::string());
        // Chosen before the properties are read, because ReadProperty consults the shader's
        // declarations.
        shader = Shader::Find(kErrorShader);
    }
    auto material = std::make_shared<Material>(shader);
    material->name = std::string(name);
    if (const Value* q = root->Find("renderQueue"); q && q->IsNumber())
        material->SetRenderQueue(int(q->AsNumber()));
    if (const Value* keywords = root->Find("keywords"); keywords && keywords->IsArray()) {
        for (const Value& k : keywords->AsArray()) {
            if (k.IsString()) material->EnableKeyword(k.AsString());
        }
    }
    if (const Value* properties = root->Find("properties"); properties && properties->IsObject()) {
        for (const auto& [key, value] : properties->AsObject()) {
            // A bad property is skipped and the remaining ones are still read.
            if (auto problem = ReadProperty(*material, key, value)) {
                log::Error("material \"{}\", property \"{}\": {}", name, key, *problem);
            }
        }
    }
    return material;
}

// Null both when the name is unset and when it holds another type, so callers need a single
// fallback for the two cases.
template <class T>
const T* Get(const PropertyBlock& block, std::string_view name) {
    const PropertyValue* v = block.Find(name);
    return v ? std::get_if<T>(v) : nullptr;
}

}  // namespace

// PropertyBlock

const PropertyValue* PropertyBlock::Find(std::string_view name) const {
    for (const auto& [key, value] : values_) {
        if (key == name) return &value;
    }
    return nullptr;
}

PropertyValue* PropertyBlock::Find(std::string_view name) {
    for (auto& [key, value] : values_) {
        if (key == name) return &value;
    }
    return nullptr;
}

// Replaces the value whatever type it had. Adding a new name may reallocate the list, after which
// pointers from Find and references from Slot no longer hold.
void PropertyBlock::Set(std::string_view name, PropertyValue value) {
    if (PropertyValue* existing = Find(name)) {
        *existing = std::move(value);
        return;
    }
    values_.emplace_back(std::string(name), std::move(value));
}

// A value of another type under this name is discarded for an empty slot. The second Find is
// needed because Set may have moved the entries.
TextureSlot& PropertyBlock::Slot(std::string_view name) {
    PropertyValue* v = Find(name);
    if (!v || !std::holds_alternative<TextureSlot>(*v)) {
        Set(name, TextureSlot{});
        v = Find(name);
    }
    return std::get<TextureSlot>(*v);
}

// Material

Material::Material(Shader* shader) : shader_(shader), instanceId_(gNextInstanceId++) {
    // Find can return null for this name too, so shader_ is still tested before use elsewhere.
    if (!shader_) shader_ = Shader::Find(kErrorShader);
}

// The copy shares textures with the original but has its own values. Its version is not copied and
// starts again at 1, under a new instance id.
Material::Material(const Material& other)
    : name(other.name),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      properties_(other.properties_),
      keywords_(other.keywords_),
      instanceId_(gNextInstanceId++) {}

namespace {
std::optional<std::filesystem::path> FindMaterial(std::string_view name) {
    return RenderAssets::Find("Materials", name, {".json"});
}
}  // namespace

// A file that is present counts even if it would fail to parse.
bool Material::Exists(std::string_view name) {
    return gShared->contains(name) || FindMaterial(name).has_value();
}

MaterialRef Material::Load(std::string_view name) {
    auto found = gShared->find(name);
    if (found != gShared->end()) return found->second;
    // Keeps a bad name from being searched for and logged again; a file added later in the run is
    // not picked up.
    if (gFailed->contains(name)) return nullptr;
    auto path = FindMaterial(name);
    MaterialRef material = path ? ReadMaterialFile(name, *path) : nullptr;
    if (!material) {
        // Reports only a name with no file; problems in the content are logged by
        // ReadMaterialFile.
        if (!path) log::Warn("material \"{}\" is missing", name);
        (*gFailed)[std::string(name)] = true;
        return nullptr;
    }
    (*gShared)[std::string(name)] = material;
    return material;
}

// Not entered in the shared map, so each call gives a separate material and Load does not find it
// by name. A null shader is replaced in the constructor.
MaterialRef Material::Create(std::string_view shaderName) {
    Shader* shader = Shader::Find(shaderName);
    if (!shader) log::Error("unknown shader \"{}\"", shaderName);
    return std::make_shared<Material>(shader);
}

void Material::SetShader(Shader* shader) {
    shader_ = shader ? shader : Shader::Find(kErrorShader);
    Touch();
}

bool Material::HasProperty(std::string_view name) const {
    return properties_.Find(name) || (shader_ && shader_->FindProperty(name));
}

void Material::SetFloat(std::string_view name, float value) {
    properties_.Set(name, value);
    Touch();
}

void Material::SetVector(std::string_view name, Vec4 value) {
    properties_.Set(name, value);
    Touch();
}

void Material::SetTexture(std::string_view name, TextureRef texture) {
    // Only the picture changes; the slot's scale and offset stay.
    properties_.Slot(name).texture = std::move(texture);
    Touch();
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    TextureSlot& slot = properties_.Slot(name);
    slot.scaleOffset.x = scale.x;
    slot.scaleOffset.y = scale.y;
    Touch();
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    TextureSlot& slot = properties_.Slot(name);
    slot.scaleOffset.z = offset.x;
    slot.scaleOffset.w = offset.y;
    Touch();
}

void Material::SetFloatArray(std::string_view name, std::vector<float> values) {
    properties_.Set(name, std::move(values));
    Touch();
}

void Material::SetVectorArray(std::string_view name, std::vector<Vec4> values) {
    properties_.Set(name, std::move(values));
    Touch();
}

// The material's own float comes first, then x of the shader's default, then 0. A vector stored
// under this name is not converted.
float Material::GetFloat(std::string_view name) const {
    if (const float* f = Get<float>(properties_, name)) return *f;
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultValue.x;
    return 0;
}

Vec4 Material::GetVector(std::string_view name) const {
    if (const Vec4* v = Get<Vec4>(properties_, name)) return *v;
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultValue;
    return Vec4(0);
}

TextureRef Material::GetTexture(std::string_view name) const {
    const TextureSlot* slot = Get<TextureSlot>(properties_, name);
    return slot ? slot->texture : nullptr;
}

// Without a slot this gives the neutral scale of 1, where the offset getter gives 0.
Vec2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = Get<TextureSlot>(properties_, name);
    return slot ? Vec2(slot->scaleOffset.x, slot->scaleOffset.y) : Vec2(1);
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = Get<TextureSlot>(properties_, name);
    return slot ? Vec2(slot->scaleOffset.z, slot->scaleOffset.w) : Vec2(0);
}

std::vector<float> Material::GetFloatArray(std::string_view name) const {
    const auto* values = Get<std::vector<float>>(properties_, name);
    return values ? *values : std::vector<float>{};
}

std::vector<Vec4> Material::GetVectorArray(std::string_view name) const {
    const auto* values = Get<std::vector<Vec4>>(properties_, name);
    return values ? *values : std::vector<Vec4>{};
}

void Material::EnableKeyword(std::string_view keyword) {
    // The version rises only when the keyword was not already on, so repeated calls cause no
    // resend.
    if (keywords_.emplace(keyword).second) Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.contains(keyword);
}

// Bit i stands for the i-th keyword the shader declares: with A, B, C declared and A and C enabled
// the result is 5. Enabled keywords the shader does not declare add nothing, and those past the
// first 32 are ignored.
std::uint32_t Material::KeywordBits() const {
    if (!shader_ || keywords_.empty()) return 0;
    std::uint32_t bits = 0;
    const auto& declared = shader_->Source().keywords;
    for (std::size_t i = 0; i < declared.size() && i < 32; ++i) {
        if (keywords_.contains(declared[i])) bits |= 1u << i;
    }
    return bits;
}

// Replaces the whole sets, so values and keywords that `other` lacks are dropped here.
void Material::CopyPropertiesFrom(const Material& other) {
    properties_ = other.properties_;
    keywords_ = other.keywords_;
    Touch();
}

// Level data

bool FieldCodec<MaterialRef>::Read(const Value& v, MaterialRef& out, FieldReader& r) {
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!v.IsString()) return r.Error("expected a material name or null"), false;
    // A name that fails the check leaves the field empty but still counts as read, and so does a
    // failed Load below. Only a value of the wrong JSON type returns false.
    if (!r.CheckAsset("material", v.AsString())) {
        out = nullptr;
        return true;
    }
    out = Material::Load(v.AsString());
    return true;
}

Value FieldCodec<MaterialRef>::Write(const MaterialRef& material) {
    if (!material) return nullptr;
    return material->name;
}

}  // namespace sl

/*
 * Prepares GL for one draw in two independent steps: ApplyRenderState turns a shader's settings
 * into blend, depth and culling state, and BindMaterial walks a program's material uniforms to
 * give them values. Values come through Lookup, which sees the caller's overrides by way of
 * gOverrides, set just for the length of that walk. Uniforms with a texture unit get a texture
 * bound, names ending in "_ST" are tried as a texture's scale and offset, and the rest go to
 * SendValue. The glUniform calls write to the program in use, so the caller must make `program`
 * current first.
 */
#include "platform/render/draw_state.h"

#include <algorithm>
#include <string>

#include "platform/render/gl_api.h"

namespace sl {
namespace {

// Stand in where a sampler's look-up yields no texture; both are made at the first such case and
// then kept.
struct Fallbacks {
    std::shared_ptr<Texture2D> white = Texture2D::Solid(Color::White());
    std::shared_ptr<Texture2D> black = Texture2D::Solid(Color::Black());
};

Fallbacks& TheFallbacks() {
    static Fallbacks fallbacks;
    return fallbacks;
}

const PropertyBlock* gOverrides = nullptr;

// The first block holding the name wins, whatever type its value has: a float override under a
// texture's name hides the material's texture, and BindTexture then falls back to a plain one.
const PropertyValue* Lookup(const Material& material, std::string_view name) {
    if (gOverrides) {
        if (const PropertyValue* v = gOverrides->Find(name)) return v;
    }
    if (const PropertyValue* v = material.Properties().Find(name)) return v;
    return Shader::Globals().Find(name);
}

void BindTexture(const Shader::Uniform& u, const Material& material, const ShaderProperty* declared) {
    const PropertyValue* v = Lookup(material, u.name);
    const TextureSlot* slot = v ? std::get_if<TextureSlot>(v) : nullptr;
    Texture* texture = slot && slot->texture ? slot->texture.get() : nullptr;
    if (!texture) {
        // A declared default with x at 0 asks for black. Any other default, or no declaration,
        // gives white, which leaves a colour unchanged when multiplied in.
        bool black = declared && declared->defaultValue.x == 0;
        texture = black ? TheFallbacks().black.get() : TheFallbacks().white.get();
    }
    glActiveTexture(GL_TEXTURE0 + GLenum(u.textureUnit));
    glBindTexture(GL_TEXTURE_2D, texture->GlTexture());
}

/// "<name>_ST" reads the scale and offset of the texture "<name>".
bool SendScaleOffset(const Shader::Uniform& u, const Material& material) {
    // "_MainTex_ST" has 11 characters and leaves the base "_MainTex"; a bare "_ST" has no base and
    // counts as an ordinary value.
    if (u.name.size() <= 3 || !u.name.ends_with("_ST")) return false;
    std::string_view base(u.name.data(), u.name.size() - 3);
    const PropertyValue* v = Lookup(material, base);
    const TextureSlot* slot = v ? std::get_if<TextureSlot>(v) : nullptr;
    // Without a texture slot, a vector stored under the full name is left to SendValue. If there
    // is none either, scale 1 and offset 0 keep the coordinates as they are.
    if (!slot) {
        if (const PropertyValue* own = Lookup(material, u.name); own && std::holds_alternative<Vec4>(*own))
            return false;
    }
    Vec4 st = slot ? slot->scaleOffset : Vec4(1, 1, 0, 0);
    glUniform4f(u.location, st.x, st.y, st.z, st.w);
    return true;
}

// A stored value of the wrong type counts as missing, so a single value then takes the declared
// default, or 0 without one.
void SendValue(const Shader::Uniform& u, const Material& material, const ShaderProperty* declared) {
    const PropertyValue* v = Lookup(material, u.name);
    Vec4 fallback = declared ? declared->defaultValue : Vec4(0);
    switch (u.type) {
        case GL_FLOAT: {
            if (u.size > 1) {
                const auto* values = v ? std::get_if<std::vector<float>>(v) : nullptr;
                // GL reads `u.size` elements, so the copy has exactly that many: 2 values for an
                // array of 4 are sent as a, b, 0, 0, and surplus values are cut off. Declared
                // defaults play no part for arrays.
                std::vector<float> data(std::size_t(u.size), 0.0f);
                if (values) std::copy_n(values->begin(), std::min(values->size(), data.size()), data.begin());
                glUniform1fv(u.location, u.size, data.data());
                return;
            }
            const float* f = v ? std::get_if<float>(v) : nullptr;
            glUniform1f(u.location, f ? *f : fallback.x);
            return;
        }
        case GL_INT:
        case GL_BOOL: {
            const float* f = v ? std::get_if<float>(v) : nullptr;
            // The conversion cuts toward zero: 2.9 is sent as 2, and 0.5 becomes 0, which a bool
            // uniform reads as false.
            glUniform1i(u.location, int(f ? *f : fallback.x));
            return;
        }
        case GL_FLOAT_VEC4:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC2: {
            if (u.size > 1) {
                const auto* values = v ? std::get_if<std::vector<Vec4>>(v) : nullptr;
                std::vector<Vec4> data(std::size_t(u.size), Vec4(0));
                if (values) std::copy_n(values->begin(), std::min(values->size(), data.size()), data.begin());
                if (u.type == GL_FLOAT_VEC4) glUniform4fv(u.location, u.size, &data[0].x);
                return;
            }
            const Vec4* vec = v ? std::get_if<Vec4>(v) : nullptr;
            Vec4 value = vec ? *vec : fallback;
            if (u.type == GL_FLOAT_VEC4)
                glUniform4f(u.location, value.x, value.y, value.z, value.w);
            else if (u.type == GL_FLOAT_VEC3)
                glUniform3f(u.location, value.x, value.y, value.z);
            else
                glUniform2f(u.location, value.x, value.y);
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Blending, depth and culling are each set on every call, so a draw does not inherit them from the
// one before. Factors left over while a feature is off have no effect.
void ApplyRenderState(const ShaderSource& shader, bool flipWinding) {
    switch (shader.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the colour scaled by its alpha: 0.8 at alpha 0.25 over 0.5 gives 0.7.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour already carries its alpha, so only the target is scaled.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
    }
    // glClear obeys this mask too: after a shader without depth writes, the depth buffer cannot be
    // cleared until the mask is on again.
    glDepthMask(shader.depthWrite ? GL_TRUE : GL_FALSE);
    switch (shader.depthTest) {
        case DepthTest::LessEqual:
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            break;
        case DepthTest::Less:
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            break;
        case DepthTest::Always:
            // With the test off GL writes no depth either, whatever the mask says.
            glDisable(GL_DEPTH_TEST);
            break;
    }
    if (shader.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(shader.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Front faces wind clockwise on screen in the engine's left-handed frame.
    glFrontFace(flipWinding ? GL_CCW : GL_CW);
}

void BindMaterial(const Shader::Program& program, const Material& material, const PropertyBlock* overrides) {
    gOverrides = overrides;
    const Shader* shader = material.GetShader();
    for (const Shader::Uniform& u : program.materialUniforms) {
        const ShaderProperty* declared = shader ? shader->FindProperty(u.name) : nullptr;
        if (u.textureUnit >= 0) {
            BindTexture(u, material, declared);
        } else if (!SendScaleOffset(u, material)) {
            SendValue(u, material, declared);
        }
    }
    // The block belongs to the caller and may be gone after this call, so the pointer must not
    // stay behind.
    gOverrides = nullptr;
    // Later code that binds a texture without choosing a unit then reaches unit 0, not the last
    // one used here.
    glActiveTexture(GL_TEXTURE0);
}

void ResetDrawState() {
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace sl

/*
 * Draws a finished UiDrawList with one shader program and one vertex buffer, making its GL objects
 * at the first draw rather than at construction. Draw uploads the vertices in one go, then issues
 * one call per batch with the texture TextureFor picks: a bitmap, a named picture or plain white.
 * The GL names belong to one context generation, so a new context makes Draw forget them and build
 * again. Textures for bitmaps are cached by id and dropped at the end of a draw that did not use
 * them.
 */
#include "platform/ui/ui_drawer.h"

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/draw_state.h"
#include "platform/render/gl_api.h"
#include "platform/render/shared_textures.h"
#include "platform/render/texture.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

// Positions arrive in pixels from the bottom left, which is also how clip space runs, so no flip
// is needed: in an 800 by 600 window (400, 300) becomes (0, 0) and (0, 0) becomes (-1, -1). The
// version directive has to come first in the source, so the raw string opens right before it.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
    o_Color = texture(u_Texture, v_Uv) * v_Color;
}
)";

// A shader that fails to compile is logged and still returned; linking then fails, and Build
// reports that to Draw.
GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log::Error("the UI shader does not compile: {}", text);
    }
    return shader;
}

/// One float attribute of the interleaved vertex, at `offset` bytes into it.
void Attribute(GLuint location, GLint size, std::size_t offset) {
    // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER into the bound vertex
    // array, so Build binds both before calling this.
    glEnableVertexAttribArray(location);
    // GL takes offsets into the bound buffer as pointers.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(UiVertex)),
                          reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
}

class GlUiDrawer final : public UiDrawer {
public:
    ~GlUiDrawer() override { Release(); }

    void Draw(const UiDrawList& list, int width, int height) override {
        if (!gl::ContextAlive() || list.Batches().empty() || width <= 0 || height <= 0) return;
        // Must come before the test of program_: after a context change the old name is still
        // non-zero but belongs to nothing.
        if (generation_ != gl::ContextGeneration()) Forget();
        if (!program_ && !Build()) return;
        Prepare(width, height);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(UiVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        // Counted before the batches are walked, so that the textures they use carry the number
        // DropUnusedBitmaps compares with. A draw that returned early does not count and leaves
        // the cache as it was.
        ++frame_;
        for (const UiBatch& batch : list.Batches()) {
            // Finding the texture can itself bind another one while uploading, but the argument is
            // evaluated first, so the batch's own is bound last.
            glBindTexture(GL_TEXTURE_2D, TextureFor(batch));
            if (batch.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(GLint(std::floor(batch.clip.x)), GLint(std::floor(batch.clip.y)),
                          GLsizei(std::ceil(batch.clip.width)), GLsizei(std::ceil(batch.clip.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
        }
        Finish();
        DropUnusedBitmaps();
    }

private:
    bool Build() {
        generation_ = gl::ContextGeneration();
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader),
               fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        // The program keeps attached shaders alive; these calls only mark them to go when it is
        // deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            log::Error("the UI shader does not link");
            glDeleteProgram(program_);
            // Zero makes the next Draw try to build again.
            program_ = 0;
            return false;
        }
        screenUniform_ = glGetUniformLocation(program_, "u_Screen");
        textureUniform_ = glGetUniformLocation(program_, "u_Texture");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The locations and sizes must match the layout in kVertexShader, and the offsets follow
        // UiVertex.
        Attribute(0, 2, offsetof(UiVertex, position));
        Attribute(1, 2, offsetof(UiVertex, uv));
        Attribute(2, 4, offsetof(UiVertex, color));
        glBindVertexArray(0);
        return gl::CheckErrors("building the UI drawer");
    }

    void Prepare(int width, int height) {
        // Over the finished scene, on the window itself.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        // Triangles may wind either way: a clockwise fill from FillShape winds opposite to an
        // anticlockwise one, and culling would hide one of them.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage adds up: half-transparent over
        // opaque gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glUniform2f(screenUniform_, float(width), float(height));
        glUniform1i(textureUniform_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        // The vertex array does not remember this binding, and glBufferData in Draw needs it.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }

    void Finish() {
        glBindVertexArray(0);
        // Scissor and depth mask also limit glClear, so leaving either as the UI had it would
        // spoil a later clear.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        // The scene's drawing caches GL state; tell it that it changed.
        ResetDrawState();
        gl::CheckErrors("drawing the UI");
    }

    GLuint TextureFor(const UiBatch& batch) {
        if (batch.bitmap) return BitmapTexture(*batch.bitmap);
        if (!batch.texture.empty()) {
            auto it = pictures_.find(batch.texture);
            // A missing picture is logged once by the loader; it then draws as plain colour.
            if (it == pictures_.end())
                it = pictures_.emplace(batch.texture, LoadPicture(batch.texture)).first;
            if (it->second) return it->second->GlTexture();
        }
        if (!white_) white_ = Texture2D::Solid(Color::White());
        return white_->GlTexture();
    }

    // Uploads a bitmap the first time its id is seen and returns the cached texture after that, so
    // pixels changed under the same id would not show.
    GLuint BitmapTexture(const UiBitmap& bitmap) {
        auto [it, made] = bitmaps_.try_emplace(bitmap.id);
        it->second.lastFrame = frame_;
        if (!made) return it->second.texture;
        glGenTextures(1, &it->second.texture);
        glBindTexture(GL_TEXTURE_2D, it->second.texture);
        // Rows are packed without padding; an alignment of 8 left by other code would skew
        // pictures of odd width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only level 0 is given, so the minifying filter must be one without mipmaps; GL's default
        // needs them and would leave the texture incomplete.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bitmap.rgba.data());
        // Glyphs are drawn one texel a pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return it->second.texture;
    }

    /// Text that was not drawn this frame has changed or gone.
    void DropUnusedBitmaps() {
        for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
            if (it->second.lastFrame == frame_) {
                ++it;
                continue;
            }
            glDeleteTextures(1, &it->second.texture);
            it = bitmaps_.erase(it);
        }
    }

    /// The context that held our GL objects is gone: their names mean nothing now.
    void Forget() {
        // Nothing is deleted here, as the new context may have given the same numbers to other
        // objects.
        program_ = vao_ = vbo_ = 0;
        bitmaps_.clear();
    }

    void Release() {
        // Deletes only in the context that made the names; in any other case they went with it.
        if (!program_ || !gl::ContextAlive() || generation_ != gl::ContextGeneration()) return;
        for (auto& [id, entry] : bitmaps_) glDeleteTextures(1, &entry.texture);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }

    struct BitmapEntry {
        GLuint texture = 0;
        std::uint64_t lastFrame = 0;
    };

    // The context generation that the program, vertex array, buffer and bitmap textures belong to.
    std::uint32_t generation_ = 0;
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLint screenUniform_ = -1;
    GLint textureUniform_ = -1;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::uint64_t, BitmapEntry> bitmaps_;
    // Holds an empty entry for a picture that did not load, so it is not asked for again each
    // frame.
    std::map<std::string, TextureRef, std::less<>> pictures_;
    std::shared_ptr<Texture2D> white_;
};

}  // namespace

std::unique_ptr<UiDrawer> MakeGlUiDrawer() {
    return std::make_unique<GlUiDrawer>();
}

}  // namespace sl

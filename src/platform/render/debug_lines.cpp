/*
 * Collects coloured world-space segments during a frame and draws them as GL lines over a finished
 * picture. Add stamps the list with the current frame number, and ThisFrame hands it out only
 * while that stamp still matches, so nothing has to empty it when a frame ends. Draw sets the GL
 * state, has one LineDrawer upload and draw the segments, then puts part of the state back and
 * calls ResetDrawState. The drawer builds its program and buffers at its first draw and again once
 * the context generation changes.
 */
#include "platform/render/debug_lines.h"

#include <cstddef>
#include <vector>

#include "platform/render/draw_state.h"
#include "platform/render/gl_api.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec4 v_Color;
void main() {
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = v_Color;
}
)";

struct Kept {
    bool shown = false;
    std::int64_t frame = -1;
    std::vector<DebugLine> lines;
};
RunWide<Kept> kept;

// Read by GL as raw bytes: its size is the stride and its field offsets feed the attributes, so a
// change here must match locations 0 and 1 in kVertexShader and the calls in Build.
struct Vertex {
    Vec3 position;
    Vec4 color;
};

// A shader that fails is logged but still returned; the link in Build then fails, and that is
// where building stops.
GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log::Error("the debug line shader does not compile: {}", text);
    }
    return shader;
}

/// One float attribute of the interleaved vertex, at `offset` bytes into it.
void Attribute(GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // GL takes offsets into the bound buffer as pointers.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(Vertex)),
                          reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
}

/// The program and buffers, made once per context; the process keeps them.
class LineDrawer {
public:
    void Draw(const Mat4& viewProjection, std::span<const DebugLine> lines) {
        // Object names of an earlier context mean nothing in the new one. They are dropped without
        // being deleted, as the same numbers may already belong to new objects.
        if (generation_ != gl::ContextGeneration()) program_ = vao_ = vbo_ = 0;
        if (!program_ && !Build()) return;
        vertices_.clear();
        for (const DebugLine& line : lines) {
            Vec4 c = line.color.ToVec4();
            vertices_.push_back({line.from, c});
            vertices_.push_back({line.to, c});
        }
        glUseProgram(program_);
        glUniformMatrix4fv(viewProjUniform_, 1, GL_FALSE, &viewProjection[0][0]);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Two vertices per line, so 3 lines upload 6. Replacing the whole store lets the driver
        // hand out fresh memory instead of waiting for an earlier draw that still reads the old
        // one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, GLsizei(vertices_.size()));
        glBindVertexArray(0);
    }

private:
    bool Build() {
        // Noted before anything is made; with an old number here, the next Draw would discard
        // these objects and build again.
        generation_ = gl::ContextGeneration();
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader),
               fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // Attached shaders are only marked here; GL frees them together with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            log::Error("the debug line shader does not link");
            glDeleteProgram(program);
            return false;
        }
        program_ = program;
        viewProjUniform_ = glGetUniformLocation(program_, "u_ViewProj");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        // The vertex array records each attribute along with the buffer bound at that moment, so
        // both must be bound before the Attribute calls.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        Attribute(0, 3, offsetof(Vertex, position));
        Attribute(1, 4, offsetof(Vertex, color));
        glBindVertexArray(0);
        return gl::CheckErrors("building the debug line drawer");
    }

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLint viewProjUniform_ = -1;
    std::uint32_t generation_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace

bool DebugLines::Shown() {
    return kept->shown;
}

void DebugLines::SetShown(bool shown) {
    kept->shown = shown;
    if (!shown) kept->lines.clear();
}

void DebugLines::Add(Vec3 from, Vec3 to, const Color& color) {
    if (!kept->shown) return;
    std::int64_t frame = Time::FrameCount();
    // The first line of a new frame drops the older ones: lines stamped 41 go at the first Add of
    // frame 42, and later calls in frame 42 append.
    if (kept->frame != frame) {
        kept->lines.clear();
        kept->frame = frame;
    }
    kept->lines.push_back({from, to, color});
}

// The span points into the kept list, so a later Add or SetShown(false) can invalidate it; use it
// at once.
std::span<const DebugLine> DebugLines::ThisFrame() {
    if (kept->frame != Time::FrameCount()) return {};
    return kept->lines;
}

void DebugLines::Draw(const Camera& camera, unsigned framebuffer, int x, int y, int width, int height) {
    std::span<const DebugLine> lines = ThisFrame();
    if (lines.empty() || !gl::ContextAlive() || width <= 0 || height <= 0) return;
    static LineDrawer drawer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a line of alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawer.Draw(camera.ProjectionMatrix() * camera.WorldToCameraMatrix(), lines);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // The scene's drawing caches GL state; tell it that it changed.
    ResetDrawState();
    gl::CheckErrors("drawing debug lines");
}

}  // namespace sl

/*
 * Draws full-screen passes through a material, into a given texture or into the output registered
 * for the camera being drawn. That output is shared state: it has to be set before a blit without
 * a destination and cleared afterwards, or such a blit is logged and dropped.
 */
#include "platform/render/graphics.h"

#include "platform/render/builtin_shaders.h"
#include "platform/render/draw_state.h"
#include "platform/render/gl_api.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

struct Output {
    // Tells "no output" apart from framebuffer 0, which is the valid default framebuffer.
    bool set = false;
    unsigned framebuffer = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Output gOutput;

struct EmptyVao {
    unsigned id = 0;
    std::uint32_t generation = 0;
};

// Holds no attribute arrays, so a mesh's vertex array is neither read nor changed by the blit. It
// is made once per GL context.
void BindEmptyVao() {
    static EmptyVao vao;
    if (vao.generation != gl::ContextGeneration()) {
        vao.id = 0;
        vao.generation = gl::ContextGeneration();
    }
    if (!vao.id) glGenVertexArrays(1, &vao.id);
    glBindVertexArray(vao.id);
}

}  // namespace

void Graphics::SetCameraOutput(unsigned framebuffer, int x, int y, int width, int height) {
    gOutput = {true, framebuffer, x, y, width, height};
}

void Graphics::ClearCameraOutput() {
    gOutput = {};
}

void Graphics::Blit(const TextureRef& source, RenderTexture* destination, Material* material) {
    if (!gl::ContextAlive()) return;
    static MaterialRef copy;
    if (!copy) copy = Material::Create(kBlitShader);
    Material& through = material ? *material : *copy;
    // Without a source, the material keeps the main texture it already had.
    if (source) through.SetMainTexture(source);
    Shader* shader = through.GetShader();
    Shader::Program* program = shader ? shader->GetProgram(through.KeywordBits()) : nullptr;
    if (!program) return;

    if (destination) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination->GlFramebuffer());
        glViewport(0, 0, destination->Width(), destination->Height());
    } else if (gOutput.set) {
        glBindFramebuffer(GL_FRAMEBUFFER, gOutput.framebuffer);
        glViewport(gOutput.x, gOutput.y, gOutput.width, gOutput.height);
    } else {
        log::Error("blit with no destination outside a camera's image effects");
        return;
    }
    glUseProgram(program->id);
    ApplyRenderState(shader->Source(), false);
    BindMaterial(*program, through);
    BindEmptyVao();
    // Three vertices without vertex data: the shader has to derive their positions from the vertex
    // index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Clearing depth obeys the depth mask, so writes are on again for whatever draws next.
    glDepthMask(GL_TRUE);
}

}  // namespace sl

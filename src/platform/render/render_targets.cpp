/*
 * Keeps a run-wide map from cameras to the render textures they draw into, and works out which
 * pixels a camera covers there or on the screen. A waking CameraTarget fills the map, and the two
 * query functions read it. MultisampleTarget owns a multisampled framebuffer: GlFramebuffer makes
 * or reuses it, the caller draws, then ResolveInto copies the colour into an ordinary texture. Its
 * GL names count only for the context generation they were made in.
 */
#include "platform/render/render_targets.h"

#include <algorithm>
#include <map>

#include "platform/render/gl_api.h"
#include "platform/render/shared_textures.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

RunWide<std::map<Ref<Camera>, RenderTextureRef>> gTargets;

}  // namespace

RenderTextureRef TargetTexture(const Camera& camera) {
    auto it = gTargets->find(Ref<Camera>(const_cast<Camera&>(camera)));
    return it == gTargets->end() ? nullptr : it->second;
}

void SetTargetTexture(Camera& camera, RenderTextureRef texture) {
    // Entries whose key no longer refers to a camera go first; nothing else here removes them, and
    // each would keep its texture alive.
    std::erase_if(*gTargets, [](const auto& item) { return !item.first; });
    if (texture)
        (*gTargets)[Ref<Camera>(camera)] = std::move(texture);
    else
        gTargets->erase(Ref<Camera>(camera));
}

ScreenRect TargetPixelRect(const Camera& camera) {
    RenderTextureRef texture = TargetTexture(camera);
    if (!texture) return camera.PixelRect();
    ScreenRect r = camera.Rect();
    auto w = float(texture->Width());
    auto h = float(texture->Height());
    // The edges are clamped, not the size, so a rect hanging over the border loses only its outer
    // part: x 0.75 and width 0.5 on a 256 wide texture give x0 = 192, x1 = 256 and a width of 64.
    float x0 = std::clamp(r.x, 0.0f, 1.0f) * w;
    float y0 = std::clamp(r.y, 0.0f, 1.0f) * h;
    float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f) * w;
    float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f) * h;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void CameraTarget::OnWake() {
    auto* camera = GetComponent<Camera>();
    if (!camera) return;
    RenderTextureRef texture = shared_render_textures::Get(textureName);
    if (texture) {
        // Resized in place, so whoever already holds the shared texture keeps the same object.
        texture->Resize(width, height);
    } else {
        texture = std::make_shared<RenderTexture>(width, height, depthBits);
        texture->name = Object().Name() + " target";
    }
    SetTargetTexture(*camera, std::move(texture));
}

MultisampleTarget::~MultisampleTarget() {
    Release();
}

void MultisampleTarget::Release() {
    // After a context loss the same numbers may name objects of the new context, so deletion needs
    // a matching generation; the fields are zeroed either way.
    if (gl::ContextAlive() && generation_ == gl::ContextGeneration()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
}

unsigned MultisampleTarget::GlFramebuffer(int width, int height, int samples) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compares the requested sample count, not the capped one: with a driver limit of 4, repeated
    // requests for 8 still match instead of rebuilding every time.
    if (framebuffer_ && generation_ == gl::ContextGeneration() && width == width_ && height == height_ &&
        samples == requested_)
        return framebuffer_;
    Release();
    generation_ = gl::ContextGeneration();
    width_ = width;
    height_ = height;
    requested_ = samples;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    GLsizei count = std::clamp(samples, 1, std::max(1, int(most)));

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // The same format as render textures: resolving needs identical formats on both sides.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("multisampled target {}x{} with {} samples is not usable by this driver", width_, height_,
                   count);
    }
    // The caller's framebuffer comes back, since making the target may happen in the middle of
    // other drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return framebuffer_;
}

void MultisampleTarget::ResolveInto(RenderTexture& texture) {
    if (!framebuffer_ || generation_ != gl::ContextGeneration()) return;
    unsigned destination = texture.GlFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // The scissor box would clip the copy.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Only colour is copied; the depth buffer stays behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

}  // namespace sl

/*
 * Keeps pictures and draw targets in step with GL objects that are made on demand. Changes raise
 * dirty flags, and GlTexture() acts on them in a fixed order: create the name, let the derived
 * class Upload(), then apply the sampling state. generation_ records which GL context the names
 * belong to, and they are deleted only while that context is the live one. Level data reaches
 * these classes through FieldCodec and LoadPicture, which tries shared render textures before
 * picture files.
 */
#include "platform/render/texture.h"

#include <map>

#include "platform/render/assets.h"
#include "platform/render/gl_api.h"
#include "platform/render/shared_textures.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

std::uint32_t gNextInstanceId = 1;

/// Shared pictures by name; a weak hold so unused ones go with their last user.
RunWide<std::map<std::string, std::weak_ptr<Texture2D>, std::less<>>> gLoaded;
/// Names already reported missing this run, so a picture used by many objects logs once.
RunWide<std::map<std::string, bool, std::less<>>> gMissing;
// Strong references, unlike gLoaded: a shared target stays even when no camera or material holds
// it, so later users get the same texture.
RunWide<std::map<std::string, RenderTextureRef, std::less<>>> gSharedTargets;
constexpr int kSharedDefaultSize = 256;

// A texture without mip levels must get a filter that doesn't use them, or GL treats it as
// incomplete and it does not sample properly. Bilinear blends within the nearest level; Trilinear
// also blends between two levels.
GLint MinFilter(FilterMode filter, bool mips) {
    switch (filter) {
        case FilterMode::Point:
            return mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        case FilterMode::Bilinear:
            return mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        case FilterMode::Trilinear:
            return mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    return GL_LINEAR;
}

}  // namespace

Texture::Texture() : instanceId_(gNextInstanceId++) {}

Texture::~Texture() {
    ReleaseGl();
}

// After a context change the old number may name somebody else's object in the new context, so it
// is dropped without a delete.
void Texture::ReleaseGl() {
    if (texture_ && gl::ContextAlive() && generation_ == gl::ContextGeneration())
        glDeleteTextures(1, &texture_);
    texture_ = 0;
}

void Texture::SetFilter(FilterMode filter) {
    filter_ = filter;
    samplingDirty_ = true;
}

void Texture::SetWrap(TextureWrap wrap) {
    wrap_ = wrap;
    samplingDirty_ = true;
}

// Binds the texture only when there is something to upload or set, so a caller that wants it bound
// must bind the returned name itself.
unsigned Texture::GlTexture() {
    if (generation_ != gl::ContextGeneration()) {
        // Made in a context that is gone: its name means nothing now.
        texture_ = 0;
        dirty_ = true;
        // Must come before Upload(), which creates a framebuffer and depth buffer only where their
        // names are zero.
        ForgetGl();
    }
    if (!texture_) {
        glGenTextures(1, &texture_);
        generation_ = gl::ContextGeneration();
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        Upload();
        dirty_ = false;
        // A newly made GL texture starts with GL's default filter and wrap, so sampling is set
        // again after an upload.
        samplingDirty_ = true;
    }
    if (samplingDirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        ApplySampling();
        samplingDirty_ = false;
    }
    return texture_;
}

void Texture::ApplySampling() {
    GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(filter_, HasMips()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
}

// Texture2D

Texture2D::Texture2D(Image image, bool mipmaps) : image_(std::move(image)), mipmaps_(mipmaps) {
    width_ = image_.width;
    height_ = image_.height;
}

Texture2D::Texture2D(int width, int height, bool mipmaps) : Texture2D(Image(width, height), mipmaps) {}

namespace {
std::optional<std::filesystem::path> FindPicture(std::string_view name) {
    return RenderAssets::Find("Textures", name, {".png", ".jpg", ".jpeg"});
}
}  // namespace

bool Texture2D::Exists(std::string_view name) {
    return FindPicture(name).has_value();
}

// An expired entry counts as not loaded, so the file is read again and the entry replaced. A
// failed load is not cached: the next call tries again, but without a second log line.
std::shared_ptr<Texture2D> Texture2D::Load(std::string_view name) {
    auto found = gLoaded->find(name);
    if (found != gLoaded->end()) {
        if (auto texture = found->second.lock()) return texture;
    }
    auto path = FindPicture(name);
    std::optional<Image> image;
    if (path) image = Image::Load(*path);
    if (!image) {
        // emplace reports true only when the name was not in the map yet, which limits the warning
        // to the first failure.
        if (gMissing->emplace(std::string(name), true).second) {
            log::Warn("picture \"{}\" {}", name, path ? "cannot be decoded" : "is missing");
        }
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(std::move(*image));
    texture->name = std::string(name);
    (*gLoaded)[std::string(name)] = texture;
    return texture;
}

std::size_t Texture2D::ReleaseUnused() {
    return std::erase_if(*gLoaded, [](const auto& entry) { return entry.second.expired(); });
}

std::shared_ptr<Texture2D> Texture2D::Solid(const Color& color) {
    Image image(1, 1);
    image.SetPixel(0, 0, color);
    auto texture = std::make_shared<Texture2D>(std::move(image), false);
    texture->SetFilter(FilterMode::Point);
    return texture;
}

// Changes the copy in memory only; the GPU sees it after Apply(), so many writes can share one
// upload. SetPixels needs no Apply().
void Texture2D::SetPixel(int x, int y, const Color& c) {
    image_.SetPixel(x, y, c);
}

void Texture2D::SetPixels(Image image) {
    image_ = std::move(image);
    width_ = image_.width;
    height_ = image_.height;
    MarkDirty();
}

// Runs with the texture already bound by GlTexture().
void Texture2D::Upload() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image_.rgba.empty() ? nullptr : image_.rgba.data());
    if (!mipmaps_ || image_.Empty()) return;
    // The smaller levels are made here, not by the driver: the software driver builds a blit
    // pipeline for its first mipmap generation, which cost the first frame about 150 ms.
    Image level = image_.Halved();
    // GL accepts mipmapped sampling only when the chain goes down to 1 x 1, each side halving but
    // never below 1: 8 x 2 needs 4 x 1, 2 x 1 and 1 x 1.
    for (GLint index = 1; !level.Empty(); ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        if (level.width == 1 && level.height == 1) break;
        level = level.Halved();
    }
}

// RenderTexture

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    // A zero-sized attachment would make the framebuffer incomplete, so each side is at least 1.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    SetWrap(TextureWrap::Clamp);
}

// Frees only what this class adds; the colour texture goes in the base destructor, which runs
// afterwards.
RenderTexture::~RenderTexture() {
    if (gl::ContextAlive() && generation_ == gl::ContextGeneration()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
}

// The same size returns early and keeps the contents. Otherwise the GL storage is replaced at the
// next GlTexture() call, not here.
void RenderTexture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    MarkDirty();
}

// Also runs after a resize, when the framebuffer and depth buffer are kept and only their storage
// and attachments are renewed.
void RenderTexture::Upload() {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    // The upload may happen while another target is being drawn into, so the caller's framebuffer
    // is put back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (depthBits_ > 0) {
        if (!depth_) glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("render texture \"{}\" {}x{} is not usable by this driver", name, width_, height_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// The framebuffer is made as a side effect of the upload inside GlTexture(). That call may bind
// this texture, so the caller's 2D binding on the active unit is saved and restored.
unsigned RenderTexture::GlFramebuffer() {
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    GlTexture();
    glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
    return framebuffer_;
}

// A pending upload runs first and would leave the pixels undefined, for example right after a
// resize. GL returns the bottom row first.
Image RenderTexture::ReadPixels() {
    Image image(width_, height_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, GlFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return image;
}

// Level data

bool FieldCodec<TextureRef>::Read(const Value& v, TextureRef& out, FieldReader& r) {
    // Null is a valid value that clears the texture; other values that are not strings fail the
    // read.
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!v.IsString()) return r.Error("expected a picture name or null"), false;
    // A missing picture is logged in play (or an error when checking) and the object goes on without it.
    if (!r.CheckAsset("picture", v.AsString())) {
        out = nullptr;
        return true;
    }
    out = LoadPicture(v.AsString());
    return true;
}

// Load and the shared textures store the name that LoadPicture accepts, prefix included, so a
// written value finds the same picture when read back.
Value FieldCodec<TextureRef>::Write(const TextureRef& texture) {
    if (!texture) return nullptr;
    return texture->name;
}

RenderTextureRef shared_render_textures::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    auto found = gSharedTargets->find(name);
    if (found != gSharedTargets->end()) return found->second;
    auto texture = std::make_shared<RenderTexture>(kSharedDefaultSize, kSharedDefaultSize);
    texture->name = std::string(kPrefix) + std::string(name);
    gSharedTargets->emplace(std::string(name), texture);
    return texture;
}

// "RenderTextures/Mirror" gives "Mirror"; the bare prefix gives an empty name and so is looked up
// as a file. The result points into pictureName and must not outlive its characters.
std::string_view shared_render_textures::NameIn(std::string_view pictureName) {
    return pictureName.starts_with(kPrefix) ? pictureName.substr(kPrefix.size()) : std::string_view{};
}

TextureRef LoadPicture(std::string_view name) {
    std::string_view shared = shared_render_textures::NameIn(name);
    if (!shared.empty()) return shared_render_textures::Get(shared);
    return Texture2D::Load(name);
}

// Any non-empty shared name counts as existing, because Get makes the texture on demand.
bool PictureExists(std::string_view name) {
    return !shared_render_textures::NameIn(name).empty() || Texture2D::Exists(name);
}

}  // namespace sl

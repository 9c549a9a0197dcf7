#pragma once
/// Pictures on the GPU: textures made from images, and render textures that cameras and image
/// effects draw into. GPU objects are made at first use, so textures can be made (and level data
/// read) without a window; they are dropped with the GL context that holds them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/image.h"
#include "platform/scene/field_codec.h"

namespace sl {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

template <>
struct EnumNames<FilterMode> {
    static constexpr std::pair<std::string_view, FilterMode> kNames[] = {
        {"Point", FilterMode::Point},
        {"Bilinear", FilterMode::Bilinear},
        {"Trilinear", FilterMode::Trilinear}};
};
template <>
struct EnumNames<TextureWrap> {
    static constexpr std::pair<std::string_view, TextureWrap> kNames[] = {{"Repeat", TextureWrap::Repeat},
                                                                          {"Clamp", TextureWrap::Clamp}};
};

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;

    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter);
    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);
    /// A number unique to this texture for the run, for log lines and names.
    std::uint32_t InstanceId() const { return instanceId_; }

    /// The GL texture name, made or refreshed as needed; needs a current context.
    unsigned GlTexture();

protected:
    Texture();
    virtual void Upload() = 0;
    /// The context that held the GL objects is gone: forget their names.
    virtual void ForgetGl() {}
    /// Whether sampling may use mip maps.
    virtual bool HasMips() const { return false; }
    void ApplySampling();
    void MarkDirty() { dirty_ = true; }
    void ReleaseGl();

    int width_ = 0;
    int height_ = 0;
    unsigned texture_ = 0;
    std::uint32_t generation_ = 0;

private:
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    bool dirty_ = true;
    bool samplingDirty_ = true;
    std::uint32_t instanceId_;
};

using TextureRef = std::shared_ptr<Texture>;

/// A picture held in memory and mirrored to the GPU when it changes.
class Texture2D final : public Texture {
public:
    explicit Texture2D(Image image, bool mipmaps = true);
    Texture2D(int width, int height, bool mipmaps = true);

    /// The shared texture of a picture in the content's "Textures" folder ("<name>.png" or
    /// ".jpg"); none, logged by name, when it is missing or cannot be decoded.
    static std::shared_ptr<Texture2D> Load(std::string_view name);
    /// Whether the content holds a picture of that name (nothing is loaded or logged).
    static bool Exists(std::string_view name);
    /// A 1 x 1 picture of one colour; white stands in for textures a material leaves unset.
    static std::shared_ptr<Texture2D> Solid(const Color& color);
    /// Forgets the names of pictures nobody holds any more; returns how many.
    static std::size_t ReleaseUnused();

    const Image& Pixels() const { return image_; }
    Color GetPixel(int x, int y) const { return image_.Pixel(x, y); }
    void SetPixel(int x, int y, const Color& c);
    void SetPixels(Image image);
    /// Sends changed pixels to the GPU at next use (pixel writes wait for this).
    void Apply() { MarkDirty(); }

private:
    void Upload() override;
    bool HasMips() const override { return mipmaps_; }

    Image image_;
    bool mipmaps_ = true;
};

/// A colour texture with a depth buffer that a camera or an effect draws into.
class RenderTexture final : public Texture {
public:
    /// `depthBits` 0, 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int DepthBits() const { return depthBits_; }
    /// Changes the size; the contents are lost.
    void Resize(int width, int height);
    /// The GL framebuffer, made as needed; needs a current context.
    unsigned GlFramebuffer();
    /// The pixels drawn so far.
    Image ReadPixels();

private:
    void Upload() override;
    void ForgetGl() override {
        framebuffer_ = 0;
        depth_ = 0;
    }

    int depthBits_ = 24;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
};

using RenderTextureRef = std::shared_ptr<RenderTexture>;

/// Textures in level data are named pictures of the content's "Textures" folder.
template <>
struct FieldCodec<TextureRef> {
    static bool Read(const Value& v, TextureRef& out, FieldReader& r);
    static Value Write(const TextureRef& texture);
    static void Remap(TextureRef&, const RefRemap&) {}
};

}  // namespace sl

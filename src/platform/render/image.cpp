#include "platform/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr int kChannels = 4;

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), std::size_t(size));
}

std::uint8_t ToByte(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::string LowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

Color Image::Pixel(int x, int y) const {
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * kChannels];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& c) {
    std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * kChannels];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX)) return std::nullopt;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Files store the top row first; GL and this type keep the bottom row first.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, kChannels);
    if (!pixels) return std::nullopt;
    Image image(w, h);
    std::memcpy(image.rgba.data(), pixels, image.rgba.size());
    stbi_image_free(pixels);
    return image;
}

std::optional<Image> Image::Load(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        log::Warn("picture {} is missing", path.string());
        return std::nullopt;
    }
    auto image = Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!image) log::Warn("picture {} cannot be decoded: {}", path.string(), stbi_failure_reason());
    return image;
}

std::string Image::EncodePng() const {
    std::string out;
    if (Empty()) return out;
    stbi_flip_vertically_on_write(1);
    stbi_write_png_to_func(AppendBytes, &out, width, height, kChannels, rgba.data(), width * kChannels);
    return out;
}

std::string Image::EncodeJpg(int quality) const {
    std::string out;
    if (Empty()) return out;
    stbi_flip_vertically_on_write(1);
    // JPG keeps no alpha; three channels keep decoders from guessing.
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i) {
        std::memcpy(&rgb[i * 3], &rgba[i * kChannels], 3);
    }
    stbi_write_jpg_to_func(AppendBytes, &out, width, height, 3, rgb.data(), std::clamp(quality, 1, 100));
    return out;
}

bool Image::Save(const std::filesystem::path& path) const {
    std::string ext = LowerExtension(path);
    std::string bytes;
    if (ext == ".png") {
        bytes = EncodePng();
    } else if (ext == ".jpg" || ext == ".jpeg") {
        bytes = EncodeJpg();
    } else {
        log::Error("cannot save picture {}: only .png and .jpg are written", path.string());
        return false;
    }
    if (bytes.empty()) {
        log::Error("cannot save picture {}: nothing to code", path.string());
        return false;
    }
    return WriteFileAtomic(path, bytes);
}

}  // namespace sl

/*
 * Holds 8-bit RGBA pictures and converts them to and from PNG and JPG through stb. Memory keeps
 * the bottom row first while files keep the top row first, so both decoding and encoding flip the
 * rows. Load reads a file and passes it to Decode; Save picks an encoder by extension and writes
 * its bytes. Failures come back as an empty result or false, not as exceptions.
 */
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

// stb may call this several times for one picture, so it appends; `context` is the string being
// built.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), std::size_t(size));
}

std::uint8_t ToByte(float channel) {
    // Values outside 0 to 1 are clamped, and the rest rounds to nearest: 0.5 gives 127.5, stored
    // as 128.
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
    // The coordinates must lie inside the picture, as the index is not checked. At width 10, pixel
    // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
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

Image Image::Halved() const {
    // A pixel buffer that does not match the stated size also gives an empty picture, so the loops
    // below stay inside it.
    if (Empty() || rgba.size() != std::size_t(width) * std::size_t(height) * kChannels) return Image();
    // A 1 x 1 picture yields another 1 x 1, so a loop building mip levels needs its own end
    // condition.
    Image half(std::max(1, width / 2), std::max(1, height / 2));
    // Where each texel's span of source columns begins; the last entry closes the row.
    std::vector<int> columns(std::size_t(half.width) + 1);
    // Width 5 halves to 2 with entries 0, 2, 5: the first texel covers two columns and the second
    // three, leaving none out.
    for (int x = 0; x <= half.width; ++x) columns[std::size_t(x)] = x * width / half.width;
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y) {
        // Rows are split by the same rule as columns; y1 is the next row's y0, so spans neither
        // overlap nor leave gaps.
        const int y0 = y * height / half.height;
        const int y1 = (y + 1) * height / half.height;
        for (int x = 0; x < half.width; ++x) {
            const int x0 = columns[std::size_t(x)];
            const int x1 = columns[std::size_t(x) + 1];
            unsigned sum[kChannels] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* in =
                    &rgba[(std::size_t(sy) * std::size_t(width) + std::size_t(x0)) * kChannels];
                for (int sx = x0; sx < x1; ++sx, in += kChannels) {
                    for (int c = 0; c < kChannels; ++c) sum[c] += in[c];
                }
            }
            // The usual 2 x 2 box divides by a shift; a division per texel cost three times as much.
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            // Adding half the count rounds to nearest: a total of 10 over 4 texels gives 12 >> 2 =
            // 3, and 15 over 6 gives 18 / 6 = 3.
            for (unsigned total : sum)
                *out++ = std::uint8_t(count == 4 ? (total + 2) >> 2 : (total + count / 2) / count);
        }
    }
    return half;
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX)) return std::nullopt;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Files store the top row first; GL and this type keep the bottom row first.
    stbi_set_flip_vertically_on_load(1);
    // Asking for four channels makes stb expand grey and RGB files, so the result is exactly w * h
    // * 4 bytes, the size copied below.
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
    // The last argument is the row stride in bytes; rows are packed without padding.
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
    // Quality is held to 1 to 100, so 0 codes as 1 and 150 as 100.
    stbi_write_jpg_to_func(AppendBytes, &out, width, height, 3, rgb.data(), std::clamp(quality, 1, 100));
    return out;
}

bool Image::Save(const std::filesystem::path& path) const {
    // Lower case makes ".PNG" and ".png" choose the same coder.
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
    // Covers both an empty picture and a coder that produced nothing; an existing file at the path
    // is left untouched.
    if (bytes.empty()) {
        log::Error("cannot save picture {}: nothing to code", path.string());
        return false;
    }
    return WriteFileAtomic(path, bytes);
}

}  // namespace sl

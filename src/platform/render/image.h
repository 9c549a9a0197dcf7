#pragma once
/// Pictures in memory (8-bit RGBA, rows from the bottom like GL reads them) and their PNG and
/// JPG coding.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color.h"

namespace sl {

struct Image {
    /// What the JPG coder uses when no quality is given.
    static constexpr int kDefaultJpgQuality = 75;

    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, bottom row first.
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    /// (0, 0) is the bottom-left pixel.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    /// The next smaller mip level: half the size (at least 1 x 1), each texel the mean of the
    /// texels it covers, so odd rows and columns are not dropped. An empty picture stays empty.
    Image Halved() const;

    /// A PNG or JPG file's bytes; none when they are neither or are damaged.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
    /// Reads and decodes a file; none (logged with the path) when missing or undecodable.
    static std::optional<Image> Load(const std::filesystem::path& path);

    std::string EncodePng() const;
    std::string EncodeJpg(int quality = kDefaultJpgQuality) const;
    /// Codes by the file's extension (".png", ".jpg" or ".jpeg") and writes it atomically.
    bool Save(const std::filesystem::path& path) const;
};

}  // namespace sl

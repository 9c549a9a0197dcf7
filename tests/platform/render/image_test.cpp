/*
 * Checks Image by itself and then through the renderer: encoding and decoding, failed loads,
 * halving, minified drawing and screen captures. The first three cases need no camera; they put
 * pixels or bytes through one operation and compare the result or the log lines. The last two draw
 * with the RenderTest fixture and read back a pixel or a captured file. Files go into folders
 * under the system's temporary directory, removed as a test's last step.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/assets.h"
#include "platform/render/material_list.h"
#include "platform/render/screen_capture.h"
#include "platform/render/texture.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "render_fixture.h"

namespace sl::test {
namespace {

// Varies by row, column and alpha, so that swapped rows or lost alpha would show: red climbs by
// 0.25 a column, green by 0.5 a row, and only column 0 is half transparent.
Image Pattern() {
    Image image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) image.SetPixel(x, y, {x / 4.0f, y / 2.0f, 0.25f, x == 0 ? 0.5f : 1.0f});
    }
    return image;
}

TEST(ImageTest, PngRoundTripKeepsEveryByteAndJpgStaysClose) {
    Image original = Pattern();
    std::string png = original.EncodePng();
    Image back =
        Image::Decode({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}).value_or(Image());
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, original.rgba) << "rows keep their order, alpha included";

    std::string jpg = original.EncodeJpg(100);
    Image lossy =
        Image::Decode({reinterpret_cast<const std::uint8_t*>(jpg.data()), jpg.size()}).value_or(Image());
    // Stops here on a failed decode, since the pixel reads below need a picture of this size.
    ASSERT_EQ(lossy.width, 5);
    EXPECT_NEAR(lossy.Pixel(4, 2).r, 1, 0.1f);
    EXPECT_NEAR(lossy.Pixel(0, 0).r, 0, 0.1f);
    EXPECT_EQ(lossy.Pixel(0, 0).a, 1) << "JPG keeps no alpha";
}

TEST(ImageTest, DamagedOrMissingPicturesAreLoggedByNameAndGiveNothing) {
    // Opens with the first four bytes of the PNG signature but not the rest, so a glance at the
    // start is not enough to refuse it.
    const std::string junk = "\x89PNG not really";
    EXPECT_FALSE(Image::Decode({reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}));
    auto folder = std::filesystem::temp_directory_path() / "sl_render_assets";
    std::filesystem::create_directories(folder / "Textures");
    ASSERT_TRUE(WriteFileAtomic(folder / "Textures" / "Broken.png", junk));
    RenderAssets::SetContentFolder(folder);
    std::vector<std::string> warnings;
    // The observer refers to the local list, so it is taken off below before the list goes out of
    // scope.
    log::SetObserver([&](log::Level level, std::string_view text) {
        if (level == log::Level::Warn) warnings.emplace_back(text);
    });
    EXPECT_EQ(Texture2D::Load("Broken"), nullptr);
    EXPECT_EQ(Texture2D::Load("Absent"), nullptr);
    EXPECT_EQ(Texture2D::Load("../outside"), nullptr) << "names never leave the folder";
    log::SetObserver({});
    ASSERT_GE(warnings.size(), 2u);
    bool namedBroken = false;
    bool namedAbsent = false;
    for (const std::string& w : warnings) {
        namedBroken |= w.find("Broken") != std::string::npos;
        namedAbsent |= w.find("\"Absent\" is missing") != std::string::npos;
    }
    EXPECT_TRUE(namedBroken);
    EXPECT_TRUE(namedAbsent);
    std::filesystem::remove_all(folder);
}

TEST(ImageTest, HalvingAveragesEveryTexelDownToOneByOne) {
    struct Case {
        int width, height;
        int halfWidth, halfHeight;
    };
    // Odd sizes fold their last row or column into the last texel rather than dropping it.
    for (Case c : {Case{4, 2, 2, 1}, Case{5, 3, 2, 1}, Case{1, 6, 1, 3}, Case{3, 3, 1, 1}, Case{3, 2, 1, 1},
                   Case{1, 1, 1, 1}}) {
        Image image(c.width, c.height);
        unsigned total = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Differs for each texel and peaks at 52 in the 5x3 case, well inside a byte. The
                // 3x3 case sums to 189, a mean of 21; dropping its last row and column would give
                // 15.5 and fail below.
                std::uint8_t value = std::uint8_t(10 * (x + 1) + y);
                for (int channel = 0; channel < 4; ++channel)
                    image.rgba[(std::size_t(y) * std::size_t(c.width) + std::size_t(x)) * 4 +
                               std::size_t(channel)] = channel == 3 ? 255 : value;
                total += value;
            }
        }
        Image half = image.Halved();
        ASSERT_EQ(half.width, c.halfWidth) << c.width << "x" << c.height;
        ASSERT_EQ(half.height, c.halfHeight);
        // Only a case that ends in one texel can be held against the mean of the whole picture;
        // the others check the size alone.
        if (c.halfWidth * c.halfHeight == 1) {
            float mean = float(total) / float(c.width * c.height);
            EXPECT_NEAR(half.rgba[0], mean, 0.5f) << c.width << "x" << c.height << ": every texel counts";
            EXPECT_EQ(half.rgba[3], 255);
        }
    }
    Image two(2, 1);
    two.rgba = {0, 255, 10, 0, 255, 0, 11, 255};
    // Red is (0 + 255) / 2 = 127.5, stored as 128, and blue is (10 + 11) / 2 = 10.5, stored as 11;
    // truncating would give 127 and 10. Alpha is averaged like the colours.
    EXPECT_EQ(two.Halved().rgba, (std::vector<std::uint8_t>{128, 128, 11, 128})) << "rounded to nearest";
    EXPECT_TRUE(Image().Halved().Empty());
}

using CaptureTest = RenderTest;

TEST_F(CaptureTest, AMinifiedPictureShowsTheMeanOfItsTexels) {
    MakeCamera({0, 0, -1}, {0, 0, 0});
    MeshRenderer& quad = MakeShape("Quad", {0, 0, 0}, Color::White(), "Sightline/Unlit/Texture");
    quad.GetTransform().SetLocalScale({4, 4, 1});  // fills the view
    // Red and blue texels in a fine checker, repeated so that a screen pixel covers hundreds:
    // drawing must read a small level of the picture's mip chain.
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            checker.SetPixel(x, y, (x + y) % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    }
    MaterialRef material = quad.Object().GetComponent<MeshMaterials>()->list.SharedMaterial();
    material->SetMainTexture(std::make_shared<Texture2D>(std::move(checker)));
    material->SetTextureScale("_MainTex", {16, 16});
    Color seen = At(DrawFrame(), kWidth / 2, kHeight / 2);
    // One texel alone would read as pure red or pure blue; half of each needs many averaged.
    EXPECT_NEAR(seen.r, 0.5f, 0.05f);
    EXPECT_NEAR(seen.b, 0.5f, 0.05f);
    EXPECT_LT(seen.g, 0.05f);
}

TEST_F(CaptureTest, ScreenshotFilesHoldWhatWasDrawn) {
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    camera.SetBackgroundColor({0, 0.5f, 1, 1});
    DrawFrame();
    auto folder = std::filesystem::temp_directory_path() / "sl_render_capture";
    std::filesystem::create_directories(folder);
    for (const char* name : {"shot.png", "shot.jpg"}) {
        ASSERT_TRUE(ScreenCapture::CaptureScreenshot(folder / name));
        Image image = Image::Load(folder / name).value_or(Image());
        ASSERT_EQ(image.width, kWidth) << name;
        EXPECT_EQ(image.height, kHeight);
        // The margin is wider than for the texture below, which leaves room for JPG loss.
        EXPECT_NEAR(image.Pixel(3, 3).g, 0.5f, 0.03f) << name;
        EXPECT_NEAR(image.Pixel(3, 3).b, 1.0f, 0.03f) << name;
    }
    auto texture = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(texture->Width(), kWidth);
    EXPECT_NEAR(texture->GetPixel(kWidth - 1, kHeight - 1).b, 1.0f, 0.01f);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sl::test

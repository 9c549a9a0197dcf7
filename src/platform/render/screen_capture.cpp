/*
 * Reads pixels back from the window's framebuffer into an image, which the other calls turn into a
 * texture or a file. The full-screen read and both screenshot calls go through the rect version,
 * so its clipping and its empty result without a context hold for them too.
 */
#include "platform/render/screen_capture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl_api.h"
#include "platform/storage/log.h"

namespace sl {

Image ScreenCapture::ReadScreenPixels() {
    return ReadScreenPixels({0, 0, float(Screen::Width()), float(Screen::Height())});
}

Image ScreenCapture::ReadScreenPixels(ScreenRect rect) {
    if (!gl::ContextAlive()) return {};
    // Rounds outwards so partly covered pixels count: x 10.4 with width 5 reads columns 10 to 15.
    // The far edge is clamped to at least the near one, so a negative size gives an empty image.
    int x0 = std::clamp(int(std::floor(rect.x)), 0, Screen::Width());
    int y0 = std::clamp(int(std::floor(rect.y)), 0, Screen::Height());
    int x1 = std::clamp(int(std::ceil(rect.x + rect.width)), x0, Screen::Width());
    int y1 = std::clamp(int(std::ceil(rect.y + rect.height)), y0, Screen::Height());
    Image image(x1 - x0, y1 - y0);
    if (image.Empty()) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The window's alpha is whatever blending left there; a capture is an opaque picture.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    gl::CheckErrors("screen capture");
    return image;
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto texture = std::make_shared<Texture2D>(ReadScreenPixels(), false);
    texture->name = "Screenshot";
    return texture;
}

bool ScreenCapture::CaptureScreenshot(const std::filesystem::path& path) {
    Image image = ReadScreenPixels();
    if (image.Empty()) {
        log::Error("cannot capture the screen into {}: nothing is drawn", path.string());
        return false;
    }
    return image.Save(path);
}

}  // namespace sl

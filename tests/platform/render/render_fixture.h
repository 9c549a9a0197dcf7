#pragma once
/// Draws real frames off screen and reads them back: one small window for the whole test program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"

namespace sl::test {

class RenderTest : public testing::Test {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    static void SetUpTestSuite() { OpenWindow(false); }
    static void TearDownTestSuite();
    /// Opens the suite's window, smoothing edges by multisampling when `multisample` is set and the
    /// driver can, or by the edge filter when `filterEdges` is.
    static void OpenWindow(bool multisample, bool filterEdges = false);
    void SetUp() override;

    /// A camera at `position` looking at `target`, clearing to black.
    Camera& MakeCamera(Vec3 position, Vec3 target, const std::string& name = "Camera");
    /// A built-in shape with its own lit material of `color` (or `shader`).
    MeshRenderer& MakeShape(const std::string& mesh, Vec3 position, const Color& color,
                            std::string_view shader = "Sightline/Lit");
    /// A sun shining along `direction`.
    Light& MakeSun(Vec3 direction, LightShadows shadows = LightShadows::None);
    /// Runs one frame and reads the screen.
    Image DrawFrame();

    static Color At(const Image& image, int x, int y) { return image.Pixel(x, y); }
    static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

    Engine engine;
    int shots_ = 0;
    RenderSystem* system = nullptr;
    static std::unique_ptr<Window> window_;
};

}  // namespace sl::test

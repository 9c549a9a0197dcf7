#include "render_fixture.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen_capture.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/visibility.h"

// The GL driver keeps some allocations for the life of the process and is unloaded before the leak
// check runs, which would hide where they came from: keep it loaded and leave its own blocks out.
// Its thread-local blocks can leave the loader's table half torn down at exit, which crashes the
// leak checker's walk over thread-local storage, so that walk is off and the loader's own blocks
// are left out with it.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libgbm\nleak:libSDL2\n"
           "leak:ld-linux-x86-64.so.2\n";
}
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "use_tls=0";
}

namespace sl::test {
namespace {

void PinDriver() {
    for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    // The software driver lives in the system's driver folder, where EGL looks for it.
    dlopen(SL_GL_DRIVER_FOLDER "/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

std::unique_ptr<Window> RenderTest::window_;

void RenderTest::OpenWindow(bool multisample, bool filterEdges) {
    // Off screen unless a run asks for a real display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PinDriver();
    std::string error;
    window_ = Window::Open({.width = kWidth,
                            .height = kHeight,
                            .smoothEdges = filterEdges,
                            .multisample = multisample,
                            .hidden = true},
                           error);
    ASSERT_TRUE(window_) << error;
}

void RenderTest::TearDownTestSuite() {
    window_.reset();
}

void RenderTest::SetUp() {
    ASSERT_TRUE(window_);
    engine.AddSystem<VisibilitySystem>();
    system = &engine.AddSystem<RenderSystem>();
    // Plain black ambient, so each test sees only the light it makes.
    RenderSettings::SetAmbientSkyColor(Color::Black());
    RenderSettings::SetAmbientEquatorColor(Color::Black());
    RenderSettings::SetAmbientGroundColor(Color::Black());
}

Camera& RenderTest::MakeCamera(Vec3 position, Vec3 target, const std::string& name) {
    SceneObject& o = engine.CreateObject(name);
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().LookAt(target);
    Camera& camera = o.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    return camera;
}

MeshRenderer& RenderTest::MakeShape(const std::string& mesh, Vec3 position, const Color& color,
                                    std::string_view shader) {
    SceneObject& o = engine.CreateObject(mesh);
    o.GetTransform().SetPosition(position);
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(BuiltinMesh(mesh));
    MaterialRef material = Material::Create(shader);
    material->SetMainColor(color);
    o.AddComponent<MeshMaterials>().list.SetSharedMaterial(material);
    return renderer;
}

Light& RenderTest::MakeSun(Vec3 direction, LightShadows shadows) {
    SceneObject& o = engine.CreateObject("Sun");
    o.GetTransform().SetForward(direction);
    Light& light = o.AddComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = shadows;
    return light;
}

Image RenderTest::DrawFrame() {
    engine.RunFrame(1.0 / 30);
    Image frame = ScreenCapture::ReadScreenPixels();
    // Set SL_RENDER_SHOTS to a folder to look at what each test drew.
    if (const char* folder = std::getenv("SL_RENDER_SHOTS")) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        frame.Save(std::filesystem::path(folder) / (std::string(info->test_suite_name()) + "." +
                                                    info->name() + "." + std::to_string(shots_++) + ".png"));
    }
    return frame;
}

}  // namespace sl::test

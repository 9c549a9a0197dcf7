#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/render/builtin_shaders.h"
#include "platform/render/debug_lines.h"
#include "platform/render/draw_state.h"
#include "platform/render/effects/final_pass.h"
#include "platform/render/gl_api.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/graphics.h"
#include "platform/render/image_effect.h"
#include "platform/render/light.h"
#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_targets.h"
#include "platform/render/shadow_map.h"
#include "platform/render/window.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/scene/visibility.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

RenderSystem* gCurrent = nullptr;
/// Programs outlive drawing systems, so pass stamps must never repeat within the process.
std::uint64_t gPassStamp = 0;

/// Meshes whose owner is gone are let go this often, in frames.
constexpr std::uint64_t kPruneInterval = 120;
/// The shadow fades out over this last part of the shadow distance.
constexpr float kShadowFadeFraction = 0.1f;
/// Receivers sample this many texels along their normal, against acne on slopes.
constexpr float kNormalBiasTexels = 1.5f;
/// Marks a light entry as directional (xyz the direction towards the light).
constexpr float kDirectionalMark = -1;
/// Marks a light entry as not a spot.
constexpr float kNoSpot = -2;
/// The fog's curve as shaders read it from sl_FogParams.x; 0 is no fog.
constexpr float kFogLinear = 1;
constexpr float kFogExponential = 2;
constexpr float kFogExponential2 = 3;
/// Depth goes with the stencil, which nothing uses: clearing depth alone would keep the stencil bits
/// that share its words, and the software driver pays for that pixel by pixel.
constexpr GLbitfield kClearDepth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
constexpr GLbitfield kClearAll = GL_COLOR_BUFFER_BIT | kClearDepth;

Vec4 Rgb(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale, c.a};
}

/// What every program of one camera pass reads.
struct PassValues {
    Mat4 viewProjection{1};
    Mat4 view{1};
    Mat4 inverseViewProjection{1};
    Vec4 cameraPosition{0};
    Vec4 time{0};
    Vec4 screenSize{0};
    Vec4 fogColor{0};
    Vec4 fogParams{0};
    Vec4 ambientSky{0};
    Vec4 ambientEquator{0};
    Vec4 ambientGround{0};
    Vec4 mainLightDirection{0};
    Vec4 mainLightColor{0};
    Mat4 shadowMatrix{1};
    Vec4 shadowParams{0};
    Vec4 shadowFade{0};
    const Light* mainLight = nullptr;
    bool shadowsOn = false;
};

/// The per-draw light set: point, spot and secondary directional lights.
struct LightSet {
    int count = 0;
    Vec4 position[Shader::kMaxLights]{};
    Vec4 color[Shader::kMaxLights]{};
    Vec4 spot[Shader::kMaxLights]{};
    friend bool operator==(const LightSet& a, const LightSet& b) {
        if (a.count != b.count) return false;
        for (int i = 0; i < a.count; ++i) {
            if (a.position[i] != b.position[i] || a.color[i] != b.color[i] || a.spot[i] != b.spot[i])
                return false;
        }
        return true;
    }
};

struct DrawItem {
    const Renderer* renderer = nullptr;
    Material* material = nullptr;
    GpuMesh* mesh = nullptr;
    Mat4 model{1};
    int queue = 0;
    float distance = 0;
    /// Opaque: the distance of the nearest draw with the same material and mesh.
    float groupDistance = 0;
    bool mirrored = false;
    const PropertyBlock* overrides = nullptr;
};

void SetUniform(const Shader::Program& p, const char* name, const Mat4& m) {
    if (int at = p.Location(name); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]);
}
void SetUniform(const Shader::Program& p, const char* name, const Vec4& v) {
    if (int at = p.Location(name); at >= 0) glUniform4f(at, v.x, v.y, v.z, v.w);
}
void SetUniform3(const Shader::Program& p, const char* name, const Vec4& v) {
    if (int at = p.Location(name); at >= 0) glUniform3f(at, v.x, v.y, v.z);
}

/// Whether any of `bounds` lies inside the orthographic box `lightBox` maps to -1..1: what lies
/// wholly outside leaves no depth in the shadow picture.
bool InLightBox(const Mat4& lightBox, const Bounds& bounds) {
    Vec4 center = lightBox * Vec4(bounds.Center(), 1);
    Vec3 e = bounds.Extents();
    for (int row = 0; row < 3; ++row) {
        float reach = std::abs(lightBox[0][row]) * e.x + std::abs(lightBox[1][row]) * e.y +
                      std::abs(lightBox[2][row]) * e.z;
        if (std::abs(center[row]) - reach > 1) return false;
    }
    return true;
}

/// The fog's program features: its curve is compiled in.
std::uint32_t FogFeatures(const PassValues& pass) {
    float mode = pass.fogParams.x;
    if (mode <= 0) return 0;
    if (mode > kFogExponential + 0.5f) return Shader::kFog | Shader::kFogExp2;
    return mode > kFogLinear + 0.5f ? Shader::kFog | Shader::kFogExp : Shader::kFog;
}

/// Whether the draw's main texture is the plain white stand-in: reading it changes nothing.
bool ShowsWhiteTexture(const DrawItem& item) {
    const ShaderProperty* declared = item.material->GetShader()->FindProperty("_MainTex");
    if (!declared || declared->defaultValue.x == 0) return false;
    for (const PropertyBlock* values : {item.overrides, &item.material->Properties(), &Shader::Globals()}) {
        const PropertyValue* v = values ? values->Find("_MainTex") : nullptr;
        if (!v) continue;
        const auto* slot = std::get_if<TextureSlot>(v);
        return !slot || !slot->texture;
    }
    return true;
}

bool Mirrors(const Mat4& m) {
    return glm::determinant(Mat3(m)) < 0;
}

/// Whether two neighbouring draws can share one instanced draw call.
bool Batches(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && !a.overrides && !b.overrides &&
           a.mirrored == b.mirrored && a.queue <= queue::kLastOpaque && b.queue == a.queue &&
           a.renderer->ReceiveShadows() == b.renderer->ReceiveShadows();
}

}  // namespace

struct RenderSystem::Impl {
    GpuMeshCache meshes;
    ShadowMap shadow;
    std::uint64_t frames = 0;
    std::uint64_t passStamp = 0;  // this pass's gPassStamp
    int drawCalls = 0;
    int lastDrawCalls = 0;
    std::map<Ref<Camera>, RenderTextureRef> effectTargets;
    /// Where cameras with effects draw when the window smooths edges, resolved into effectTargets.
    std::map<Ref<Camera>, MultisampleTarget> smoothTargets;
    std::vector<RenderTextureRef> effectChain;
    FinalPass finalPass;
    /// The screen's depth clear, held back until a camera draws into the screen's depth: when none
    /// does, the driver neither fills it nor spends a pass of its own on it.
    GLbitfield pendingScreenClear = 0;
    std::vector<DrawPart> parts;
    std::vector<DrawItem> items;
    std::vector<DrawItem> casters;
    std::vector<ShadowCaster> casterList;
    /// Lights told that the shadows they ask for are not drawn.
    std::set<Ref<Light>> shadowsNotDrawn;
    std::vector<Mat4> models;
    InstanceBuffer instances;
    unsigned emptyVao = 0;
    std::uint32_t vaoGeneration = 0;

    // What the last draw left bound, so equal neighbours skip the resend.
    const Shader::Program* boundProgram = nullptr;
    const Material* boundMaterial = nullptr;
    std::uint64_t boundMaterialVersion = 0;
    /// Per-draw values each program holds now.
    struct ProgramState {
        LightSet lights;
        bool lightsSent = false;
    };
    std::unordered_map<const Shader::Program*, ProgramState> programStates;

    void RenderCamera(Camera& camera);
    void ClearScreenIfPending();
    void DrawScene(Camera& camera, ScreenRect viewport, unsigned framebuffer);
    /// What of the screen must be cleared before `camera`, the first to draw, covers it.
    static GLbitfield ScreenClearBefore(const Camera& camera);
    /// Whether the camera's picture goes through the edge filter on its way to the screen.
    static bool FiltersEdges(const Camera& camera);
    /// Draws the camera's picture off screen, then through its effects and the edge filter into its output.
    void DrawOffScreen(Camera& camera, const std::vector<ImageEffect*>& effects, ScreenRect rect,
                       unsigned outputFramebuffer);
    void PreparePass(Camera& camera, PassValues& pass);
    void RenderShadows(Camera& camera, PassValues& pass);
    void DrawShadowCasters(const Shader::Program& program);
    /// Only the sun casts shadows: warns once for each other light that asks for them.
    void WarnOfShadowsNotDrawn();
    /// Whether any draw of the pass shows the sun's shadow.
    bool AnyReceivesShadows() const;
    void SortItems();
    /// How many of the sorted draws, from the first, hide whatever lies behind them: they can go
    /// before the sky, which then shades only the pixels they leave.
    std::size_t LeadingSolid() const;
    void Collect(const Camera& camera, const ViewVolume* volume, bool forShadows, Vec3 eye,
                 std::vector<DrawItem>& out);
    /// The sky the camera shows: its own, else the scene's; none without a shader.
    static MaterialRef SkyOf(Camera& camera);
    void DrawSky(const MaterialRef& sky, const PassValues& pass);
    void DrawItems(const PassValues& pass, bool invertCulling, std::size_t begin, std::size_t stop);
    bool UseProgram(Shader::Program* program, const PassValues& pass);
    void SendLights(const Shader::Program& program, const Renderer& renderer, const PassValues& pass);
    void BindEmptyVao();
    /// Whether point, spot or further lights reach this renderer (its draw then stands alone).
    bool HasOwnLights(const Renderer& renderer) const;
    void ResetBound() {
        boundProgram = nullptr;
        boundMaterial = nullptr;
        programStates.clear();
    }
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {
    gCurrent = this;
    if (Window* window = Window::Current()) window->ReportScreen();
}

RenderSystem::~RenderSystem() {
    if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::Current() {
    return gCurrent;
}

std::uint64_t RenderSystem::FrameCount() const {
    return impl_->frames;
}

int RenderSystem::LastDrawCalls() const {
    return impl_->lastDrawCalls;
}

void RenderSystem::Forget(const EngineObject& object) {
    if (auto* camera = dynamic_cast<const Camera*>(&object)) {
        Ref<Camera> ref(const_cast<Camera&>(*camera));
        impl_->effectTargets.erase(ref);
        impl_->smoothTargets.erase(ref);
    }
}

void RenderSystem::Draw() {
    if (!gl::ContextAlive()) return;
    Impl& d = *impl_;
    d.drawCalls = 0;
    d.ResetBound();
    // The screen's old contents are undefined after a swap; cameras that clear nothing see black.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    std::vector<Camera*> cameras = Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    auto first = std::find_if(cameras.begin(), cameras.end(),
                              [](const Camera* camera) { return camera->IsActiveAndEnabled(); });
    glClearColor(0, 0, 0, 1);
    GLbitfield clear = first == cameras.end() ? kClearAll : Impl::ScreenClearBefore(**first);
    // Only the depth is left for later cameras when the first draws off screen.
    if (clear == kClearDepth)
        d.pendingScreenClear = clear;
    else if (clear)
        glClear(clear);
    d.WarnOfShadowsNotDrawn();
    std::vector<Ref<Camera>> order(cameras.begin(), cameras.end());
    for (const Ref<Camera>& camera : order) {
        if (camera && camera->IsActiveAndEnabled()) d.RenderCamera(*camera);
    }
    // Nothing this frame tested against the screen's depth.
    d.pendingScreenClear = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (++d.frames % kPruneInterval == 0) d.meshes.Prune();
    d.lastDrawCalls = d.drawCalls;
    gl::CheckErrors("drawing");
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!gl::ContextAlive()) return;
    impl_->RenderCamera(camera);
}

void RenderCamera(Camera& camera) {
    if (RenderSystem* system = RenderSystem::Current()) system->RenderCamera(camera);
}

void RenderSystem::Impl::RenderCamera(Camera& camera) {
    Camera* previous = Camera::Current();
    Camera::SetCurrent(&camera);
    ResetBound();

    RenderTextureRef target = TargetTexture(camera);
    ScreenRect rect = TargetPixelRect(camera);
    auto width = int(std::lround(rect.width));
    auto height = int(std::lround(rect.height));
    if (width <= 0 || height <= 0) {
        Camera::SetCurrent(previous);
        return;
    }
    unsigned outputFramebuffer = target ? target->GlFramebuffer() : 0;

    // A camera drawing into a texture follows the texture's shape unless its aspect was set.
    bool followsScreen = std::abs(camera.Aspect() - float(camera.PixelWidth()) /
                                                        float(std::max(1, camera.PixelHeight()))) < 1e-6f;
    bool aspectChanged = target && followsScreen;
    if (aspectChanged) camera.SetAspect(float(width) / float(height));

    std::vector<ImageEffect*> effects = ImageEffect::On(camera);
    if (effects.empty() && !FiltersEdges(camera)) {
        // Off screen a camera has a depth of its own; one that clears nothing and shows no layer
        // draws nothing here.
        if (!target && (camera.CullingMask().bits != 0 || camera.ClearFlags() != CameraClearFlags::Nothing))
            ClearScreenIfPending();
        DrawScene(camera, rect, outputFramebuffer);
    } else {
        DrawOffScreen(camera, effects, rect, outputFramebuffer);
    }
    if (&camera == Camera::Main() && DebugLines::Shown()) {
        if (!target) ClearScreenIfPending();
        DebugLines::Draw(camera, outputFramebuffer, int(std::lround(rect.x)), int(std::lround(rect.y)), width,
                         height);
    }
    if (aspectChanged) camera.ResetAspect();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Camera::SetCurrent(previous);
}

GLbitfield RenderSystem::Impl::ScreenClearBefore(const Camera& camera) {
    CameraClearFlags clear = camera.ClearFlags();
    if (TargetTexture(camera) || (clear != CameraClearFlags::Skybox && clear != CameraClearFlags::SolidColor))
        return kClearAll;
    ScreenRect rect = TargetPixelRect(camera);
    bool whole = std::lround(rect.x) == 0 && std::lround(rect.y) == 0 &&
                 std::lround(rect.width) == Screen::Width() && std::lround(rect.height) == Screen::Height();
    if (!whole) return kClearAll;
    // Drawn off screen, its last pass writes every colour but leaves the depth for later cameras.
    bool offScreen = !ImageEffect::On(camera).empty() || FiltersEdges(camera);
    return offScreen ? kClearDepth : 0;
}

bool RenderSystem::Impl::FiltersEdges(const Camera& camera) {
    Window* window = Window::Current();
    if (!window || !window->FiltersEdges() || TargetTexture(camera)) return false;
    // The filter replaces the camera's rect; one that draws over what is there keeps it unfiltered.
    CameraClearFlags clear = camera.ClearFlags();
    return clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor;
}

void RenderSystem::Impl::ClearScreenIfPending() {
    if (!pendingScreenClear) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(pendingScreenClear);
    pendingScreenClear = 0;
}

void RenderSystem::Impl::DrawOffScreen(Camera& camera, const std::vector<ImageEffect*>& effects,
                                       ScreenRect rect, unsigned outputFramebuffer) {
    auto width = int(std::lround(rect.width));
    auto height = int(std::lround(rect.height));
    RenderTextureRef& scene = effectTargets[Ref<Camera>(camera)];
    if (!scene) scene = std::make_shared<RenderTexture>(width, height, 24);
    scene->Resize(width, height);
    ScreenRect whole{0, 0, float(width), float(height)};
    // The screen's own smoothing is lost off screen, so the picture is drawn multisampled too.
    Window* window = Window::Current();
    int samples = window ? window->Samples() : 1;
    if (samples > 1) {
        MultisampleTarget& smooth = smoothTargets[Ref<Camera>(camera)];
        DrawScene(camera, whole, smooth.GlFramebuffer(width, height, samples));
        smooth.ResolveInto(*scene);
    } else {
        smoothTargets.erase(Ref<Camera>(camera));
        DrawScene(camera, whole, scene->GlFramebuffer());
    }

    Graphics::SetCameraOutput(outputFramebuffer, int(rect.x), int(rect.y), width, height);
    while (effectChain.size() < 2) effectChain.push_back(std::make_shared<RenderTexture>(width, height, 0));
    auto spare = [&](const RenderTextureRef& source) {
        RenderTextureRef& target = effectChain[effectChain[0] == source ? 1 : 0];
        target->Resize(width, height);
        return target;
    };
    // The edge filter and the leading run of effects it can take share the first pass, where
    // multisampling would have smoothed the picture: the effects see smooth edges, and outlines
    // they draw stay as sharp as they make them.
    RenderTextureRef source = scene;
    std::vector<PostEffect*> folded = FinalPass::Foldable(effects);
    std::vector<ImageEffect*> separate(effects.begin() + std::ptrdiff_t(folded.size()), effects.end());
    bool drawn = false;
    if (bool smooth = FiltersEdges(camera); smooth || !folded.empty()) {
        RenderTextureRef destination = separate.empty() ? nullptr : spare(source);
        if (finalPass.Draw(source, destination.get(), smooth, folded)) {
            drawn = !destination;
            if (destination) source = destination;
        } else {
            // Without the shared pass each effect that is still on draws on its own, unsmoothed.
            for (auto it = folded.rbegin(); it != folded.rend(); ++it) {
                if ((*it)->IsActiveAndEnabled()) separate.insert(separate.begin(), *it);
            }
        }
        ResetBound();
    }
    for (std::size_t i = 0; i < separate.size(); ++i) {
        bool last = i + 1 == separate.size();
        RenderTextureRef destination = last ? nullptr : spare(source);
        separate[i]->OnRenderImage(source, destination.get());
        ResetBound();
        if (destination) source = destination;
        drawn = last;
    }
    if (!drawn) Graphics::Blit(source, nullptr);
    Graphics::ClearCameraOutput();
}

void RenderSystem::Impl::PreparePass(Camera& camera, PassValues& pass) {
    passStamp = ++gPassStamp;
    Mat4 view = camera.WorldToCameraMatrix();
    Mat4 projection = camera.ProjectionMatrix();
    pass.view = view;
    pass.viewProjection = projection * view;
    // The sky turns pixels back into directions: an oblique near plane (a reflection's) would bend them.
    pass.inverseViewProjection = glm::inverse(camera.CullingMatrix());
    pass.cameraPosition = Vec4(camera.GetTransform().Position(), 1);
    auto t = float(Time::Seconds());
    pass.time = {t / 20, t, t * 2, t * 3};
    pass.screenSize = {float(camera.PixelWidth()), float(camera.PixelHeight()), 0, 0};

    const LightingValues& lighting = RenderSettings::Values();
    pass.ambientSky = Rgb(lighting.ambientSkyColor);
    pass.ambientEquator = Rgb(lighting.ambientEquatorColor);
    pass.ambientGround = Rgb(lighting.ambientGroundColor);
    pass.fogColor = Rgb(lighting.fogColor);
    float fogMode = 0;
    if (lighting.fog) {
        fogMode = lighting.fogMode == FogMode::Linear        ? kFogLinear
                  : lighting.fogMode == FogMode::Exponential ? kFogExponential
                                                             : kFogExponential2;
    }
    pass.fogParams = {fogMode, lighting.fogDensity, lighting.fogStartDistance, lighting.fogEndDistance};

    pass.mainLight = RenderSettings::Sun();
    if (pass.mainLight) {
        const Light& sun = *pass.mainLight;
        pass.mainLightDirection = Vec4(-sun.GetTransform().Forward(), 1);
        pass.mainLightColor = Rgb(sun.color, sun.intensity);
    }
    pass.shadowsOn = false;
    pass.shadowParams = Vec4(0);
}

void RenderSystem::Impl::RenderShadows(Camera& camera, PassValues& pass) {
    const Light* sun = pass.mainLight;
    float distance = RenderSettings::ShadowDistance();
    if (!sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0 || distance <= 0) return;
    Shader* casterShader = Shader::Find(kShadowCasterShader);
    Shader::Program* program = casterShader ? casterShader->GetProgram(0) : nullptr;
    if (!program) return;

    if (!shadow.Fit(camera, sun->GetTransform().Rotation(), distance, RenderSettings::ShadowResolution()))
        return;
    Collect(camera, nullptr, true, Vec3(camera.GetTransform().Position()), casters);
    const Mat4& lightBox = shadow.LightViewProjection();
    std::erase_if(casters,
                  [&](const DrawItem& caster) { return !InLightBox(lightBox, caster.renderer->Bounds()); });
    // One instanced draw per mesh and facing; stable, so that the same casters always come in the
    // same order.
    std::stable_sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.mirrored < b.mirrored;
    });
    casterList.clear();
    for (const DrawItem& caster : casters) casterList.push_back({caster.mesh->ContentStamp(), caster.model});
    // A still scene keeps its shadow picture: drawing it again would give the same one.
    if (!shadow.Holds(casterList)) DrawShadowCasters(*program);

    pass.shadowsOn = true;
    pass.shadowMatrix = shadow.ReceiverMatrix();
    float soft = sun->shadows == LightShadows::Soft ? 1.0f : 0.0f;
    pass.shadowParams = {std::clamp(sun->shadowStrength, 0.0f, 1.0f), soft, 1.0f / float(shadow.Size()),
                         shadow.TexelWorldSize() * kNormalBiasTexels};
    float fadeLength = std::max(distance * kShadowFadeFraction, 1e-3f);
    pass.shadowFade = {distance - fadeLength, 1.0f / fadeLength, distance / fadeLength, 0};
}

void RenderSystem::Impl::WarnOfShadowsNotDrawn() {
    const Light* sun = RenderSettings::Sun();
    for (Light* light : Light::AllLights()) {
        if (light->shadows == LightShadows::None || light == sun) continue;
        if (!shadowsNotDrawn.insert(Ref<Light>(*light)).second) continue;
        log::Warn(
            "the shadows of the light on {} are not drawn: only the sun, the main directional light, casts "
            "them",
            light->Object().Path());
    }
}

void RenderSystem::Impl::DrawShadowCasters(const Shader::Program& program) {
    shadow.Begin();
    glUseProgram(program.id);
    SetUniform(program, "sl_ViewProj", shadow.LightViewProjection());
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Both faces cast, so open shapes and single planes throw shadows too. A closed shape's
    // nearest face towards the light is always a front face, so its back faces, which the driver
    // would set up for nothing, are culled; a mirrored placement turns its faces round.
    // Front faces wind clockwise in the engine's frame, the light's view included.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (std::size_t i = 0; i < casters.size();) {
        const bool cull = casters[i].mesh->Closed() && !casters[i].mirrored;
        std::size_t end = i;
        models.clear();
        while (end < casters.size() && casters[end].mesh == casters[i].mesh &&
               casters[end].mirrored == casters[i].mirrored)
            models.push_back(casters[end++].model);
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        casters[i].mesh->DrawInstanced(instances, models);
        ++drawCalls;
        i = end;
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    shadow.End(casterList);
    ResetBound();
}

void RenderSystem::Impl::Collect(const Camera& camera, const ViewVolume* volume, bool forShadows, Vec3 eye,
                                 std::vector<DrawItem>& out) {
    out.clear();
    float shadowReach = RenderSettings::ShadowDistance() * 2;
    for (Renderer* renderer : Renderer::All()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        ShadowCastingMode casting = renderer->ShadowCasting();
        if (forShadows && casting == ShadowCastingMode::Off) continue;
        if (!forShadows && casting == ShadowCastingMode::ShadowsOnly) continue;
        Bounds bounds = renderer->Bounds();
        if (bounds.IsEmpty()) continue;
        if (volume && !volume->Sees(bounds, renderer->Object().Layer())) continue;
        if (forShadows && glm::length(bounds.Center() - eye) - glm::length(bounds.Extents()) > shadowReach)
            continue;

        parts.clear();
        MaterialList* materials = MaterialsOf(*renderer);
        if (auto* own = dynamic_cast<const MaterialRenderer*>(renderer)) {
            own->CollectParts(camera, parts);
        } else if (auto* mesh = dynamic_cast<const MeshRenderer*>(renderer)) {
            parts.push_back({mesh->SharedMesh(), renderer->GetTransform().LocalToWorld(), 0});
        }
        float distance = glm::length(bounds.Center() - eye);
        const PropertyBlock* rendererValues =
            materials && !materials->RendererValues().Empty() ? &materials->RendererValues() : nullptr;
        for (const DrawPart& part : parts) {
            MaterialRef material = materials ? materials->ForSubMesh(part.subMesh) : nullptr;
            if (!material) material = DefaultMaterial();
            Shader* shader = material->GetShader();
            if (!shader) continue;
            if (forShadows && !shader->Source().castsShadows) continue;
            GpuMesh* gpu = meshes.Get(part.mesh);
            if (!gpu) continue;
            out.push_back({renderer, material.get(), gpu, part.model, material->RenderQueue(), distance,
                           distance, Mirrors(part.model), part.overrides ? part.overrides : rendererValues});
        }
    }
}

bool RenderSystem::Impl::UseProgram(Shader::Program* program, const PassValues& pass) {
    if (!program) return false;
    if (boundProgram != program) {
        glUseProgram(program->id);
        boundProgram = program;
        boundMaterial = nullptr;
    }
    if (program->passStamp == passStamp) return true;
    program->passStamp = passStamp;
    programStates[program] = {};
    SetUniform(*program, "sl_ViewProj", pass.viewProjection);
    SetUniform(*program, "sl_View", pass.view);
    SetUniform(*program, "sl_InverseViewProj", pass.inverseViewProjection);
    SetUniform(*program, "sl_CameraPos", pass.cameraPosition);
    SetUniform(*program, "sl_Time", pass.time);
    SetUniform(*program, "sl_ScreenSize", pass.screenSize);
    SetUniform(*program, "sl_FogColor", pass.fogColor);
    SetUniform(*program, "sl_FogParams", pass.fogParams);
    SetUniform3(*program, "sl_AmbientSky", pass.ambientSky);
    SetUniform3(*program, "sl_AmbientEquator", pass.ambientEquator);
    SetUniform3(*program, "sl_AmbientGround", pass.ambientGround);
    SetUniform(*program, "sl_MainLightDir", pass.mainLightDirection);
    SetUniform3(*program, "sl_MainLightColor", pass.mainLightColor);
    SetUniform(*program, "sl_ShadowMatrix", pass.shadowMatrix);
    SetUniform(*program, "sl_ShadowParams", pass.shadowParams);
    SetUniform(*program, "sl_ShadowFade", pass.shadowFade);
    if (program->shadowUnit >= 0) {
        glActiveTexture(GL_TEXTURE0 + GLenum(program->shadowUnit));
        glBindTexture(GL_TEXTURE_2D, pass.shadowsOn ? shadow.Texture() : 0);
        glActiveTexture(GL_TEXTURE0);
    }
    return true;
}

void RenderSystem::Impl::SendLights(const Shader::Program& program, const Renderer& renderer,
                                    const PassValues& pass) {
    int countAt = program.Location("sl_LightCount");
    if (countAt < 0) return;
    struct Candidate {
        const Light* light;
        float weight;
    };
    std::vector<Candidate> candidates;
    Bounds bounds = renderer.Bounds();
    int layer = renderer.Object().Layer();
    for (const Light* light : Light::AllLights()) {
        if (light == pass.mainLight || light->intensity <= 0 || !light->cullingMask.Contains(layer)) continue;
        if (light->type == LightType::Directional) {
            candidates.push_back({light, light->intensity * 1000});
            continue;
        }
        Vec3 p = light->GetTransform().Position();
        Vec3 nearest = bounds.ClosestPoint(p);
        float d = glm::length(nearest - p);
        if (d > light->range) continue;
        candidates.push_back({light, light->intensity / (1 + d * d)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    LightSet set;
    set.count = std::min<int>(int(candidates.size()), RenderSettings::PixelLightCount());
    for (int i = 0; i < set.count; ++i) {
        const Light& light = *candidates[std::size_t(i)].light;
        const Transform& t = light.GetTransform();
        set.color[i] = Rgb(light.color, light.intensity);
        if (light.type == LightType::Directional) {
            set.position[i] = Vec4(-t.Forward(), kDirectionalMark);
            set.spot[i] = Vec4(0, 0, 0, kNoSpot);
            continue;
        }
        float range = std::max(light.range, 1e-3f);
        set.position[i] = Vec4(t.Position(), 1 / (range * range));
        float halfAngle = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        set.spot[i] =
            light.type == LightType::Spot ? Vec4(t.Forward(), std::cos(halfAngle)) : Vec4(0, 0, 0, kNoSpot);
    }
    ProgramState& state = programStates[&program];
    if (state.lightsSent && state.lights == set) return;
    glUniform1i(countAt, set.count);
    if (set.count > 0) {
        if (int at = program.Location("sl_LightPosition"); at >= 0)
            glUniform4fv(at, set.count, &set.position[0].x);
        if (int at = program.Location("sl_LightColor"); at >= 0) glUniform4fv(at, set.count, &set.color[0].x);
        if (int at = program.Location("sl_LightSpot"); at >= 0) glUniform4fv(at, set.count, &set.spot[0].x);
    }
    state.lights = set;
    state.lightsSent = true;
}

bool RenderSystem::Impl::HasOwnLights(const Renderer& renderer) const {
    if (RenderSettings::PixelLightCount() == 0) return false;
    const Light* sun = RenderSettings::Sun();
    Bounds bounds = renderer.Bounds();
    int layer = renderer.Object().Layer();
    for (const Light* light : Light::AllLights()) {
        if (light == sun || light->intensity <= 0 || !light->cullingMask.Contains(layer)) continue;
        if (light->type == LightType::Directional) return true;
        Vec3 p = light->GetTransform().Position();
        if (glm::length(bounds.ClosestPoint(p) - p) <= light->range) return true;
    }
    return false;
}

void RenderSystem::Impl::BindEmptyVao() {
    if (vaoGeneration != gl::ContextGeneration()) {
        emptyVao = 0;
        vaoGeneration = gl::ContextGeneration();
    }
    if (!emptyVao) glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(emptyVao);
}

MaterialRef RenderSystem::Impl::SkyOf(Camera& camera) {
    MaterialRef sky;
    if (auto* own = camera.GetComponent<Skybox>(); own && own->Enabled() && own->material)
        sky = own->material;
    if (!sky) sky = RenderSettings::Skybox();
    return sky && sky->GetShader() ? sky : nullptr;
}

void RenderSystem::Impl::DrawSky(const MaterialRef& sky, const PassValues& pass) {
    Shader::Program* program = sky->GetShader()->GetProgram(sky->KeywordBits());
    if (!UseProgram(program, pass)) return;
    ApplyRenderState(sky->GetShader()->Source(), false);
    BindMaterial(*program, *sky);
    boundMaterial = nullptr;
    BindEmptyVao();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
}

bool RenderSystem::Impl::AnyReceivesShadows() const {
    return std::any_of(items.begin(), items.end(),
                       [](const DrawItem& item) { return item.renderer->ReceiveShadows(); });
}

void RenderSystem::Impl::SortItems() {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue > queue::kLastOpaque) {
            // Back to front; higher sorting order later among equal depths.
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        }
        // By material and mesh, so that neighbours draw as one; front to back within those, so
        // hidden surfaces fail the depth test before they are shaded.
        if (a.material != b.material) return a.material->InstanceId() < b.material->InstanceId();
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.distance < b.distance;
    });
    // Then the groups themselves front to back by their nearest draw, so that a floor drawn after
    // what stands on it is not shaded under it.
    for (std::size_t i = 0; i < items.size();) {
        std::size_t end = i + 1;
        const DrawItem& first = items[i];
        while (end < items.size() && items[end].queue == first.queue &&
               items[end].material == first.material && items[end].mesh == first.mesh)
            ++end;
        for (std::size_t k = i; k < end; ++k) items[k].groupDistance = first.distance;
        i = end;
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.queue <= queue::kLastOpaque && a.groupDistance < b.groupDistance;
    });
}

std::size_t RenderSystem::Impl::LeadingSolid() const {
    auto solid = std::find_if_not(items.begin(), items.end(), [](const DrawItem& item) {
        const ShaderSource& source = item.material->GetShader()->Source();
        return item.queue <= queue::kLastOpaque && source.blend == BlendMode::Opaque && source.depthWrite &&
               source.depthTest != DepthTest::Always;
    });
    return std::size_t(solid - items.begin());
}

void RenderSystem::Impl::DrawItems(const PassValues& pass, bool invertCulling, std::size_t begin,
                                   std::size_t stop) {
    for (std::size_t i = begin; i < stop;) {
        const DrawItem& item = items[i];
        Shader* shader = item.material->GetShader();
        bool ownLights = HasOwnLights(*item.renderer);
        std::uint32_t features = (pass.shadowsOn && item.renderer->ReceiveShadows() ? Shader::kShadows : 0) |
                                 (ownLights ? Shader::kLights : 0) | FogFeatures(pass) |
                                 (ShowsWhiteTexture(item) ? Shader::kUntextured : 0) |
                                 (item.mesh->HasColors() ? 0 : Shader::kWhiteVertices);
        Shader::Program* program = shader->GetProgram(item.material->KeywordBits(), features);
        if (!UseProgram(program, pass)) {
            ++i;
            continue;
        }
        if (item.overrides) {
            BindMaterial(*program, *item.material, item.overrides);
            boundMaterial = nullptr;
        } else if (boundMaterial != item.material || boundMaterialVersion != item.material->Version()) {
            BindMaterial(*program, *item.material);
            boundMaterial = item.material;
            boundMaterialVersion = item.material->Version();
        }
        ApplyRenderState(shader->Source(), item.mirrored != invertCulling);
        SendLights(*program, *item.renderer, pass);
        // Neighbours that differ only in placement go in the same draw.
        std::size_t end = i + 1;
        models.clear();
        models.push_back(item.model);
        while (!ownLights && end < stop && Batches(item, items[end]) && !HasOwnLights(*items[end].renderer)) {
            models.push_back(items[end++].model);
        }
        item.mesh->DrawInstanced(instances, models);
        ++drawCalls;
        i = end;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void RenderSystem::Impl::DrawScene(Camera& camera, ScreenRect viewport, unsigned framebuffer) {
    PassValues pass;
    PreparePass(camera, pass);
    ViewVolume volume(camera);
    Collect(camera, &volume, false, Vec3(pass.cameraPosition), items);
    // A camera that shows no receiver (one that only measures the view, say) draws no shadow.
    if (AnyReceivesShadows()) RenderShadows(camera, pass);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    auto x = int(std::lround(viewport.x));
    auto y = int(std::lround(viewport.y));
    auto w = int(std::lround(viewport.width));
    auto h = int(std::lround(viewport.height));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Vec4 bg = camera.BackgroundColor();
    glClearColor(bg.x, bg.y, bg.z, bg.w);
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClear(kClearAll);
            break;
        case CameraClearFlags::Depth:
            glClear(kClearDepth);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    SortItems();
    // The sky lies behind everything: drawn after what hides it, the depth test spares the pixels
    // it would only have been painted over on.
    MaterialRef sky = camera.ClearFlags() == CameraClearFlags::Skybox ? SkyOf(camera) : nullptr;
    bool late = sky && sky->GetShader()->Source().depthTest != DepthTest::Always;
    std::size_t behindSky = late ? LeadingSolid() : 0;
    DrawItems(pass, camera.InvertCulling(), 0, behindSky);
    if (sky) DrawSky(sky, pass);
    DrawItems(pass, camera.InvertCulling(), behindSky, items.size());
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace sl

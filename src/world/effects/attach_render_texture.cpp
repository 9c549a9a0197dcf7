/*
 * Attach does the whole job: it points the camera at the texture, hides the listed objects and
 * disables the component. Start calls it directly. A scene load only raises `pending_`, and OnStep
 * makes the call once there is a camera to use. The codec at the end lets level data describe the
 * texture.
 */
#include "world/effects/attach_render_texture.h"

#include "core/game_manager.h"
#include "platform/render/render_targets.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {
constexpr std::string_view kLevelPrefix = "Level_";
constexpr double kLargestSide = 8192;
}  // namespace

void AttachRenderTexture::Describe(TypeInfo<AttachRenderTexture>& type) {
    type.Field("target", &AttachRenderTexture::target)
        .Field("texture", &AttachRenderTexture::texture)
        .Field("DisableObjects", &AttachRenderTexture::DisableObjects)
        .Operation("Attach", &AttachRenderTexture::Attach);
}

void AttachRenderTexture::OnEnable() {
    sceneLoadedId_ = Engine::Current().Scenes().sceneLoaded.Add(
        *this, [this](Scene& scene, LoadMode) { OnSceneLoaded(scene); });
}

void AttachRenderTexture::OnDisable() {
    // An id of 0 means not subscribed.
    if (sceneLoadedId_ == 0) return;
    Engine::Current().Scenes().sceneLoaded.Remove(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void AttachRenderTexture::OnSceneLoaded(Scene& scene) {
    if (!scene.Name().starts_with(kLevelPrefix)) return;
    const GameManager* game = GameManager::Instance();
    // A level being continued keeps the camera as it was.
    const bool continued = game && !game->DeletePlayerPrefs && GameManager::InLevel();
    // An entry counts as fresh when there is no game manager, when its DeletePlayerPrefs is set or
    // when InLevel() is false.
    if (!continued) pending_ = true;
}

void AttachRenderTexture::OnStep() {
    if (!pending_) return;
    // The request stays pending until a camera exists; calling Attach without one would do
    // nothing, yet the flag would still be cleared.
    if (!target && !Camera::Main()) return;
    Attach();
    pending_ = false;
}

void AttachRenderTexture::Attach() {
    // The first choice is kept, so a later call uses the same camera even if another has become
    // the main one.
    if (!camera_) camera_ = target ? target : Ref<Camera>(Camera::Main());
    Camera* camera = camera_.Get();
    if (!camera) return;
    SetTargetTexture(*camera, texture);
    for (const Ref<SceneObject>& object : DisableObjects) {
        if (object) object->SetActive(false);
    }
    SetEnabled(false);
}

bool FieldCodec<RenderTextureRef>::Read(const Value& v, RenderTextureRef& out, FieldReader& r) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    const bool pair =
        v.IsArray() && v.AsArray().size() == 2 && v.AsArray()[0].IsNumber() && v.AsArray()[1].IsNumber();
    // The range is tested on the doubles, before the casts to int, so a huge side or NaN is
    // refused. 512.7 passes and becomes 512.
    const auto fits = [](double side) { return side >= 1 && side <= kLargestSide; };
    if (!pair || !fits(v.AsArray()[0].AsNumber()) || !fits(v.AsArray()[1].AsNumber()))
        return r.Error("expected a render texture size [width, height] of 1 to 8192, or null"), false;
    out = std::make_shared<RenderTexture>(int(v.AsArray()[0].AsNumber()), int(v.AsArray()[1].AsNumber()));
    return true;
}

Value FieldCodec<RenderTextureRef>::Write(const RenderTextureRef& texture) {
    if (!texture) return nullptr;
    return Value::Array{texture->Width(), texture->Height()};
}

}  // namespace sl

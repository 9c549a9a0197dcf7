#include "platform/render/render_targets.h"

#include <algorithm>
#include <map>

#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

RunWide<std::map<Ref<Camera>, RenderTextureRef>> gTargets;

}  // namespace

RenderTextureRef TargetTexture(const Camera& camera) {
    auto it = gTargets->find(Ref<Camera>(const_cast<Camera&>(camera)));
    return it == gTargets->end() ? nullptr : it->second;
}

void SetTargetTexture(Camera& camera, RenderTextureRef texture) {
    std::erase_if(*gTargets, [](const auto& item) { return !item.first; });
    if (texture)
        (*gTargets)[Ref<Camera>(camera)] = std::move(texture);
    else
        gTargets->erase(Ref<Camera>(camera));
}

ScreenRect TargetPixelRect(const Camera& camera) {
    RenderTextureRef texture = TargetTexture(camera);
    if (!texture) return camera.PixelRect();
    ScreenRect r = camera.Rect();
    auto w = float(texture->Width());
    auto h = float(texture->Height());
    float x0 = std::clamp(r.x, 0.0f, 1.0f) * w;
    float y0 = std::clamp(r.y, 0.0f, 1.0f) * h;
    float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f) * w;
    float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f) * h;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void CameraTarget::OnWake() {
    auto* camera = GetComponent<Camera>();
    if (!camera) return;
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits);
    texture->name = Object().Name() + " target";
    SetTargetTexture(*camera, std::move(texture));
}

}  // namespace sl

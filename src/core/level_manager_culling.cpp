/*
 * Limits how far the main camera draws, by layer or with one far plane, and records the distance
 * for `CamFarClipDistance`; without a main camera nothing changes.
 */
#include "core/level_manager.h"
#include "platform/scene/camera.h"

namespace sl {

namespace {
/// This layer is never drawn at a distance.
constexpr std::size_t kUnculledLayer = 1;
}  // namespace

void LevelManager::SetLayerCulling(float distance, const std::vector<float>* extraLayerDistances) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    if (LayerCulling) {
        for (std::size_t i = 0; i < layerCullingDistances_.size(); ++i) {
            float layerDistance = distance;
            // A missing or negative entry falls back to `distance`. With 100 and extras of 50, 20
            // and -1, layer 0 gets 50, layer 1 stays 0 and layer 2 gets 100.
            if (extraLayerDistances && i < extraLayerDistances->size() && (*extraLayerDistances)[i] >= 0.0f) {
                layerDistance = (*extraLayerDistances)[i];
            }
            layerCullingDistances_[i] = i == kUnculledLayer ? 0.0f : layerDistance;
        }
        camera->SetLayerCullDistances(layerCullingDistances_);
    } else {
        camera->SetFarClipPlane(distance);
    }
    cameraFarClipDistance_ = distance;
}

}  // namespace sl

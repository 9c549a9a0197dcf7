#pragma once
/// Draws a body's material earlier while the body moves in the mirror world, so the mirror's
/// reflected world does not hide it.

#include "platform/render/shader.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/renderer.h"
#include "platform/scene/type_info.h"

namespace sl {

class QuilloController;

class RenderQueue final : public Component {
public:
    static constexpr int kNormalQueue = queue::kGeometry;

    Ref<Renderer> renderer;
    int QueueId = 1999;

    static void Describe(TypeInfo<RenderQueue>& type) {
        type.Field("renderer", &RenderQueue::renderer).Field("QueueId", &RenderQueue::QueueId);
    }

private:
    void OnWake() override;
    void OnStep() override;

    Ref<QuilloController> controller_;
};

}  // namespace sl

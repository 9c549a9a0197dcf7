#pragma once
/// While active, the house camera draws to the screen in place of the office camera (and the
/// level's): its target texture is taken away and its bloom switched on, and both come back when
/// the object goes. The level's main camera is left off.

#include "platform/render/texture.h"
#include "platform/scene/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SwitchToHouse final : public Component {
public:
    Ref<Camera> cameraHouse;
    Ref<Camera> cameraOffice;

    static void Describe(TypeInfo<SwitchToHouse>& type) {
        type.Field("cameraHouse", &SwitchToHouse::cameraHouse)
            .Field("cameraOffice", &SwitchToHouse::cameraOffice);
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    void SetBloom(bool enabled) const;

    RenderTextureRef houseTarget_;
};

}  // namespace sl

#pragma once
/// Fades a full-screen picture in or out when switched on; after a fade to opaque it releases
/// assets no longer referenced, since a dark screen is when a hitch goes unseen.

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_image.h"

namespace sl {

template <class T>
class TypeInfo;

class CameraFade final : public Component {
public:
    Ref<UiImage> Fader;
    Color TargetColor = Color::Black();
    /// true: to opaque; false: to transparent.
    bool FadeIn = true;
    float FadeDuration = 2;
    bool LinearFade = false;
    bool DeactivateFaderWhenDisabled = true;
    bool GarbageCollect = true;

    static void Describe(TypeInfo<CameraFade>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    static Routine CollectAfter(float seconds);
};

}  // namespace sl

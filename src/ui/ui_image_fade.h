#pragma once
/// Fades an image to a colour each time it is enabled: red, green and blue of `TargetColor`,
/// opaque when `FadeIn`, clear otherwise. The fade runs on the game manager, so it outlives this
/// component; a fade that ends nearly clear hides the image's object.

#include "platform/math/color.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class UiImage;

class UIImageFade final : public Component {
public:
    /// Extra wait after the fade before the image's object is hidden.
    static constexpr float kDeactivateDelay = 0.5f;

    Ref<UiImage> image;
    /// Its alpha is not used.
    Color TargetColor{0, 0, 0, 1};
    bool FadeIn = true;
    float FadeDuration = 2;
    bool LinearFade = false;
    bool DeactivateWhenFinished = true;

    static void Describe(TypeInfo<UIImageFade>& type) {
        type.Field("image", &UIImageFade::image)
            .Field("TargetColor", &UIImageFade::TargetColor)
            .Field("FadeIn", &UIImageFade::FadeIn)
            .Field("FadeDuration", &UIImageFade::FadeDuration)
            .Field("LinearFade", &UIImageFade::LinearFade)
            .Field("DeactivateWhenFinished", &UIImageFade::DeactivateWhenFinished);
    }

private:
    void OnEnable() override;
    static Routine DeactivateWhenFinishedCo(Ref<UiImage> image, float delay);
};

}  // namespace sl

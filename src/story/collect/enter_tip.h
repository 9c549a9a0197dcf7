#pragma once
/// A tip image that fades in when its level starts and out at the first release of "Submit".

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class UiImage;

class EnterTip final : public Component {
public:
    Ref<UiImage> TipImage;
    float FadeDuration = 0.5f;

    static void Describe(TypeInfo<EnterTip>& type) {
        type.Field("TipImage", &EnterTip::TipImage).Field("FadeDuration", &EnterTip::FadeDuration);
    }

protected:
    void OnStart() override;
    void OnStep() override;

private:
    void FadeTo(float alpha);
};

}  // namespace sl

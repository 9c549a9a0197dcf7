#pragma once
/// Shows the game manager's current language key in the text on its own object.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/text.h"

namespace sl {

class ShowLanguage final : public Component {
public:
    static void Describe(TypeInfo<ShowLanguage>& type) {}

private:
    void OnWake() override;

    Ref<Text> text_;
};

}  // namespace sl

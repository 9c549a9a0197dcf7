#pragma once
/// Makes a control's hover and focus agree: a pointer over it selects it (unless it is inert),
/// losing the focus clears its hover tint, and a sound plays once each time it becomes the
/// selected control.

#include "platform/audio/sound_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class HighlightFix final : public Component, public PointerEnterHandler {
public:
    SoundEvent HighlightEvent;
    bool highlighted = false;

    static void Describe(TypeInfo<HighlightFix>& type) {
        type.Field("HighlightEvent", &HighlightFix::HighlightEvent)
            .Field("highlighted", &HighlightFix::highlighted);
    }

    void OnPointerEnter(PointerEvent& event) override;

private:
    void OnStep() override;
    bool IsSelected() const;
};

}  // namespace sl

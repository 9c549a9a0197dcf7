#pragma once
/// A story point of a scene: when enabled it moves the story on toward `PlotId`.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class NotifyStoryUnlock final : public Component {
public:
    int PlotId = -1;

    static void Describe(TypeInfo<NotifyStoryUnlock>& type) {
        type.Field("PlotId", &NotifyStoryUnlock::PlotId);
    }

protected:
    void OnEnable() override;
};

}  // namespace sl

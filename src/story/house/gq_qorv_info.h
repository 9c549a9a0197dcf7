#pragma once
/// One story-board entry as the scene lays it out: its name and page (both replaced from the
/// story-board file), its picture and the click event handed to its widget.

#include <string>

#include "platform/scene/type_info.h"
#include "platform/ui/ui_event.h"

namespace sl {

struct gq_QorvInfo {
    std::string m_ItemName;
    /// A picture of the content's "Textures" folder.
    std::string m_ItemIcon;
    /// The page shown for the current plot number.
    std::string m_ItemInfo;
    UiEvent<> m_onClick;

    static void Describe(StructInfo<gq_QorvInfo>& type) {
        type.Field("m_ItemName", &gq_QorvInfo::m_ItemName)
            .Field("m_ItemIcon", &gq_QorvInfo::m_ItemIcon)
            .Field("m_ItemInfo", &gq_QorvInfo::m_ItemInfo)
            .Field("m_onClick", &gq_QorvInfo::m_onClick);
    }
};

}  // namespace sl

#pragma once
/// A level marker that reports to the analytics each time it becomes active: reaching a mailbox
/// or triggering a sun point, with the running level's section and times.

#include <string_view>
#include <utility>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/type_info.h"

namespace sl {

enum class eMapDataEventType { EMDET_NONE = 0, EMDET_MAILBOX = 1, EMDET_SUN = 2 };

class TrackData final : public Component {
public:
    eMapDataEventType dataType = eMapDataEventType::EMDET_NONE;
    int mailboxID = -1;

    static void Describe(TypeInfo<TrackData>& type) {
        type.Field("dataType", &TrackData::dataType).Field("mailboxID", &TrackData::mailboxID);
    }

private:
    void OnEnable() override;
};

template <>
struct EnumNames<eMapDataEventType> {
    static constexpr std::pair<std::string_view, eMapDataEventType> kNames[] = {
        {"EMDET_NONE", eMapDataEventType::EMDET_NONE},
        {"EMDET_MAILBOX", eMapDataEventType::EMDET_MAILBOX},
        {"EMDET_SUN", eMapDataEventType::EMDET_SUN}};
};

}  // namespace sl

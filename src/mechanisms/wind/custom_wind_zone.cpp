#include "mechanisms/wind/custom_wind_zone.h"

#include "platform/scene/type_info.h"

namespace sl {

void CustomWindZone::Describe(TypeInfo<CustomWindZone>& type) {
    type.Field("forceDir", &CustomWindZone::forceDir);
}

}  // namespace sl

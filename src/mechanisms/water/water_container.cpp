#include "mechanisms/water/water_container.h"

#include "platform/scene/type_info.h"

namespace sl {

void WaterContainer::Describe(TypeInfo<WaterContainer>& type) {
    type.Field("SavePlayerPrefs", &WaterContainer::SavePlayerPrefs);
}

}  // namespace sl

#include "mechanisms/water/water_box_sign.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

void WaterBoxSign::Describe(TypeInfo<WaterBoxSign>& type) {
    type.Property("Index", &WaterBoxSign::Index, &WaterBoxSign::SetIndex)
        .Field("Opposite", &WaterBoxSign::Opposite)
        .Field("FullSign", &WaterBoxSign::FullSign)
        .Operation("Full", &WaterBoxSign::Full);
}

void WaterBoxSign::Full() {
    if (SceneObject* sign = FullSign.Get()) sign->SetActive(true);
}

}  // namespace sl

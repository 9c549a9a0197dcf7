#include "mechanisms/view/dynamic_object.h"

#include "platform/scene/type_info.h"

namespace sl {

void DynamicObject::Describe(TypeInfo<DynamicObject>& type) {
    type.Field("MustTouch", &DynamicObject::MustTouch);
}

}  // namespace sl

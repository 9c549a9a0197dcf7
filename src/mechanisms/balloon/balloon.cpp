#include "mechanisms/balloon/balloon.h"

#include "platform/scene/type_info.h"

namespace sl {

void Balloon::Describe(TypeInfo<Balloon>& type) {
    type.Field("horizontalDir", &Balloon::horizontalDir);
}

}  // namespace sl

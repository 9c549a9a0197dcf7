#include "world/simple_translation.h"

#include "platform/scene/type_info.h"

namespace sl {

void SimpleTranslation::Describe(TypeInfo<SimpleTranslation>& type) {
    type.Property("Index", &SimpleTranslation::Index, &SimpleTranslation::SetIndex)
        .Field("Speed", &SimpleTranslation::Speed);
}

}  // namespace sl

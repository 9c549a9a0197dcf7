#include "level/mass_modifier.h"

#include "platform/scene/type_info.h"

namespace sl {

void MassModifier::Describe(TypeInfo<MassModifier>& type) {
    type.Property("MassOrg", &MassModifier::MassOrg, &MassModifier::SetMassOrg);
}

}  // namespace sl

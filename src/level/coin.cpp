#include "level/coin.h"

#include "platform/scene/type_info.h"

namespace sl {

void Coin::Describe(TypeInfo<Coin>& type) {
    type.Property("Index", &Coin::Index, &Coin::SetIndex).Field("ActivateInitial", &Coin::ActivateInitial);
}

}  // namespace sl

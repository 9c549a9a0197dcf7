#pragma once
/// The cup that carries water; with `SavePlayerPrefs` it keeps its state in the store.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class WaterContainer : public Component {
public:
    static void Describe(TypeInfo<WaterContainer>& type);

    bool SavePlayerPrefs = false;
};

}  // namespace sl

#pragma once
/// A scripted translation of its object; the level manager remembers which ones were running.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class SimpleTranslation : public Component {
public:
    static void Describe(TypeInfo<SimpleTranslation>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    float Speed = 1.0f;

private:
    int index_ = -1;
};

}  // namespace sl

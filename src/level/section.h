#pragma once
/// A trigger volume that tells the analytics recorder which section of the level the player is in,
/// and reports the section before it as passed the first time the player reaches it. Sections are
/// the children of the level manager's `Sections` object, numbered by their place there.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Section final : public Component {
public:
    static void Describe(TypeInfo<Section>&) {}

    /// The place among its parent's children, taken when it starts; -1 before.
    int SectionId() const { return sectionId_; }
    bool Entered() const { return entered_; }

private:
    void OnStart() override;
    void OnTriggerStay(Collider& other) override;

    int sectionId_ = -1;
    bool entered_ = false;
};

}  // namespace sl

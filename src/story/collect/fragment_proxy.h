#pragma once
/// The trigger relay of a fragment: a touch by the player's proxy calls the fragment.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Fragment;

class FragmentProxy final : public Component {
public:
    Ref<Fragment> FragmentHost;

    static void Describe(TypeInfo<FragmentProxy>& type) {
        type.Field("FragmentHost", &FragmentProxy::FragmentHost);
    }

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl

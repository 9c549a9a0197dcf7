#pragma once
/// A lamp the player switches on by walking into it: its material glows and the port under it
/// (its first child's) is lit. Nothing puts it out again.

#include <memory>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class LightLinkPort;
class Material;
template <class T>
class TypeInfo;

class LightBulb : public Component {
public:
    static void Describe(TypeInfo<LightBulb>& type);

    /// Negative: the renderer's main material; otherwise that entry of its material list.
    int MaterialId = -1;
    Color EmissiveColor = Color::White();

    bool Lit() const { return bLighten_; }

protected:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Light();

    std::shared_ptr<Material> material_;
    Color emissiveColorOrg_;
    Ref<LightLinkPort> port_;
    bool bLighten_ = false;
};

}  // namespace sl

#pragma once
/// A node of the light-link puzzle. Light sources are numbered by the level manager, which
/// remembers which were lit or darkened and with what status.

#include <vector>

#include "mechanisms/light/port_status.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Laser;
class LightLink;
class SceneObject;
template <class T>
class TypeInfo;

class LightLinkPort : public Component {
public:
    static void Describe(TypeInfo<LightLinkPort>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    bool initialLighten = false;
    /// Lit flag; the level's restore and lasers also write it.
    bool bLighten = false;
    /// Opaque black makes the port unlightable (a relay).
    Color LightenClr{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<Laser> LaserOut;
    Ref<LightLinkPort> LinkPort;
    /// The port's beam; when unset, found on the parent or else on the first child.
    Ref<sl::LightLink> LightLink;
    std::vector<Ref<SceneObject>> triggersWhenLightened;
    std::vector<Ref<SceneObject>> triggersWhenDarkened;
    std::vector<Ref<SceneObject>> activateWhenLightened;
    std::vector<Ref<SceneObject>> deActivateWhenLightened;
    std::vector<Ref<SceneObject>> activateWhenDarkened;
    std::vector<Ref<SceneObject>> deActivateWhenDarkened;
    bool CanDarken = true;

    /// Lightable and without a beam of its own. Looked up on demand: the level numbers ports
    /// before they wake.
    bool IsLightSource() const;
    bool Lightable() const;
    ePortStatus Status() const { return status_; }
    void SetStatus(ePortStatus status) { status_ = status; }

    /// When dark: marks it lit and, with `trigger`, fires its lightened triggers and lists.
    void Lighten(bool output, bool lightenCollision, LightLinkPort* lightLinkPort, bool trigger);
    /// Marks it lit without triggers.
    void ForceLighten(bool audio);
    /// When it may darken and is lit: marks it dark and, with `trigger`, fires its darkened triggers.
    void Darken(bool darkLink, bool trigger);

private:
    /// The beam this port ends, found as at its wake.
    sl::LightLink* FindLink() const;
    static void Fire(const std::vector<Ref<SceneObject>>& triggers, const std::vector<Ref<SceneObject>>& on,
                     const std::vector<Ref<SceneObject>>& off);

    int index_ = -1;
    ePortStatus status_ = EPS_UNLINK;
};

}  // namespace sl

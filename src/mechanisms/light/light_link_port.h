#pragma once
/// A node of the light-link puzzle: a box on layer "LinkPort" that is lit or dark. A lit light
/// source walks its chain of beams, touching ports and lasers to a dark target and starts a link;
/// when the light reaches the target, the target is lit and by default the source goes dark.
/// Light sources are numbered by the level manager, which remembers which were lit or darkened and
/// with what status.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/player_respawn_listener.h"
#include "mechanisms/light/light_link.h"
#include "mechanisms/light/port_status.h"
#include "platform/audio/sound_refs.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Laser;
class Material;
class SceneObject;
template <class T>
class TypeInfo;

class LightLinkPort : public Component, public IPlayerRespawnListener {
public:
    /// The character's head port: links that involve it record nothing for it.
    static constexpr const char* kHeadPortName = "LightPortHead";
    /// Two touching ports must face the same way at least this much (dot of forward axes).
    static constexpr float kFacingAlignment = 0.9f;

    static void Describe(TypeInfo<LightLinkPort>& type);

    /// Called each time this port is lit; a source sets it on the target it chose.
    std::function<void()> TargetPortLighten;
    bool initialLighten = false;
    /// Lit flag; the level's restore and lasers also write it.
    bool bLighten = false;
    /// Opaque black makes the port unlightable (a relay).
    Color LightenClr{0.0f, 0.0f, 1.0f, 1.0f};
    float CameraAngleThreshold = 75.0f;  // degrees
    Ref<Laser> LaserOut;
    float LaserOutDelay = 1.0f;  // seconds
    Ref<LightLinkPort> LinkPort;
    /// The port's beam; when unset, found on the parent or else on the first child.
    Ref<sl::LightLink> LightLink;
    /// Negative keeps a reached target linked for good.
    float ResetTargetToUnlinkDelay = 0.0f;  // seconds
    std::vector<Ref<SceneObject>> triggersWhenStartLink;
    std::vector<Ref<SceneObject>> triggersWhenLightened;
    std::vector<Ref<SceneObject>> triggersWhenDarkened;
    std::vector<Ref<SceneObject>> activateWhenLightened;
    std::vector<Ref<SceneObject>> deActivateWhenLightened;
    std::vector<Ref<SceneObject>> activateWhenDarkened;
    std::vector<Ref<SceneObject>> deActivateWhenDarkened;
    bool CanDarken = true;
    bool StopLinkWhenLinked = true;
    bool ResetToUnlinkWhenLinkDone = false;
    bool StopLinkWhenLinking = true;
    /// When non-empty, the only ports accepted as touching partners.
    std::vector<Ref<LightLinkPort>> PortsCollideLinkAllowed;
    bool Flicking = true;
    float FlickingDuration = 1.0f;  // seconds
    SoundEvent WhenLightenEvent;
    bool LockPlayerWhenLink = false;

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    sl::LightLink* Link() const { return link_.Get(); }
    bool Lightable() const;
    /// Lightable and without a beam of its own. The beam is looked up on demand: the level
    /// numbers ports before they wake.
    bool IsLightSource() const;
    ePortStatus Status() const { return status_; }
    void SetStatus(ePortStatus status) { status_ = status; }
    bool Unlink() const { return status_ == EPS_UNLINK; }
    bool Linking() const { return status_ == EPS_LINKING; }
    bool Linked() const { return status_ == EPS_LINKED; }
    /// Whatever the value, each sets its own status.
    void SetUnlink(bool) { status_ = EPS_UNLINK; }
    void SetLinking(bool) { status_ = EPS_LINKING; }
    void SetLinked(bool) { status_ = EPS_LINKED; }
    bool ForceDark() const { return forceDark_; }
    void SetForceDark(bool forceDark) { forceDark_ = forceDark; }
    LightLinkPort* TouchingPort() const { return linkPort_.Get(); }

    /// Lights a dark port and passes the light on: along its beam with `output`, to its fixed
    /// partner with `lightLinkPort` and its touching partner with `lightenCollision` (relays
    /// only); with `trigger` its lightened triggers and lists fire.
    void Lighten(bool output, bool lightenCollision, bool lightLinkPort, bool trigger);
    /// Lit flag and colour, nothing else; with `audio` the lighten sound plays on the player.
    void ForceLighten(bool audio);
    /// Puts a lit port out when it may darken: its beam too with `darkLink`, its triggers with
    /// `trigger`; an end port of a laser that follows its ports stops that laser.
    void Darken(bool darkLink, bool trigger);
    /// Darkens without triggers; the next beam that arrives clears the mark instead of lighting.
    void ForceDarken();
    /// Drops the chain of touching partners.
    void ResetLinkPort();
    /// The ready target of this lit source's chain, or none.
    LightLinkPort* CheckLightReady();
    /// Walks the chain from this port to the first light source; none when it breaks or loops.
    LightLinkPort* CheckIsReady(bool otherEndIsChecked, bool checkLinkPort);
    /// Darkens the chain from this port to the first port without a beam.
    void stopLink(bool otherEndIsChecked);

    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnStep() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void initialize();
    /// The beam as found at wake: set in level data, else on the parent, else on the first child.
    sl::LightLink* FindLink() const;
    /// The port on the other side of a contact when the pair may touch (layer, parents, facing,
    /// beams); none otherwise.
    LightLinkPort* Partner(const Collider& other) const;
    bool AllowsPartner(const LightLinkPort& other) const;
    bool CameraFacesPort() const;
    void AcceptTarget(LightLinkPort& target);
    void WatchBrokenChain();
    void StartLink();
    void StopLink();
    void OnTargetLighten();
    void RecordCompletion(LightLinkPort& target);
    /// Lets go of a target that never got its light.
    void AbandonTarget();
    void LockPlayer();
    void UnLockPlayer();
    void lightColor();
    void darkColor();
    /// The other end of this port's beam, or none.
    LightLinkPort* OtherEnd() const;
    /// Fills a missing touching partner from the fixed partner, else from a fed laser's first end.
    void FillTouchingPartner(bool throughLaser);
    Routine SpawnLaser();
    static Routine ResetTargetToUnlink(Ref<LightLinkPort> port, float delay);
    static Routine unlockCo(Ref<SceneObject> player);
    static void Fire(const std::vector<Ref<SceneObject>>& triggers, const std::vector<Ref<SceneObject>>& on,
                     const std::vector<Ref<SceneObject>>& off);

    Ref<SceneObject> player_;
    int index_ = -1;
    RoutineHandle flickingCo_;
    ePortStatus status_ = EPS_UNLINK;
    std::shared_ptr<Material> material_;
    Color clrDark_;
    Ref<LightLinkPort> linkPort_;
    Ref<LightLinkPort> linkPortCached_;
    Ref<sl::LightLink> link_;
    Ref<LightLinkPort> targetPort_;
    Ref<Laser> laserHost_;
    std::string clrPropertyName_;
    bool forceDark_ = false;
    /// This source's link took the player lock and has not given it back.
    bool holdsLock_ = false;
};

}  // namespace sl

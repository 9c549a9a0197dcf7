#pragma once
/// The visible beam between two light ports. Light entering at one end runs along it by sliding
/// the material's texture, and lights the port at the other end when it arrives. A port that has
/// a beam of its own is a link end, not a light source.

#include <array>
#include <memory>
#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class LightLinkPort;
class Material;
template <class T>
class TypeInfo;

class LightLink : public Component, public IPlayerRespawnListener {
public:
    /// Texture offset of a dark beam.
    static constexpr float kDarkOffset = 0.01f;
    /// Texture offset, times the run's direction, at which the run has arrived.
    static constexpr float kArrival = 0.5f;

    static void Describe(TypeInfo<LightLink>& type);

    Color LightenClr{0.0f, 0.0f, 1.0f, 1.0f};
    /// The run parameter grows by this times the frame time.
    float Speed = 10.0f;
    /// Offset sign and scale of a run towards the second port.
    float Dir = 1.0f;
    bool DarkenWhenLinked = true;
    /// The first two are the beam's ends; missing ones come from the parent and the first child.
    std::vector<Ref<LightLinkPort>> LightPorts;

    bool IsLinking() const { return bLinking_; }
    bool IsUnLinking() const { return bUnlinking_; }
    const std::array<Ref<LightLinkPort>, 2>& Ports() const { return ports_; }

    /// Runs the light from the lit end `port` to the other end.
    void Linking(LightLinkPort* port);
    /// Stops a run and puts the beam dark.
    void UnLinking();

    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnWake() override;

private:
    Routine Link(Ref<LightLinkPort> farEnd);
    void SetOffset(float x);
    void Darken();

    std::shared_ptr<Material> material_;
    bool bLinking_ = false;
    bool bUnlinking_ = false;
    std::array<Ref<LightLinkPort>, 2> ports_;
    float linkingRatio_ = 0.0f;
    RoutineHandle linkRoutine_;
    float dir_ = 1.0f;
};

}  // namespace sl

#pragma once
/// The settings a wind zone and a fan share: a fan hands its own to the zone it puts on each proxy.

#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class ParticleSystem;

struct WindSettings {
    Vec3 forceDir{1, 0, 0};
    /// Velocity added per update to the particles inside the zone.
    float force = 0.8f;
    /// Clamp of the balloon force.
    Vec2 forceMinMax{0, 0.8f};
    /// Force per update on a character; growth of the balloon force per stay contact.
    float forceStep = 0.1f;
    /// Updates without a new stay contact after which the occupant is released.
    int stayFrameCounter = 2;
    bool inflenceFloatingObject = true;
    bool inflenceCharacter = false;
    bool usePerspective = false;
    /// When false, the zone acts only while the camera looks across the wind.
    bool applyWhenAlignCamDir = true;
    /// Weakens an upward wind with the character's height in the zone.
    bool useProcedure = false;
    float perspectiveDepthStep = 1;
    Ref<ParticleSystem> particleInflence;
    bool physicalUpdate = false;

    /// Declares the shared settings, in this order, on a component type that has them.
    template <class T>
    static void DescribeInto(TypeInfo<T>& type) {
        type.Field("forceDir", &T::forceDir)
            .Field("force", &T::force)
            .Field("forceMinMax", &T::forceMinMax)
            .Field("forceStep", &T::forceStep)
            .Field("stayFrameCounter", &T::stayFrameCounter)
            .Field("inflenceFloatingObject", &T::inflenceFloatingObject)
            .Field("inflenceCharacter", &T::inflenceCharacter)
            .Field("usePerspective", &T::usePerspective)
            .Field("applyWhenAlignCamDir", &T::applyWhenAlignCamDir)
            .Field("useProcedure", &T::useProcedure)
            .Field("perspectiveDepthStep", &T::perspectiveDepthStep)
            .Field("particleInflence", &T::particleInflence)
            .Field("physicalUpdate", &T::physicalUpdate);
    }
};

}  // namespace sl

#pragma once
/// A cloud and then rain built from particle effects over a few seconds: the cloud thickens and
/// darkens along its ramp, then the rain grows along its own; full rain plays the rain sound's
/// event, fires the trigger array once and switches the component off, so the rain stays. Fading
/// back first empties the rain, then thins the cloud.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class AmbientSound;
class ParticleSystem;
class Renderer;
class SceneObject;
template <class T>
class TypeInfo;

class RainCloud : public Component {
public:
    static void Describe(TypeInfo<RainCloud>& type);

    /// Seconds for the cloud to build up fully.
    float cloudGenTime = 4;
    /// Seconds for the rain to build up fully, after the cloud.
    float rainGenTime = 4;
    /// Emission at the ramps' ends, as fractions of each effect's authored rate.
    float cloudEmissionMin = 0.125f;
    float cloudEmissionMax = 1;
    float rainEmissionMin = 0.125f;
    float rainEmissionMax = 1;
    std::vector<Ref<SceneObject>> triggersWhenGen;
    Ref<AmbientSound> ambientRain;

    using Component::Start;
    /// Builds up from here on.
    void Start();
    /// Fades back from here on.
    void Stop();

    float CloudTime() const { return cloudTime_; }
    float RainTime() const { return rainTime_; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnStep() override;

private:
    /// One particle effect and the rate it was authored with.
    struct Effect {
        Ref<ParticleSystem> system;
        float authoredRate = 0;
        void SetFraction(float fraction) const;
    };

    Effect TakeEffect(const char* child) const;
    void SetCloudAlpha(float alpha) const;
    void CloudStep(float dt);
    void RainStep(float dt);
    void SetRainFraction(float fraction) const;
    void RainFull();

    Effect cloud_;
    Effect rain_;
    Effect rainSheet_;
    Ref<Renderer> cloudRenderer_;
    float cloudTime_ = -1;
    float rainTime_ = -1;
    float dir_ = 0;
};

}  // namespace sl

#pragma once
/// A controller-driven box. Landing plays its land event with the switch of the surface it lands
/// on (or its own default switch); switched off, it goes back to its spawner's pool.

#include "platform/audio/sound_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class AudioSwitch;
class QuilloController;
template <class T>
class TypeInfo;

class Crate : public Component {
public:
    static void Describe(TypeInfo<Crate>& type);

    SoundEvent LandEvent;

    /// Sets the land switch when it changed, then posts `LandEvent`; a surface without a land
    /// switch lands silently.
    virtual void FXPlayLandSound();

protected:
    void OnWake() override;
    void OnStep() override;
    void OnDisable() override;

private:
    void ApplySwitch(const SoundSwitch& landSwitch);

    Ref<QuilloController> controller_;
    Ref<AudioSwitch> defaultLandSwitch_;
    SoundSwitch currLandSwitch_;
};

}  // namespace sl

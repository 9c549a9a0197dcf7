/*
 * Entering the state passes volume -1, so the manager repeats the volume last asked on that
 * object; leaving it stops the sound and clears the clip.
 */
#include "core/sound/play_sfx.h"

#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"

namespace sl {

void PlaySFX::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (!sfx) return;
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(sfx, animator.Object(), -1);
}

void PlaySFX::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    if (!sfx) return;
    if (SoundManager* manager = SoundManager::Instance()) manager->StopSound(animator.Object());
}

}  // namespace sl

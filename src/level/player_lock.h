#pragma once
/// The player lock that scripted moments share. Locking forbids input and camera turns (when the
/// scene routes input) and then freezes the character; unlocking allows both and lets it move.

namespace sl {

/// Input and camera turns forbidden or allowed; nothing without an input router.
void ForbidPlayerInput(bool forbid);
void LockPlayerControl();
void UnlockPlayerControl();

}  // namespace sl

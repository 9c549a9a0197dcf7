#pragma once
/// The play-time limiter for the whole run.

#include "core/singleton.h"
#include "platform/scene/type_info.h"

namespace sl {

class ForbidManager final : public PersistentSingleton<ForbidManager> {
public:
    static void Describe(TypeInfo<ForbidManager>& type);

    /// The player confirmed that the server connection broke: the level is saved before it is left.
    void OnConnectionBreakConfirm();
    /// The application is about to quit: the store is saved first.
    void QuitGame();
};

}  // namespace sl

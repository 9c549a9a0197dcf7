/*
 * Enters the online components in the registry it is given, each under a string equal to its class
 * name.
 */
#include "online/online_types.h"

#include "online/data_manager.h"
#include "online/forbid_manager.h"
#include "online/game_timer.h"
#include "online/login/authentication.h"
#include "online/login/closable_panel.h"
#include "online/login/identity_verify.h"
#include "online/login/login.h"
#include "online/login_nuvra.h"
#include "online/sdk_manager.h"
#include "online/severtest.h"
#include "online/track_data.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterOnlineTypes(TypeRegistry& registry) {
    // The names are plain literals, so renaming a class leaves its registered name as it was. A
    // new component is not registered from here until it gets a line of its own.
    registry.Add<DataManager>("DataManager");
    registry.Add<TrackData>("TrackData");
    registry.Add<ForbidManager>("ForbidManager");
    registry.Add<SDKManager>("SDKManager");
    registry.Add<LoginNuvra>("LoginNuvra");
    registry.Add<Severtest>("Severtest");
    registry.Add<GameTimer>("GameTimer");
    registry.Add<Login>("Login");
    registry.Add<IdentityVerify>("IdentityVerify");
    registry.Add<Authentication>("Authentication");
    registry.Add<ClosablePanel>("ClosablePanel");
}

}  // namespace sl

#include "online/online_types.h"

#include "online/data_manager.h"
#include "online/forbid_manager.h"
#include "online/sdk_manager.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterOnlineTypes(TypeRegistry& registry) {
    registry.Add<DataManager>("DataManager");
    registry.Add<ForbidManager>("ForbidManager");
    registry.Add<SDKManager>("SDKManager");
}

}  // namespace sl

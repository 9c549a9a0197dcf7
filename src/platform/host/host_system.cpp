/*
 * Steps the host activity once a frame and delivers its queued callbacks to scene objects found by
 * name.
 */
#include "platform/host/host_system.h"

#include <utility>

#include "platform/scene/scene_object.h"
#include "platform/scene/value.h"
#include "platform/storage/log.h"

namespace sl {

HostSystem::HostSystem(std::unique_ptr<HostActivity> activity) : activity_(std::move(activity)) {}

HostSystem* HostSystem::Current() {
    return Engine::Exists() ? Engine::Current().System<HostSystem>() : nullptr;
}

std::unique_ptr<HostActivity> HostSystem::ReplaceActivity(std::unique_ptr<HostActivity> activity) {
    // Callbacks the old activity has not delivered leave with it, in its own outbox.
    return std::exchange(activity_, std::move(activity));
}

void HostSystem::PreFrame() {
    if (!activity_) return;
    activity_->Step();
    // Taken before delivery: what a receiver calls now is answered in a later frame.
    for (const HostCallback& callback : activity_->TakeCallbacks()) {
        SceneObject* receiver = Engine::Current().Find(callback.receiver);
        if (!receiver) {
            log::Warn("host: no object \"{}\" for {}", callback.receiver, callback.method);
            // A missing receiver loses only its own callback; the rest of the batch still goes
            // out.
            continue;
        }
        receiver->SendMessage(callback.method, Value(callback.argument));
    }
}

}  // namespace sl

/*
 * Collects callbacks in an outbox and hands over the whole batch at once, leaving the outbox empty
 * for later sends.
 */
#include "platform/host/host_activity.h"

#include <utility>

namespace sl {

std::vector<HostCallback> HostActivity::TakeCallbacks() {
    return std::exchange(outbox_, {});
}

void HostActivity::Send(std::string receiver, std::string method, std::string argument) {
    outbox_.push_back({std::move(receiver), std::move(method), std::move(argument)});
}

}  // namespace sl

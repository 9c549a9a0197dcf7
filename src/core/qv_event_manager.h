#pragma once
/// A bus of named events: argument-less, float, int and text. Listeners run in the order they
/// were added; raising a name nobody listens to does nothing.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/event.h"

namespace sl {

using FloatEvent = Event<float>;
using IntEvent = Event<int>;
using StringEvent = Event<const std::string&>;

class QvEventManager {
public:
    /// Returns the id that stops this listener again.
    static Event<>::Id StartListening(std::string_view name, std::function<void()> listener);
    static Event<>::Id StartListeningFloatEvent(std::string_view name, std::function<void(float)> listener);
    static Event<>::Id StartListeningIntEvent(std::string_view name, std::function<void(int)> listener);
    static Event<>::Id StartListeningStringEvent(std::string_view name,
                                                 std::function<void(const std::string&)> listener);

    /// The entry stays, emptied of the listener.
    static void StopListening(std::string_view name, Event<>::Id listener);
    static void StopListeningFloatEvent(std::string_view name, Event<>::Id listener);
    static void StopListeningIntEvent(std::string_view name, Event<>::Id listener);
    static void StopListeningStringEvent(std::string_view name, Event<>::Id listener);

    static void TriggerEvent(std::string_view name);
    static void TriggerFloatEvent(std::string_view name, float value);
    static void TriggerIntEvent(std::string_view name, int value);
    static void TriggerStringEvent(std::string_view name, const std::string& value);

    /// Whether any table has an entry under the name.
    static bool HasEvent(std::string_view name);

    template <class E>
    using Table = std::map<std::string, E, std::less<>>;
};

}  // namespace sl

/*
 * Keeps one table of named events per event type and serves the typed entry points through three
 * templates: Listen creates an entry on demand, while Stop and Raise only look one up. The event
 * type alone picks the table, so one name can exist as a plain, float, int and text event at once,
 * and raising one kind leaves the others silent. An id must therefore go back to the stop function
 * of the kind that issued it.
 */
#include "core/qv_event_manager.h"

#include "platform/scene/run_wide.h"

namespace sl {

namespace {
// The static sits inside a template function, so each event type gets its own table, made on first
// use.
template <class E>
QvEventManager::Table<E>& TableOf() {
    static RunWide<QvEventManager::Table<E>> table;
    return *table;
}

template <class E, class F>
Event<>::Id Listen(std::string_view name, F listener) {
    auto& table = TableOf<E>();
    // The map compares with std::less<>, so the lookup works on the string_view directly; a
    // std::string is built only when the name is new.
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(std::string(name), E{}).first;
    return it->second.Add(std::move(listener));
}

template <class E>
void Stop(std::string_view name, Event<>::Id listener) {
    auto& table = TableOf<E>();
    if (auto it = table.find(name); it != table.end()) it->second.Remove(listener);
}

template <class E, class... A>
void Raise(std::string_view name, A&&... value) {
    auto& table = TableOf<E>();
    // Raising an unknown name adds no entry, so it can't turn HasEvent true.
    if (auto it = table.find(name); it != table.end()) it->second.Invoke(std::forward<A>(value)...);
}
}  // namespace

Event<>::Id QvEventManager::StartListening(std::string_view name, std::function<void()> listener) {
    return Listen<Event<>>(name, std::move(listener));
}
Event<>::Id QvEventManager::StartListeningFloatEvent(std::string_view name,
                                                     std::function<void(float)> listener) {
    return Listen<FloatEvent>(name, std::move(listener));
}
Event<>::Id QvEventManager::StartListeningIntEvent(std::string_view name, std::function<void(int)> listener) {
    return Listen<IntEvent>(name, std::move(listener));
}
Event<>::Id QvEventManager::StartListeningStringEvent(std::string_view name,
                                                      std::function<void(const std::string&)> listener) {
    return Listen<StringEvent>(name, std::move(listener));
}

void QvEventManager::StopListening(std::string_view name, Event<>::Id listener) {
    Stop<Event<>>(name, listener);
}
void QvEventManager::StopListeningFloatEvent(std::string_view name, Event<>::Id listener) {
    Stop<FloatEvent>(name, listener);
}
void QvEventManager::StopListeningIntEvent(std::string_view name, Event<>::Id listener) {
    Stop<IntEvent>(name, listener);
}
void QvEventManager::StopListeningStringEvent(std::string_view name, Event<>::Id listener) {
    Stop<StringEvent>(name, listener);
}

void QvEventManager::TriggerEvent(std::string_view name) {
    Raise<Event<>>(name);
}
void QvEventManager::TriggerFloatEvent(std::string_view name, float value) {
    Raise<FloatEvent>(name, value);
}
void QvEventManager::TriggerIntEvent(std::string_view name, int value) {
    Raise<IntEvent>(name, value);
}
void QvEventManager::TriggerStringEvent(std::string_view name, const std::string& value) {
    Raise<StringEvent>(name, value);
}

// Entries outlive their listeners, so this stays true after the last listener of a name has been
// stopped.
bool QvEventManager::HasEvent(std::string_view name) {
    return TableOf<Event<>>().contains(name) || TableOf<FloatEvent>().contains(name) ||
           TableOf<IntEvent>().contains(name) || TableOf<StringEvent>().contains(name);
}

}  // namespace sl

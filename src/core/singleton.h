#pragma once
/// Single reachable instances of manager components. Neither base ever creates an instance:
/// instances are placed in scenes (or templates scenes hold), and callers test `Instance()` for
/// none. Each closed type keeps its own registration; a destroyed registration counts as empty.

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/ref.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"

namespace sl {

namespace detail {
/// The registration of one closed singleton type; empty again with every new run.
template <class T>
Ref<T>& SingletonRegistration() {
    static RunWide<Ref<T>> registration;
    return *registration;
}

/// The live registration, else the first active object carrying a T, registered (or none).
template <class T>
T* LookUpSingleton() {
    Ref<T>& registered = SingletonRegistration<T>();
    if (T* live = registered.Get()) return live;
    registered = Engine::Exists() ? Engine::Current().FindObjectOfType<T>() : nullptr;
    return registered.Get();
}
}  // namespace detail

/// One instance for the whole run. The first to wake registers and survives scene loads; a later
/// copy destroys its whole object at the end of the frame, so a derived wake step must test
/// `IsInstance()` before acting.
template <class T>
class PersistentSingleton : public Component {
public:
    static T* Instance() { return detail::LookUpSingleton<T>(); }
    /// This component is the registered instance.
    bool IsInstance() const { return detail::SingletonRegistration<T>().Get() == this; }

protected:
    void OnWake() override {
        Ref<T>& registered = detail::SingletonRegistration<T>();
        if (!registered) {
            registered = static_cast<T*>(this);
            Engine::Current().DontDestroyOnLoad(Object());
        } else if (!IsInstance()) {
            Engine::Current().Destroy(Object());
        } else {
            // An `Instance()` lookup found it before it woke.
            Engine::Current().DontDestroyOnLoad(Object());
        }
    }
};

/// One instance per scene: the last to wake is registered; it ends with its scene.
template <class T>
class Singleton : public Component {
public:
    static T* Instance() { return detail::LookUpSingleton<T>(); }
    bool IsInstance() const { return detail::SingletonRegistration<T>().Get() == this; }
    /// Forgets the registration (the level manager's destroy step).
    static void ClearInstance() { detail::SingletonRegistration<T>() = nullptr; }

protected:
    void OnWake() override { detail::SingletonRegistration<T>() = static_cast<T*>(this); }
};

}  // namespace sl

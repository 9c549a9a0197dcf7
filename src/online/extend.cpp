/*
 * Waits, delayed calls, lookups and color changes for the online code. WaitUntil tests its
 * condition once and then hands it to Poll, which re-arms a NetSystem timer until the condition
 * holds or throws. Errors end in the returned task or in the log.
 */
#include "online/extend.h"

#include <cmath>

#include "platform/net/net_system.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/color_tween.h"
#include "platform/ui/graphic.h"

namespace sl {
namespace {

constexpr double kMillisecond = 0.001;

// Each round arms a new one-shot timer, so `func` is moved from one closure into the next, which
// is why the lambda is mutable. The clock is looked up again every round: a wait that finds no
// NetSystem fails its task instead of hanging.
void Poll(std::function<bool()> func, double period, Task<> task) {
    NetSystem* net = NetSystem::Current();
    if (!net) return task.Fail(std::make_exception_ptr(std::runtime_error("no main-thread clock")));
    net->After(period, [func = std::move(func), period, task]() mutable {
        try {
            if (func()) return task.Complete({});
        } catch (...) {
            return task.Fail(std::current_exception());
        }
        Poll(std::move(func), period, task);
    });
}

}  // namespace

Task<> Extend::WaitUntil(std::function<bool()> func, int period) {
    Task<> task;
    try {
        // Tested before any timer is made, so a condition that already holds needs no NetSystem.
        if (!func || func()) {
            task.Complete({});
            return task;
        }
    } catch (...) {
        task.Fail(std::current_exception());
        return task;
    }
    // 250 ms becomes 0.25 s; a negative period counts as 0.
    Poll(std::move(func), std::max(period, 0) * kMillisecond, task);
    return task;
}

void Extend::Invoke(std::function<void()> a, int millisecond) {
    NetSystem* net = NetSystem::Current();
    if (!net) return;
    net->After(std::max(millisecond, 0) * kMillisecond, [a = std::move(a)] {
        Guard([&] {
            if (a) a();
        });
    });
}

// Rethrowing gets at the message behind the pointer, so `error` must not be null.
void Extend::LogUnhandled(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::Warn("unhandled error in asynchronous work: {}", e.what());
    } catch (...) {
        log::Warn("unhandled error in asynchronous work");
    }
}

float Extend::RoundTo(float f, float multiple_of) {
    if (multiple_of == 0) return f;
    // 8 to a multiple of 5: 1.6 + 0.5 = 2.1, cut to 2, gives 10.
    return std::trunc(f / multiple_of + 0.5f) * multiple_of;
}

float Extend::RoundInto(float f, const std::vector<float>& list) {
    if (list.empty()) return f;
    float best = list.front();
    for (float v : list) {
        if (std::abs(v - f) < std::abs(best - f)) best = v;
    }
    return best;
}

SceneObject* Extend::FindChildByRecursive(SceneObject* aParent, const std::string& aName) {
    if (!aParent) return nullptr;
    // A direct hit wins over a deeper match under an earlier child.
    if (SceneObject* direct = aParent->FindChild(aName)) return direct;
    for (std::size_t i = 0; i < aParent->ChildCount(); ++i) {
        SceneObject& child = aParent->Child(i);
        if (child.Name() == aName) return &child;
        if (SceneObject* found = FindChildByRecursive(&child, aName)) return found;
    }
    return nullptr;
}

SceneObject* Extend::Instantiate_if_not_in_scene(SceneObject* obj, SceneObject* parent) {
    if (!obj) return nullptr;
    if (obj->GetScene()) return obj;
    return &Engine::Current().Instantiate(*obj, parent);
}

void Extend::SetColor(const std::vector<Graphic*>& graphics, Color color, float fade) {
    for (Graphic* g : graphics) {
        if (!g) continue;
        if (fade <= 0) {
            g->SetColor(color);
            continue;
        }
        ColorTween* tween = g->Object().GetComponent<ColorTween>();
        if (!tween) tween = &g->Object().AddComponent<ColorTween>();
        tween->Target = g;
        // An earlier DoOnlyColor may have left this true on the same tween.
        tween->KeepAlpha = false;
        tween->PlayTo(color, fade);
    }
}

// SetColor clears KeepAlpha, so it is set only afterwards. With time <= 0 no tween is added, and
// the result is null unless the object already had one.
ColorTween* Extend::DoOnlyColor(Graphic& g, Color end_color, float time) {
    end_color.a = g.GetColor().a;
    SetColor({&g}, end_color, time);
    ColorTween* tween = g.Object().GetComponent<ColorTween>();
    if (tween) tween->KeepAlpha = true;
    return tween;
}

void Extend::PrintError(const Ref<Component>& m, const std::string& description, const std::exception& e) {
    // The order matters: Current() is asked only once Exists() has said yes. A null `m` counts as
    // a destroyed component.
    if (!Engine::Exists() || Engine::Current().QuitRequested()) {
        log::Info("[IgnoredError]（原因：关闭程序）{}\n{}", description, e.what());
    } else if (!m || m->IsDestroyPending()) {
        log::Info("[IgnoredError]（原因：切换场景时的未销毁Task）{}\n{}", description, e.what());
    } else {
        log::Warn("[Error]{}\n{}", description, e.what());
    }
}

}  // namespace sl

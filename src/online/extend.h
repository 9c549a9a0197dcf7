#pragma once
/// The networking code's small library: main-thread waits, collections, rounding, scene
/// and UI utilities and an error printer. Waits continue on the main thread, between frames.

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "online/task.h"
#include "platform/math/color.h"
#include "platform/scene/ref.h"

namespace sl {

class Component;
class Graphic;
class ColorTween;
class SceneObject;

class Extend {
public:
    /// Meant for a wait that ran out of time; `WaitUntil` never raises it.
    class WaitUntilTimeOut : public std::runtime_error {
    public:
        WaitUntilTimeOut() : std::runtime_error("wait timed out") {}
    };

    /// Completes once `func` gives true, testing it every `period` ms (at most once a frame); at
    /// once when `func` is empty or already true. An error from `func` fails the task.
    static Task<> WaitUntil(std::function<bool()> func, int period);
    /// Calls `a` after `millisecond` ms; its error goes to the log.
    static void Invoke(std::function<void()> a, int millisecond);
    /// Calls `action` once `task` is done; a failed task logs its error instead.
    template <class T>
    static void OnComplet(const Task<T>& task, std::function<void()> action) {
        task.OnSettled([action](const Task<T>& t) {
            if (t.IsFaulted()) return LogUnhandled(t.Error());
            Guard([&] {
                if (action) action();
            });
        });
    }
    template <class T>
    static void OnComplet(const Task<T>& task, std::function<void(const T&)> action) {
        if (!action) return;
        task.OnSettled([action](const Task<T>& t) {
            if (t.IsFaulted()) return LogUnhandled(t.Error());
            Guard([&] { action(t.Result()); });
        });
    }

    // Collections; `rand` is a non-negative random number the caller supplies.
    template <class T>
    static std::optional<T> Random(const std::vector<T>& list, unsigned rand) {
        if (list.empty()) return std::nullopt;
        return list[rand % list.size()];
    }
    /// A key chosen with the odds of its weight; none when no weight is positive.
    template <class K>
    static std::optional<K> Random_ByWeight(const std::map<K, int>& dic);
    template <class T>
    static void Insert_Random(std::vector<T>& list, T item, unsigned rand) {
        // An empty list has one place to insert at.
        std::size_t at = list.empty() ? 0 : rand % list.size();
        list.insert(list.begin() + std::ptrdiff_t(at), std::move(item));
    }
    template <class T>
    static void RemoveRandom(std::vector<T>& list, unsigned rand) {
        if (!list.empty()) list.erase(list.begin() + std::ptrdiff_t(rand % list.size()));
    }
    template <class T>
    static void RemoveUtilLast(std::vector<T>& list, unsigned rand, int n) {
        while (!list.empty() && std::ptrdiff_t(list.size()) > n) RemoveRandom(list, rand);
    }
    template <class T, class F>
    static std::optional<T> FindMin(const std::vector<T>& l, F func) {
        if (l.empty()) return std::nullopt;
        auto best = l.begin();
        for (auto it = l.begin(); it != l.end(); ++it) {
            if (func(*it) < func(*best)) best = it;
        }
        return *best;
    }
    template <class K, class V>
    static std::pair<K, V> GetItemAt(const std::map<K, V>& dict, std::size_t index) {
        if (index >= dict.size()) return {};
        return *std::next(dict.begin(), std::ptrdiff_t(index));
    }
    template <class T>
    static std::vector<T> To_List(const std::map<T, int>& dict) {
        std::vector<T> list;
        for (const auto& [key, count] : dict) list.insert(list.end(), std::size_t(std::max(count, 0)), key);
        return list;
    }
    template <class K, class V>
    static std::vector<std::pair<K, V>> To_Pairs(const std::map<K, V>& dict) {
        return {dict.begin(), dict.end()};
    }
    template <class T>
    static std::map<T, int> To_Dict(const std::vector<T>& list) {
        std::map<T, int> dict;
        for (const T& item : list) ++dict[item];
        return dict;
    }
    template <class V, class T>
    static std::map<T, V> To_Default_Dict(const std::vector<T>& list) {
        std::map<T, V> dict;
        for (const T& item : list) dict.emplace(item, V{});
        return dict;
    }
    template <class T, class P>
    static std::pair<std::vector<T>, std::vector<T>> Sperate(const std::vector<T>& list, P predicate) {
        std::pair<std::vector<T>, std::vector<T>> parts;
        for (const T& item : list) (predicate(item) ? parts.first : parts.second).push_back(item);
        return parts;
    }
    template <class T>
    static std::string To_String(const std::vector<T>& list, const std::string& separator) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i)
            text += (i ? separator : "") + fmt::format("{}", list[i]);
        return text;
    }
    template <class K, class V>
    static std::string To_String(const std::map<K, V>& dict, const std::string& kvseparator,
                                 const std::string& separator) {
        std::string text;
        for (const auto& [k, v] : dict) text += fmt::format("({}{}{})", k, kvseparator, v) + separator;
        return text;
    }
    /// `default_value` without the key; the stored value as T, or none when it is of another type.
    template <class T>
    static std::optional<T> TryGetClassEX(const std::map<std::string, std::any>& dict, const std::string& key,
                                          std::optional<T> default_value) {
        auto it = dict.find(key);
        if (it == dict.end()) return default_value;
        if (const T* value = std::any_cast<T>(&it->second)) return *value;
        return std::nullopt;
    }

    /// The whole part (toward zero) of f / multiple_of + 0.5, times multiple_of; f for a zero multiple.
    static float RoundTo(float f, float multiple_of);
    /// The element nearest to f (the first on a tie); f for an empty list.
    static float RoundInto(float f, const std::vector<float>& list);

    /// `aName` as a path under `aParent`, else the first depth-first match by name.
    static SceneObject* FindChildByRecursive(SceneObject* aParent, const std::string& aName);
    /// `obj` when it stands in a loaded scene, else a new copy under `parent`.
    static SceneObject* Instantiate_if_not_in_scene(SceneObject* obj, SceneObject* parent);
    /// At once with fade <= 0, else a tween of `fade` seconds on each graphic.
    static void SetColor(const std::vector<Graphic*>& graphics, Color color, float fade);
    /// A tween of red, green and blue toward `end_color` that leaves the alpha as it is.
    static ColorTween* DoOnlyColor(Graphic& g, Color end_color, float time);
    static std::string Translate(const std::string& str) { return str; }
    /// Logs an error from asynchronous work, as ignorable when the program or its component ended.
    static void PrintError(const Ref<Component>& m, const std::string& description, const std::exception& e);

private:
    static void LogUnhandled(const std::exception_ptr& error);
    template <class F>
    static void Guard(F&& f) {
        try {
            f();
        } catch (...) {
            LogUnhandled(std::current_exception());
        }
    }
};

/// Bounded walks over a dictionary: at most `maxCount` entries.
class DictionaryEx {
public:
    template <class M, class F>
    static void Foreach(const M& dic, F action, int maxCount) {
        Walk(dic, maxCount, action, [&](const auto& k, const auto& v) { action(k, v); });
    }
    template <class M, class F, class U>
    static void Foreach(const M& dic, F action, const U& userData, int maxCount) {
        Walk(dic, maxCount, action, [&](const auto& k, const auto& v) { action(k, v, userData); });
    }
    template <class M, class F>
    static void ForeachKey(const M& dic, F action, int maxCount) {
        Walk(dic, maxCount, action, [&](const auto& k, const auto&) { action(k); });
    }
    template <class M, class F, class U>
    static void ForeachKey(const M& dic, F action, const U& userData, int maxCount) {
        Walk(dic, maxCount, action, [&](const auto& k, const auto&) { action(k, userData); });
    }
    template <class M, class F>
    static void ForeachValue(const M& dic, F action, int maxCount) {
        Walk(dic, maxCount, action, [&](const auto&, const auto& v) { action(v); });
    }
    template <class M, class F, class U>
    static void ForeachValue(const M& dic, F action, const U& userData, int maxCount) {
        Walk(dic, maxCount, action, [&](const auto&, const auto& v) { action(v, userData); });
    }

private:
    /// An empty `std::function` (or null pointer) given as the action.
    template <class F>
    static bool IsNone(const F& action) {
        if constexpr (std::is_constructible_v<bool, const F&>) return !static_cast<bool>(action);
        return false;
    }
    template <class M, class A, class F>
    static void Walk(const M& dic, int maxCount, const A& action, F visit) {
        if (IsNone(action)) return;
        int n = 0;
        for (const auto& [k, v] : dic) {
            if (n++ >= maxCount) return;
            visit(k, v);
        }
    }
};

}  // namespace sl

#include "online/nrandom.h"

template <class K>
std::optional<K> sl::Extend::Random_ByWeight(const std::map<K, int>& dic) {
    long total = 0;
    for (const auto& [key, weight] : dic) total += std::max(weight, 0);
    if (total <= 0) return std::nullopt;
    const long r = NRandom::Range(int(std::min<long>(total, 0x7fffffff)));
    long sum = 0;
    for (const auto& [key, weight] : dic) {
        sum += std::max(weight, 0);
        if (sum > r) return key;
    }
    return std::nullopt;
}

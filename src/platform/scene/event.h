#pragma once
/// A multicast callback. Handlers run in subscription order; the list may change while the event
/// is raised (handlers added then wait for the next raise, handlers removed then are skipped).
/// A handler added with an owner is dropped once that owner is destroyed, and skipped while the
/// owner is marked for destruction.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/errors.h"
#include "platform/scene/ref.h"

namespace sl {

template <class... Args>
class Event {
public:
    using Id = std::uint32_t;

    Id Add(std::function<void(Args...)> handler) { return Insert({}, std::move(handler)); }
    Id Add(const EngineObject& owner, std::function<void(Args...)> handler) {
        return Insert(owner.Handle(), std::move(handler));
    }
    /// `owner->*method`, dropped when the owner is destroyed. Kept without a `std::function`,
    /// which would allocate for the pair: components subscribe each time they are enabled.
    template <class C>
    Id Add(C* owner, void (C::*method)(Args...)) {
        using Method = void (C::*)(Args...);
        static_assert(sizeof(Method) <= kMethodSize);
        Id id = ++lastId_;
        Entry& e = entries_.emplace_back(Entry{id, true, owner->Handle(), {}});
        e.target = owner;
        std::memcpy(e.method.data(), &method, sizeof(Method));
        e.call = [](void* target, const std::byte* stored, Args... a) {
            Method m;
            std::memcpy(&m, stored, sizeof(Method));
            (static_cast<C*>(target)->*m)(a...);
        };
        return id;
    }

    void Remove(Id id) {
        for (Entry& e : entries_) {
            if (e.id == id) e.removed = true;
        }
        Compact();
    }
    /// Removes every handler of this owner.
    void RemoveAll(const EngineObject& owner) {
        for (Entry& e : entries_) {
            if (e.hasOwner && e.owner == owner.Handle()) e.removed = true;
        }
        Compact();
    }
    template <class C>
    void Remove(C* owner, void (C::*)(Args...)) {
        RemoveAll(*owner);
    }
    void Clear() {
        for (Entry& e : entries_) e.removed = true;
        Compact();
    }
    bool Empty() const {
        for (const Entry& e : entries_) {
            if (!e.removed) return false;
        }
        return true;
    }

    void Invoke(Args... args) {
        ++raising_;
        std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            const EngineObject* owner = nullptr;
            if (entries_[i].hasOwner) {
                owner = ObjectTable::Get().Find(entries_[i].owner);
                if (!owner) {
                    entries_[i].removed = true;
                    continue;
                }
                if (owner->IsDestroyPending()) continue;
            }
            // Copied out: the entry may move if the handler subscribes.
            if (MethodCall call = entries_[i].call) {
                void* target = entries_[i].target;
                const auto method = entries_[i].method;
                Guarded(owner, "an event handler", [&] { call(target, method.data(), args...); });
                continue;
            }
            auto handler = entries_[i].handler;
            Guarded(owner, "an event handler", [&] { handler(args...); });
        }
        --raising_;
        Compact();
    }

private:
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);
    using MethodCall = void (*)(void* target, const std::byte* method, Args...);

    struct Entry {
        Id id;
        bool hasOwner;
        ObjectTable::Handle owner;
        std::function<void(Args...)> handler;
        bool removed = false;
        // A member handler: its object, its method's bytes and the call that restores them.
        void* target = nullptr;
        std::array<std::byte, kMethodSize> method{};
        MethodCall call = nullptr;
    };

    Id Insert(ObjectTable::Handle owner, std::function<void(Args...)> handler) {
        Id id = ++lastId_;
        entries_.push_back({id, owner.generation != 0, owner, std::move(handler)});
        return id;
    }
    void Compact() {
        if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> entries_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace sl

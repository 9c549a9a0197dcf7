#pragma once
/// Handles to engine objects. A `Ref` is a slot and a generation: it turns false once its
/// target is destroyed, stays usable as a map key, and throws `DeadRefError` when used dead.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/object_arena.h"

namespace sl {

class EngineObject;

/// Thrown when a dead or empty `Ref` is used; the engine catches it at the notification.
class DeadRefError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The table of live engine objects. Slots are reused; generations tell old handles apart.
class ObjectTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;  // 0 is never live
        friend bool operator==(Handle, Handle) = default;
    };

    /// Inline, and made before any code runs, so without a first-use check: every `Ref` use goes
    /// through it, thousands of times a frame.
    static ObjectTable& Get();

    Handle Add(EngineObject* object);
    /// Ends every handle to this slot. The object itself is not touched.
    void Remove(Handle handle);
    EngineObject* Find(Handle handle) const {
        if (handle.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    /// Where a handle's slot lies, so that memory can be asked for it ahead; never read through.
    const void* SlotAddress(Handle handle) const {
        return handle.slot < slots_.size() ? &slots_[handle.slot] : nullptr;
    }
    std::size_t LiveCount() const { return slots_.empty() ? 0 : slots_.size() - free_.size() - 1; }
    /// Ends all handles; for engine reset.
    void Clear();

private:
    struct Slot {
        EngineObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;  // slot 0, made with the first, stays empty: a zero handle is never live
    std::vector<std::uint32_t> free_;
};

namespace detail {
inline constinit ObjectTable gObjectTable;
}  // namespace detail

inline ObjectTable& ObjectTable::Get() {
    return detail::gObjectTable;
}

/// Base of everything a `Ref` can point at: scene objects and components.
class EngineObject {
public:
    EngineObject() : handle_(ObjectTable::Get().Add(this)) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { ObjectTable::Get().Remove(handle_); }

    // Scene objects and components come from the object arena, near each other.
    static void* operator new(std::size_t size) { return object_arena::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { object_arena::Free(memory, size); }

    ObjectTable::Handle Handle() const { return handle_; }
    /// True until destruction takes effect.
    bool IsAlive() const { return ObjectTable::Get().Find(handle_) == this; }
    /// The object's path in its scene, for log lines.
    virtual std::string DebugName() const = 0;
    /// Marked for destruction at the end of the frame: it hears no further enable, event or step.
    virtual bool IsDestroyPending() const = 0;

private:
    friend class Engine;
    /// Ends all handles now; memory stays until the engine frees it at a safe point.
    void Retire() { ObjectTable::Get().Remove(handle_); }

    ObjectTable::Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->Handle() : ObjectTable::Handle{}) {}
    Ref(T& object) : handle_(object.Handle()) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : handle_(other.RawHandle()) {}

    /// The target, or nullptr when it is gone.
    T* Get() const {
        EngineObject* object = ObjectTable::Get().Find(handle_);
        // A ref is only ever made from a T, and the generation rules out slot reuse.
        return static_cast<T*>(object);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    ObjectTable::Handle RawHandle() const { return handle_; }
    /// Where the table keeps this handle's target, for asking memory for it ahead.
    const void* SlotAddress() const { return ObjectTable::Get().SlotAddress(handle_); }
    /// Same target slot and generation (dead refs to one object stay equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator<(const Ref& a, const Ref& b) {
        return a.handle_.slot != b.handle_.slot ? a.handle_.slot < b.handle_.slot
                                                : a.handle_.generation < b.handle_.generation;
    }

    /// A handle of another type to the same object, empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T& Checked() const {
        T* object = Get();
        if (!object)
            throw DeadRefError(handle_.generation == 0 ? "use of an empty reference"
                                                       : "use of a destroyed object");
        return *object;
    }

    ObjectTable::Handle handle_;
};

}  // namespace sl

template <class T>
struct std::hash<sl::Ref<T>> {
    std::size_t operator()(const sl::Ref<T>& ref) const {
        auto h = ref.RawHandle();
        return std::hash<std::uint64_t>{}((std::uint64_t(h.slot) << 32) | h.generation);
    }
};

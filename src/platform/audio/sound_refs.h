#pragma once
/// What game components hold to reach the sound events: an event by name, a switch value of a
/// switch group and a state of a state group, as level data sets them; and the real-time
/// parameters by name. Empty ones do nothing, and all do nothing without sound.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/sound_events.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

/// A stable number for an event, group or value name; 0 for "".
std::uint32_t SoundNameId(std::string_view name);

/// A sound event by name; in level data its name, or "" or null for none.
struct SoundEvent {
    std::string name;

    bool Empty() const { return name.empty(); }
    /// Plays the event on `on`: placed there when the event is spatial, its switches and
    /// parameters taken from there. 0 when nothing plays.
    PlayingId Post(SceneObject& on) const;
    /// Stops what this event plays on `on`, fading over `fadeSeconds` (0: at once).
    void Stop(SceneObject& on, float fadeSeconds = 0) const;
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

/// One value of a switch group; set on an object, it picks the clips that object's events play.
struct SoundSwitch {
    std::string group;
    std::string value;

    bool Empty() const { return group.empty(); }
    void Set(SceneObject& on) const;
    std::uint32_t GroupId() const { return SoundNameId(group); }
    std::uint32_t ValueId() const { return SoundNameId(value); }
    friend bool operator==(const SoundSwitch&, const SoundSwitch&) = default;

    static void Describe(StructInfo<SoundSwitch>& info) {
        info.Field("group", &SoundSwitch::group).Field("value", &SoundSwitch::value);
    }
};

/// One state of a state group; states are global, and entering one starts its event.
struct SoundState {
    std::string group;
    std::string value;

    bool Empty() const { return group.empty(); }
    void Set() const;
    std::uint32_t GroupId() const { return SoundNameId(group); }
    std::uint32_t ValueId() const { return SoundNameId(value); }
    friend bool operator==(const SoundState&, const SoundState&) = default;

    static void Describe(StructInfo<SoundState>& info) {
        info.Field("group", &SoundState::group).Field("value", &SoundState::value);
    }
};

/// Sets a real-time parameter, globally or (with `on`) for one object's events only.
void SetSoundParameter(std::string_view name, float value, const SceneObject* on = nullptr);
/// Back to the default (global), or to following the global value (`on`).
void ResetSoundParameter(std::string_view name, const SceneObject* on = nullptr);
/// The parameter's value as `on`'s events hear it; 0 without sound or for an undeclared name.
float SoundParameter(std::string_view name, const SceneObject* on = nullptr);

template <>
struct FieldCodec<SoundEvent> {
    static bool Read(const Value& v, SoundEvent& out, FieldReader& r) {
        if (v.IsNull()) {
            out = {};
            return true;
        }
        if (!v.IsString()) return r.Error("expected a sound event name or null"), false;
        out.name = v.AsString();
        return true;
    }
    static Value Write(const SoundEvent& e) { return e.name; }
    static void Remap(SoundEvent&, const RefRemap&) {}
};

}  // namespace sl

#pragma once
/// Hooks that report a house video's moments to the hub when their object comes alive; a trigger
/// array or a hub group activates them. Each does nothing without the hub.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

/// Started: the hub's stage goes up by one.
class LevelEndStartVideo final : public Component {
public:
    /// Kept for level data; the stage rises whatever the video.
    int videoId = 0;

    static void Describe(TypeInfo<LevelEndStartVideo>& type) {
        type.Field("videoId", &LevelEndStartVideo::videoId);
    }

private:
    void OnStart() override;
};

/// Marks the end of a level-end video in level data; it calls nothing.
class LevelEndEndVideo final : public Component {
public:
    int videoId = 0;

    static void Describe(TypeInfo<LevelEndEndVideo>& type) {
        type.Field("videoId", &LevelEndEndVideo::videoId);
    }
};

/// Enabled: the hub takes a level-internal video's start.
class LevelInternalStartVideo final : public Component {
public:
    int videoId = 0;

    static void Describe(TypeInfo<LevelInternalStartVideo>& type) {
        type.Field("videoId", &LevelInternalStartVideo::videoId);
    }

private:
    void OnEnable() override;
};

/// Enabled: the hub takes a level-internal video's end.
class LevelInternalEndVideo final : public Component {
public:
    int videoId = 0;
    int partId = 0;

    static void Describe(TypeInfo<LevelInternalEndVideo>& type) {
        type.Field("videoId", &LevelInternalEndVideo::videoId)
            .Field("partId", &LevelInternalEndVideo::partId);
    }

private:
    void OnEnable() override;
};

/// Markers in the house videos' data; they do nothing.
class PlayLastVideo final : public Component {};
class VideoEvent final : public Component {};

}  // namespace sl

#pragma once
/// A level with the shipped player (and its video pack), a house with one video, a video-pack
/// panel of two slots and fragments. The hub is stood in for by a registered office that never
/// wakes, since fragments only ask whether it is there.

#include <string>
#include <string_view>

#include "core/singleton.h"
#include "level/shipped_player_level.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "story/collect/video_pack.h"
#include "story/fragment.h"
#include "story/office.h"

namespace sl::test {

inline constexpr std::string_view kCollectObjects = R"(
  {"name": "Fader", "components": [{"type": "Canvas"}, {"type": "GUIManager", "Fader": "Fader/Black"}],
   "children": [{"name": "Black", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00000000"}]}]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
  {"name": "House", "components": [{"type": "House", "VideoTimes": [[0, 2], [0, 2]]}],
   "children": [{"name": "Events", "children": [
     {"name": "V0", "components": [{"type": "Timeline", "Duration": 30}]},
     {"name": "V1", "components": [{"type": "Timeline", "Duration": 30}]}]}]},
  {"name": "Pack", "tag": "VideoPackUIPanel", "components": [{"type": "RectTransform"}], "children": [
    {"name": "ItemPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Slot0", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "VideoItemButton"}],
       "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]}]},
      {"name": "Slot1", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "VideoItemButton"}],
       "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]}]},
      {"name": "ItemDesc", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]},
  {"name": "Done", "active": false},
  {"name": "Started", "active": false})";

class CollectLevel : public ShippedPlayerLevel {
protected:
    CollectLevel() : ShippedPlayerLevel({}) {}

    /// Writes Level_1 with the common pieces and `objects` (a JSON list's inner text).
    void WriteLevel(std::string_view objects) {
        std::string all(kCollectObjects);
        if (!objects.empty()) all += ",\n" + std::string(objects);
        WriteScene("Level_1", ShippedPlayerScene(all));
    }
    /// A registered hub that never wakes.
    void StandInHub() {
        SceneObject& hub = GetEngine().CreateObject("Hub", &GetEngine().Scenes().Persistent());
        hub.SetActive(false);
        detail::SingletonRegistration<Office>() = &hub.AddComponent<Office>();
    }
    void Begin() {
        Start("Level_1");
        Frames(1);
    }
    void BeginWithHub() {
        WriteScene("Empty", R"({"version": 1, "objects": []})");
        Start("Empty");
        StandInHub();
        StartAndLand();
        pack = player->GetComponent<VideoPack>();
        ASSERT_TRUE(pack);
    }
    /// An object of the level by path, inactive ones too.
    SceneObject& Any(std::string_view path) {
        SceneObject* object = GetEngine().Scenes().ActiveScene()->FindPath(path);
        if (!object) throw std::runtime_error("no such object");
        return *object;
    }
    Fragment& FragmentAt(std::string_view path) { return *Any(path).GetComponent<Fragment>(); }
    bool Shown(std::string_view path) {
        SceneObject* object = GetEngine().Find(path);
        return object && object->ActiveInHierarchy();
    }

    VideoPack* pack = nullptr;
};

}  // namespace sl::test

#pragma once

#include <string_view>
#include <utility>

#include "perspective/camera/follow_target.h"
#include "perspective/items/inventory_item.h"
#include "platform/math/types.h"
#include "platform/scene/field_codec.h"

namespace sl {

/// What a tilt item lets the zoom input move.
enum class PerspectiveModifierType { Vertical = 0, Horizontal = 1, All = 2 };

template <>
struct EnumNames<PerspectiveModifierType> {
    static constexpr std::pair<std::string_view, PerspectiveModifierType> kNames[] = {
        {"Vertical", PerspectiveModifierType::Vertical},
        {"Horizontal", PerspectiveModifierType::Horizontal},
        {"All", PerspectiveModifierType::All},
    };
};

/// While in use, the zoom input tilts the camera: pitch or yaw offset within a range.
class PerspectiveModifierItem final : public InventoryItem {
public:
    explicit PerspectiveModifierItem(bool fixedLocation);

    PerspectiveModifierType ModifierType = PerspectiveModifierType::Vertical;
    Vec2 RangeVertical{0.05f, 5};
    Vec2 RangeHorizontal{-5, 5};
    Vec2 PitchMinMaxOrg{1, 1};
    float PitchOrg = 0;
    Vec2 YawMinMaxOrg{1, 1};
    float YawOrg = 0;
    MouseWheelOpertion operationOrg = MouseWheelOpertion::EMWO_NONE;

    std::string_view KindName() const override { return "PerspectiveModifierItem"; }
    bool Use() override;
    void Stop() override;
};

/// While in use, the camera neither follows nor orbits.
class CameraFixedModifierItem final : public InventoryItem {
public:
    explicit CameraFixedModifierItem(bool fixedLocation);

    std::string_view KindName() const override { return "CameraFixedModifierItem"; }
    bool Use() override;
    void Stop() override;
};

/// While in use, each orbit step turns twice as far.
class DoubleRotateModifierItem final : public InventoryItem {
public:
    explicit DoubleRotateModifierItem(bool fixedLocation);

    std::string_view KindName() const override { return "DoubleRotateModifierItem"; }
    bool Use() override;
    void Stop() override;
};

/// While in use, the zoom input changes the camera distance within a range.
class DistanceModifierItem final : public InventoryItem {
public:
    explicit DistanceModifierItem(bool fixedLocation);

    Vec2 RangeDistance{10, 30};
    Vec2 rangeDistanceOrg{0, 0};
    float distanceOrg = 0;  // 0: nothing replaced yet
    MouseWheelOpertion operationOrg = MouseWheelOpertion::EMWO_NONE;

    std::string_view KindName() const override { return "DistanceModifierItem"; }
    bool Use() override;
    void Stop() override;
};

}  // namespace sl

/*
 * These inventory items change how the main camera behaves while they are in use and undo the
 * change when they stop. InventoryItem::Use() decides whether use begins, and the camera is
 * touched only if IsUsed() still holds afterwards. The camera's earlier settings are kept in the
 * item itself, so Stop() can restore them only after Use() has saved them. Stop() does its camera
 * work before it hands over to InventoryItem::Stop().
 */
#include "perspective/items/camera_items.h"

#include "perspective/camera/touch_orbit.h"
#include "platform/scene/camera.h"

namespace sl {

namespace {
// Looks the component up afresh on each call, so no item holds a pointer to a camera that may
// change between Use() and Stop(). The result is null without a main camera or without a T on it.
template <class T>
T* OnMainCamera() {
    Camera* main = Camera::Main();
    return main ? main->GetComponent<T>() : nullptr;
}
}  // namespace

PerspectiveModifierItem::PerspectiveModifierItem(bool fixedLocation) : InventoryItem(fixedLocation) {
    inputTips = InputTips::IT_mouseBtn_M;
}

bool PerspectiveModifierItem::Use() {
    // The camera is tested first, so without one the base Use() is not called and the item does
    // not start.
    if (!Camera::Main() || !InventoryItem::Use()) return false;
    // An active time below 0 has already stopped it: there is nothing to put back later.
    if (!IsUsed()) return true;
    FollowTarget* follow = OnMainCamera<FollowTarget>();
    if (!follow) return true;
    switch (ModifierType) {
        case PerspectiveModifierType::Horizontal:
            // The old range, offset and wheel operation must be saved before the next lines
            // overwrite them.
            YawMinMaxOrg = follow->YawMinMax;
            YawOrg = follow->OffsetYaw;
            operationOrg = follow->mouseWheelOperation;
            follow->YawMinMax = RangeHorizontal;
            follow->mouseWheelOperation = MouseWheelOpertion::EMWO_YAW_HORIZONTAL;
            break;
        case PerspectiveModifierType::Vertical:
            PitchMinMaxOrg = follow->PitchMinMax;
            PitchOrg = follow->OffsetPitch();
            operationOrg = follow->mouseWheelOperation;
            follow->PitchMinMax = RangeVertical;
            follow->mouseWheelOperation = MouseWheelOpertion::EMWO_PITCH_VERTICAL;
            break;
        case PerspectiveModifierType::All:
            break;
    }
    return true;
}

void PerspectiveModifierItem::Stop() {
    if (!Camera::Main()) return;
    FollowTarget* follow = OnMainCamera<FollowTarget>();
    // The saved fields start as {1, 1} and 0. Restoring them before Use() has filled them would
    // pin the camera to that range.
    if (IsUsed() && follow) {
        if (ModifierType == PerspectiveModifierType::Horizontal) {
            follow->YawMinMax = YawMinMaxOrg;
            follow->OffsetYaw = YawOrg;
        } else if (ModifierType == PerspectiveModifierType::Vertical) {
            follow->PitchMinMax = PitchMinMaxOrg;
            // The original range is already back in place when the setter runs.
            follow->SetOffsetPitch(PitchOrg);
        }
        follow->mouseWheelOperation = operationOrg;
    }
    InventoryItem::Stop();
}

CameraFixedModifierItem::CameraFixedModifierItem(bool fixedLocation) : InventoryItem(fixedLocation) {}

bool CameraFixedModifierItem::Use() {
    if (!Camera::Main() || !InventoryItem::Use()) return false;
    if (!IsUsed()) return true;
    // The two components are handled separately, so a camera with just one of them is still
    // frozen.
    if (FollowTarget* follow = OnMainCamera<FollowTarget>()) follow->SetEnabled(false);
    if (TouchOrbit* orbit = OnMainCamera<TouchOrbit>()) orbit->SetEnabled(false);
    return true;
}

void CameraFixedModifierItem::Stop() {
    if (!Camera::Main()) return;
    // An item that is not in use must not switch on components that something else has disabled.
    if (IsUsed()) {
        if (FollowTarget* follow = OnMainCamera<FollowTarget>()) follow->SetEnabled(true);
        if (TouchOrbit* orbit = OnMainCamera<TouchOrbit>()) orbit->SetEnabled(true);
    }
    InventoryItem::Stop();
}

DoubleRotateModifierItem::DoubleRotateModifierItem(bool fixedLocation) : InventoryItem(fixedLocation) {
    inputTips = InputTips::IT_mouseBtn_R;
}

bool DoubleRotateModifierItem::Use() {
    if (!InventoryItem::Use() || !Camera::Main()) return false;
    if (!IsUsed()) return true;
    if (TouchOrbit* orbit = OnMainCamera<TouchOrbit>()) orbit->doubleRotate = true;
    return true;
}

void DoubleRotateModifierItem::Stop() {
    // OnMainCamera() copes with a missing camera, so the base Stop() below runs in either case.
    if (TouchOrbit* orbit = OnMainCamera<TouchOrbit>()) orbit->doubleRotate = false;
    InventoryItem::Stop();
}

DistanceModifierItem::DistanceModifierItem(bool fixedLocation) : InventoryItem(fixedLocation) {
    inputTips = InputTips::IT_mouseBtn_M;
}

bool DistanceModifierItem::Use() {
    if (!InventoryItem::Use() || !Camera::Main()) return false;
    if (!IsUsed()) return true;
    if (FollowTarget* follow = OnMainCamera<FollowTarget>()) {
        // x holds the minimum and y the maximum. With limits 5 and 15 and distance 12, the default
        // range makes the limits 10 and 30; if the player zooms to 25, Stop() brings back 5, 15
        // and 12.
        rangeDistanceOrg = {follow->minDistance, follow->maxDistance};
        distanceOrg = follow->distance;
        operationOrg = follow->mouseWheelOperation;
        follow->minDistance = RangeDistance.x;
        follow->maxDistance = RangeDistance.y;
        follow->mouseWheelOperation = MouseWheelOpertion::EMWO_DISTANCE;
    }
    return true;
}

void DistanceModifierItem::Stop() {
    FollowTarget* follow = OnMainCamera<FollowTarget>();
    // Without this test, stopping an item that had replaced nothing would write zero limits and a
    // zero distance to the camera.
    if (follow && distanceOrg != 0) {
        follow->minDistance = rangeDistanceOrg.x;
        follow->maxDistance = rangeDistanceOrg.y;
        follow->distance = distanceOrg;
        follow->mouseWheelOperation = operationOrg;
    }
    InventoryItem::Stop();
}

}  // namespace sl

#pragma once
/// The few questions the controller asks of level kinds it only borrows (ladders, wind zones,
/// checkpoint markers, dynamic objects, balloons, health, stompables), gathered in one place.

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace sl {

class Balloon;
class CheckPointDirection;
class CustomWindZone;
class Ladder;
class QuilloController;
class SceneObject;

namespace controller_links {

CheckPointDirection* CheckPointDirectionOn(SceneObject& object);
CheckPointDirection* GetMarker(const Ref<CheckPointDirection>& ref);
void AssignMarker(Ref<CheckPointDirection>& ref, CheckPointDirection* value);
/// Zero without a marker.
Vec3 CameraDir(const CheckPointDirection* marker);
Vec3 PosOffset(const CheckPointDirection* marker);

Ladder* GetLadder(const Ref<Ladder>& ref);
void AssignLadder(Ref<Ladder>& ref, Ladder* value);
SceneObject* LadderObject(const Ladder* ladder);
SceneObject* LadderPlatform(const Ladder* ladder);
bool OnlyChangeHeight(const Ladder* ladder);

CustomWindZone* GetWindZone(const Ref<CustomWindZone>& ref);
Vec3 WindForceDir(const CustomWindZone* zone);

/// An object tagged "DynamicObject" without the component counts as one that must be touched.
bool DynamicMustTouch(SceneObject& object);

/// False without a balloon on `object`.
bool BalloonDir(SceneObject& object, Vec3& horizontalDir);

/// A health on `object` above 0 takes `damage`; false when there is none to hurt.
bool Damage(SceneObject& object, int damage, SceneObject* instigator);

/// An enabled stompable on `object` that the controller may stomp stomps it.
void Stomp(SceneObject& object, QuilloController& controller);

}  // namespace controller_links
}  // namespace sl

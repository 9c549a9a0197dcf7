#pragma once
/// A block that, hit from below by a walker, sends a copy of an object up out of itself, a
/// limited number of times. Its animator hears "Hit" for one frame per counted hit and "Off" once
/// it is spent.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Animator;
class BoxCollider;
class Collider;
template <class T>
class TypeInfo;

class BonusBlock : public Component {
public:
    /// The sent copy stops this near its destination.
    static constexpr float kArriveDistance = 0.05f;

    static void Describe(TypeInfo<BonusBlock>& type);

    Ref<SceneObject> SpawnedObject;
    int NumberOfAllowedHits = 3;
    /// Travel time of the sent copy, in seconds.
    float SpawnSpeed = 0.2f;
    /// Destination offset: x along the hitter's right axis, y above the block's top along its up axis.
    Vec2 SpawnDestination{0.0f, 0.0f};

    int NumberOfHitsLeft() const { return numberOfHitsLeft_; }

protected:
    void OnStart() override;
    void OnStep() override;
    virtual void UpdateAnimator();
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Animator> animator_;
    Ref<BoxCollider> boxCollider_;
    bool hit_ = false;
    int numberOfHitsLeft_ = 3;
};

}  // namespace sl

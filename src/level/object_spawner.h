#pragma once
/// Puts objects into the level at its own position: copies of a template, or one existing object
/// (a crate) moved back into place. Objects come back through `Recycle`, which pools them with
/// the spawner registered under their name.

#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/run_wide.h"

namespace sl {

class MassModifier;
class QuilloController;
class Rigidbody;
class SceneObject;
class WaterContainer;
template <class T>
class TypeInfo;

class ObjectSpawner : public Component {
public:
    static void Describe(TypeInfo<ObjectSpawner>& type);

    /// Object name to the spawner that takes such objects back. Never emptied within a run; a
    /// later registration under a name replaces the earlier one.
    static RunWide<std::map<std::string, Ref<ObjectSpawner>, std::less<>>> spawns;

    /// The template to copy, or the existing object to reuse.
    Ref<SceneObject> ObjectTemplate;
    bool InitialSpawn = true;
    /// Seconds of game time before the first spawn.
    float InitialDelay = 1.0f;
    /// Seconds between spawns; negative: none. Waiting for the pool: the wait once it is full.
    float SpawnInterval = 30.0f;
    int SpawnAmount = 1;
    bool RespawnWhenDestroyed = false;
    /// With `SpawnAmount` 1, reuse one existing object in place of copies.
    bool UseExistObject = false;
    bool DisableAfterSpawn = true;
    std::string TagedObjectToSpawn = "CrateNormal";
    /// Objects given back and waiting to be spawned again, oldest first.
    std::vector<Ref<SceneObject>> objectsRecycled;

    /// Deactivates `go` and pools it with its name's spawner, at once or one frame later.
    static void Recycle(SceneObject* go, bool immediately);

    bool ReuseMode() const { return UseExistObject && SpawnAmount == 1; }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct RaySettings {
        float sidesLength = 0, sidesOffset = 0, aboveLength = 0, aboveOffset = 0, belowLength = 0,
              belowOffset = 0;
    };

    static void PoolNow(SceneObject& go);
    static Routine RecycleLater(Ref<SceneObject> go);
    Routine FirstSpawn();
    Routine IntervalSpawn();
    Routine SpawnWhenGivenBack();

    void Place(SceneObject& object) const;
    /// A new copy of the template, named like the spawner, placed, prepared and active.
    void SpawnCopy();
    /// Takes the oldest pooled object (a copy when the pool is empty) and puts it in play.
    void SpawnFromPool(bool copyWhenEmpty);
    void PrepareCopy(SceneObject& object) const;
    void PrepareReused();
    /// Registers the name an object carries once active, which its controller may have changed.
    void Activate(SceneObject& object);

    float objectMass_ = -1.0f;
    RaySettings rays_;
    RoutineHandle repetition_;
    Ref<Rigidbody> rigidbody_;
    Ref<QuilloController> controller_;
    Ref<MassModifier> massModifier_;
    Ref<WaterContainer> waterContainer_;
};

}  // namespace sl

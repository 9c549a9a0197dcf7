#pragma once
/// A second, simpler form of the projection component: it reshapes one collider of its own
/// object for the player only, from the single face nearest to the player's depth. Nothing
/// else reads it; its proxy is tagged so that no walker's rays take it.

#include <cstdint>
#include <string>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Collider;
class Renderer;
class QuilloController;
class TouchOrbit;

class PseudoPerspective_V2 final : public Component {
public:
    float MaxColliderDepth = 100000;
    bool UseChildRenderer = false;
    bool IgnorePlayer = false;
    Vec3 BoundScale{1};

    static void Describe(TypeInfo<PseudoPerspective_V2>& type);

    /// The collider this component reshapes.
    sl::Collider* Collider() const;
    bool IsPlatformKind() const { return bPlatform_; }
    bool IsCharacterKind() const { return bChr_; }
    bool IsSphere() const { return isSphere_; }

    /// Runs the update now, once per frame at most.
    void UpdateInternal();

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnWillRenderObject() override;

    void Classify();
    void MakePlayerProxy(const std::string& layerName);
    void FindPlayer();
    void SetInitialShape();
    void SetDeepShape();
    void SetProjectedShape(SceneObject& walker);
    void SetCapsuleAxis(Vec3 forward);
    void OnRotationStarted();
    void OnDirChanged();

    Ref<SceneObject> player_;
    Ref<QuilloController> playerController_;
    Ref<sl::Collider> collider_;
    Ref<sl::Renderer> renderer_;
    Vec3 centerOriginalCollider_{0};
    Vec3 sizeOriginalCollider_{1};
    float radiusOriginalCollider_ = 0.5f;
    bool bPlatform_ = false;
    bool bChr_ = false;
    bool updateEnable_ = true;
    bool isVisible_ = false;
    bool isSphere_ = false;
    std::int64_t frameId_ = -1;
    Ref<TouchOrbit> orbit_;
};

}  // namespace sl

#pragma once
/// The seven-star constellation the level lights one by one: the lit stars are kept under
/// "OrionStars" as their ascending indices, and all seven lit show the lines of "LinkGroup".

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class OrionStars : public Component {
public:
    static constexpr const char* kStarsKey = "OrionStars";
    static constexpr int kStarCount = 7;

    static void Describe(TypeInfo<OrionStars>& type);

    /// The stored star indices: parts that are not whole numbers from 0 to 6 are skipped.
    static std::vector<int> ParseLitStars(std::string_view text);
    /// Ascending indices of the active stars joined by ","; empty with none lit.
    std::string LitStarsText() const;

    /// Writes the lit stars and saves the store; nothing with none lit or after a clear.
    void OnLevelPrefsSave();
    /// Forgets the stored stars and writes them no more in this scene.
    void OnLevelPrefsClear();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnApplicationQuit() override { OnLevelPrefsSave(); }

private:
    SceneObject* Star(int index) const;
    void RestoreLitStars();

    Ref<SceneObject> linkGroup_;
    bool cleared_ = false;
};

}  // namespace sl

#pragma once
/// A text that types itself from its language file, one character more at a time, and then
/// activates a list of objects. Starting again continues where it stopped.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class TypeWriter final : public Component {
public:
    /// The file under the language's UI folder, without ".txt".
    std::string wordFileName = "StartWords";
    Ref<Text> text;
    /// Seconds before the first character.
    float delay = 1;
    /// Seconds between characters.
    float interval = 0.2f;
    std::vector<Ref<SceneObject>> goesToActivate;
    /// Characters shown next.
    int wordLength = 1;

    static void Describe(TypeInfo<TypeWriter>& type);

    /// The first `count` characters of a UTF-8 text.
    static std::string Prefix(const std::string& utf8, int count);
    /// Characters of a UTF-8 text.
    static int Length(const std::string& utf8);

protected:
    void OnStart() override;

private:
    Routine Type();

    std::string words;
};

}  // namespace sl

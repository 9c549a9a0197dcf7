/*
 * The language is read once, on waking; a later change does not reach the text.
 */
#include "ui/show_language.h"

#include "core/game_manager.h"

namespace sl {

void ShowLanguage::OnWake() {
    text_ = GetComponent<Text>();
    GameManager* game = GameManager::Instance();
    if (Text* text = text_.Get(); text && game) text->SetText(game->Language);
}

}  // namespace sl

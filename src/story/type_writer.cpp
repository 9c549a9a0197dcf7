/*
 * Loads a localized text and reveals it in a text control through a timed routine. OnStart builds
 * the load request, its parse callback stores the words and starts Type, and Type shows ever
 * longer prefixes. Counting and cutting both go by UTF-8 characters, not bytes.
 */
#include "story/type_writer.h"

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/text.h"

namespace sl {

void TypeWriter::Describe(TypeInfo<TypeWriter>& type) {
    type.Field("wordFileName", &TypeWriter::wordFileName)
        .Field("text", &TypeWriter::text)
        .Field("delay", &TypeWriter::delay)
        .Field("interval", &TypeWriter::interval)
        .Field("goesToActivate", &TypeWriter::goesToActivate)
        .Field("wordLength", &TypeWriter::wordLength);
}

namespace {
// UTF-8 continuation bytes have 10 as their top two bits. For "é" (C3 A9), C3 masks to C0 and
// starts a character, while A9 masks to 80 and continues it.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

int TypeWriter::Length(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) {
        if (!IsContinuationByte(c)) ++count;
    }
    return count;
}

// With "aéb" and count 2 the loop stops at byte 3, before "b", and returns "aé". A count past the
// end returns the whole text.
std::string TypeWriter::Prefix(const std::string& utf8, int count) {
    std::size_t end = 0;
    for (int seen = 0; end < utf8.size(); ++end) {
        // Cut only before the first byte of a character, so no glyph is split.
        if (!IsContinuationByte(utf8[end]) && seen++ == count) break;
    }
    return utf8.substr(0, end);
}

void TypeWriter::OnStart() {
    LocalizedTextLoader::Request request;
    request.file = "UI/" + wordFileName + ".txt";
    request.perLanguage = true;
    if (const GameManager* game = GameManager::Instance()) request.language = game->Language;
    request.errorLine = "TypeWriter::LoadWords>+++++++ Error! +++++++";
    // The name becomes part of a path, so one that isn't plain is logged and nothing is loaded or
    // typed.
    if (!LocalizedTextLoader::IsPlainName(wordFileName)) {
        log::Error("{}", request.errorLine);
        return;
    }
    // The callback holds a Ref and looks it up again, since the component may be gone when the
    // load ends.
    Ref<TypeWriter> self = this;
    request.parse = [self](const std::string& loaded) {
        TypeWriter* writer = self.Get();
        if (!writer) return;
        writer->words = loaded;
        writer->Start(writer->Type());
    };
    Start(LocalizedTextLoader::Load(std::move(request)));
}

// With three characters and wordLength 1 it shows 1, 2 and 3, then wordLength is 4 and the objects
// are activated without a further interval. An empty text activates them right after the delay.
Routine TypeWriter::Type() {
    co_await Seconds(delay);
    const int length = Length(words);
    for (;;) {
        if (Text* target = text.Get()) target->SetText(Prefix(words, wordLength));
        ++wordLength;
        if (wordLength > length) {
            for (const Ref<SceneObject>& object : goesToActivate) {
                if (SceneObject* live = object.Get()) live->SetActive(true);
            }
            co_return;
        }
        co_await Seconds(interval);
    }
}

}  // namespace sl

// Bytes from the account server, as a peer on the loopback sends them to the login scene's live
// connection: cut into records, read, and handed to the login and verification handlers and what
// listens to them. Every record read must also write back to itself, as the client sends it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_game.h"
#include "online/fake_peer.h"
#include "online/tcp_connexion.h"
#include "online/tcp_message.h"
#include "online/tcp_network_manager.h"
#include "platform/scene/engine.h"
#include "platform/storage/files.h"

namespace {

constexpr char kRecordEnd = '\n';
// Frames for the login scene to connect over the loopback (frames do not wait for the network, so
// that a silent peer costs nothing), and beyond one per record for the rest to be handed out.
constexpr int kConnectFrames = 200;
constexpr int kSpareFrames = 4;

/// The shipped login scene, its server address pointed at `port`.
std::string LoginSceneFor(const sl::fuzz::FuzzGame& game, int port) {
    std::string scene = sl::ReadTextFile(game.Content() / "Scenes" / "Login.json").value_or("");
    const std::string shipped = "\"Port\": 8080";
    const std::size_t at = scene.find(shipped);
    if (at == std::string::npos) std::abort();  // the fixture no longer fits the scene
    return scene.replace(at, shipped.size(), "\"Port\": " + std::to_string(port));
}

void ExpectRecordsWriteBack(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(kRecordEnd);
        const std::string record(bytes.substr(0, end));
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        std::string error;
        const std::optional<sl::TCP_Message> read =
            sl::TCP_Message::Parse(sl::TCPConnexion::CleanMessage(record), error);
        if (!read) continue;
        const std::optional<sl::TCP_Message> again = sl::TCP_Message::Parse(read->ToJson(), error);
        if (!again || again->head != read->head || again->data != read->data || again->id != read->id ||
            again->reply != read->reply)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sl::test::FakePeer peer;
    if (peer.Port() == 0) std::abort();
    sl::fuzz::FuzzGame& game = sl::fuzz::FuzzGame::Get();
    static const bool sceneWritten =
        (game.WriteContent("Scenes/Login.json", LoginSceneFor(game, peer.Port())), true);
    (void)sceneWritten;
    const std::string_view bytes = sl::fuzz::AsText(data, size);
    ExpectRecordsWriteBack(bytes);

    // A fresh connection for each input, so that one cannot steer the next.
    game.ForgetProgress();
    sl::Engine& engine = game.GetGame().GetEngine();
    const auto& connexions = sl::TCPNetworkManager::Current().Connexions();
    const std::size_t before = connexions.size();
    game.Play("Login", 1);
    for (int i = 0; i < kConnectFrames && connexions.size() == before; ++i)
        engine.RunFrame(sl::fuzz::FuzzGame::kFrameSeconds);
    // A scene that no longer connects would leave the target testing nothing.
    if (connexions.size() == before || !peer.Accept()) std::abort();
    const std::shared_ptr<sl::TCPConnexion> connexion = connexions.back();

    peer.Write(bytes);
    const int records = int(std::count(bytes.begin(), bytes.end(), kRecordEnd));
    for (int i = 0; i < records + kSpareFrames; ++i) {
        engine.RunFrame(sl::fuzz::FuzzGame::kFrameSeconds);
        if (i >= kSpareFrames && connexion->QueuedCount() == 0) break;
    }
    peer.Close();
    engine.RunFrame(sl::fuzz::FuzzGame::kFrameSeconds);
    return 0;
}

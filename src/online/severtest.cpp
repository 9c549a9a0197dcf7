/*
 * Opens and replaces the account-server connection as the login scene loads. The scene event drops
 * the old client, clears the connected flag and starts an asynchronous connect; its callback
 * stores the client, sets up the message handlers, tells the limiter and the screens, and sets the
 * flag last. That state sits in one shared record outside the component, so the static accessors
 * work without an instance.
 */
#include "online/severtest.h"

#include "online/forbid_manager.h"
#include "online/tcp_connexion.h"
#include "online/tcp_network_manager.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene.h"

namespace sl {
namespace {

struct Connection {
    std::shared_ptr<TCPConnexion> client;
    Event<const std::string&>::Id disconnectId = 0;
    bool serverConnected = false;
    /// Bumped by every fresh start, so a connect that completes after a newer one began is ignored.
    unsigned attempt = 0;
};
RunWide<Connection> connection;

}  // namespace

void Severtest::Describe(TypeInfo<Severtest>& type) {
    type.Field("IPAddress", &Severtest::IPAddress)
        .Field("Port", &Severtest::Port)
        .Field("MsgUI", &Severtest::MsgUI)
        .Field("DebugClientMode", &Severtest::DebugClientMode)
        .Field("DebugClientIdentity", &Severtest::DebugClientIdentity)
        .Operation("ConnectToServer", &Severtest::ConnectToServer);
}

TCPConnexion* Severtest::Client() {
    return connection->client.get();
}

bool Severtest::ServerConnected() {
    return connection->serverConnected;
}

void Severtest::OnWake() {
    PersistentSingleton<Severtest>::OnWake();
    if (!IsInstance()) return;
    if (MsgUI) MsgUI->SetActive(false);
}

void Severtest::OnEnable() {
    if (!IsInstance()) return;
    sceneLoadedId_ = Engine::Current().Scenes().sceneLoaded.Add(
        *this, [this](Scene& scene, LoadMode mode) { OnSceneLoaded(scene, mode); });
}

void Severtest::OnDisable() {
    // Id 0 means no subscription, as for a copy that was not the instance when OnEnable ran.
    if (sceneLoadedId_ == 0) return;
    Engine::Current().Scenes().sceneLoaded.Remove(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void Severtest::OnSceneLoaded(Scene& scene, LoadMode /*mode*/) {
    // A copy that came with a reloaded scene is on its way out; only the run's holder connects.
    if (!IsInstance() || scene.Name() != kLoginScene) return;
    // The old client goes first, and the flag must be cleared before ConnectToServer, which
    // returns at once while it is true.
    DropClient();
    connection->serverConnected = false;
    ConnectToServer();
}

void Severtest::DropClient() {
    Connection& c = *connection;
    if (!c.client) return;
    // The listener is removed before the close, so a deliberate drop cannot bring up the break
    // panel through it.
    c.client->On_DisConnected.Remove(c.disconnectId);
    c.client->DestroyClient();
    c.client.reset();
}

void Severtest::ConnectToServer() {
    if (connection->serverConnected) return;
    const unsigned attempt = ++connection->attempt;
    // The connect may finish after this component is gone, so the callback holds a Ref and asks it
    // again before use.
    Ref<Severtest> self = this;
    TCPNetworkManager::Current().OpenNewConnexion(
        IPAddress, Port, [self, attempt](std::shared_ptr<TCPConnexion> c) {
            Connection& state = *connection;
            // If attempt 1 is still pending when a second connect starts, its late result finds 2
            // in the record; its client is closed and the newer attempt's state stays untouched.
            if (attempt != state.attempt) {
                if (c) c->DestroyClient();
                return;
            }
            // Stored before the null check, so a failed connect leaves Client() returning none.
            state.client = c;
            if (!c) {
                TCPConnexion::print("[警告]服务器断开连接");
                if (ForbidManager* limiter = ForbidManager::Instance()) limiter->ShowConnectionBreak(true);
                return;
            }
            // The message handlers are set up before anyone hears of the connection, so a listener
            // that sends at once finds them in place.
            c->Server_Action();
            if (ForbidManager* limiter = ForbidManager::Instance()) limiter->OnServerConnected();
            if (Severtest* holder = self.Get()) {
                if (!holder->OnServerConnected.Empty()) holder->OnServerConnected.Invoke();
                state.disconnectId = c->On_DisConnected.Add(
                    *holder, [holder](const std::string& reason) { holder->Sms_On_DisConnected(reason); });
            }
            // Set after the notifications: listeners of OnServerConnected still see
            // ServerConnected() as false.
            state.serverConnected = true;
        });
}

void Severtest::Sms_On_DisConnected(const std::string& /*reason*/) {
    TCPConnexion::print("[警告]服务器断开连接");
    if (ForbidManager* limiter = ForbidManager::Instance()) limiter->ShowConnectionBreak(true);
}

void Severtest::OnApplicationQuit() {
    if (IsInstance()) DropClient();
}

}  // namespace sl

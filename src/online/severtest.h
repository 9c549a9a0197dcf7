#pragma once
/// The run's one holder of the account-server connection: every load of "Login" opens a fresh
/// connection with fresh listeners and tells the limiter and the login screen; a connection that
/// cannot be made or is lost brings up the limiter's break panel.

#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/scene/event.h"
#include "platform/scene/type_info.h"

namespace sl {

class Scene;
class TCPConnexion;
enum class LoadMode;

class Severtest final : public PersistentSingleton<Severtest> {
public:
    static constexpr const char* kLoginScene = "Login";

    std::string IPAddress = "127.0.0.1";
    int Port = 8080;
    Ref<SceneObject> MsgUI;
    /// Enters the game without the server (a build for trying the screens).
    bool DebugClientMode = false;
    /// What the debug login stores as the verified identity number; none unless a build sets one.
    std::string DebugClientIdentity;

    /// Raised once per successful connection, after its listeners exist.
    Event<> OnServerConnected;

    static void Describe(TypeInfo<Severtest>& type);

    /// The connection every sender uses; none until one was made.
    static TCPConnexion* Client();
    static bool ServerConnected();

    void OnSceneLoaded(Scene& scene, LoadMode mode);
    void ConnectToServer();
    void Sms_On_DisConnected(const std::string& reason);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    /// Closes the connection without the break panel.
    static void DropClient();

    unsigned sceneLoadedId_ = 0;
};

}  // namespace sl

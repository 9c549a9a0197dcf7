// The connection holder and its listeners against the local account server.

#include "online/severtest.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "account_server_process.h"
#include "online/forbid_manager.h"
#include "online/identity_verify_handle.h"
#include "online/login_handle.h"
#include "online/tcp_connexion.h"
#include "online/tcp_network_manager.h"
#include "online_fixture.h"
#include "platform/storage/log.h"

namespace sl::test {
namespace {

using Login = std::tuple<int, int, int, int, int>;

// Fixture for one running "Login" scene. The callbacks set by Record() and WatchLog() write into
// the vectors below through this, so the log observer is cleared in the destructor body, which
// runs before those vectors are destroyed.
class Holder : public OnlineGame {
protected:
    ~Holder() override { log::SetObserver({}); }

    // The break panel starts inactive, so a later true from BreakShown() means something switched
    // it on. The port is spliced in because each server process reports its own.
    void StartLogin(int port) {
        StartScene("Login", R"({"name": "Online", "components": [
            {"type": "Severtest", "IPAddress": "127.0.0.1", "Port": )" +
                                std::to_string(port) + R"(},
            {"type": "ForbidManager", "ConnectionBreakUI": "Online/Break"}],
          "children": [{"name": "Break", "active": false}]})");
    }
    bool Connected() {
        return FramesUntil(10, [] { return Severtest::ServerConnected(); });
    }
    bool BreakShown() { return Object("Online").FindChild("Break")->ActiveSelf(); }
    /// Sends and waits for the reply to reach the login listener.
    void Ask(const std::string& head, const std::string& data) {
        // An ASSERT in a void helper ends only the helper: the test body goes on after a failed
        // Ask(). An empty string from Send() means nothing was sent.
        ASSERT_TRUE(Severtest::Client());
        ASSERT_FALSE(Severtest::Client()->Send(head, data).empty());
        Frames(3);
    }
    // Needs the handler instances, so call it after StartLogin(). Replies that came in before it
    // are not recorded.
    void Record() {
        LoginHandle::Instance()->onLogin.Add(
            [this](int t, int s, int a, int p, int l) { logins.emplace_back(t, s, a, p, l); });
        LoginHandle::Instance()->onRegister.Add([this](int t, int s) { registers.emplace_back(t, s); });
        IdentityVerifyHandle::Instance()->onIdentityVerify.Add(
            [this](const std::string& m, int age, bool ok) { verifies.emplace_back(m, age, ok); });
    }
    void WatchLog() {
        log::SetObserver([this](log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    // Counts lines, not occurrences: a line holding the part twice adds 1.
    int LinesWith(std::string_view part) {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    // In reply order. For ann's good login the third value is the 20 of her account option and the
    // fourth the 600 of the play time option.
    std::vector<Login> logins;
    std::vector<std::pair<int, int>> registers;
    std::vector<std::tuple<std::string, int, bool>> verifies;
    std::vector<std::string> lines;
};

TEST_F(Holder, LogsInRegistersAndVerifiesThroughTheServer) {
    AccountServerProcess server({"--account", "ann:pw1234:20", "--playtime", "600", "--year", "2026"});
    ASSERT_GT(server.Port(), 0);
    // Watching starts before the scene loads, so the secrecy checks at the end cover connecting as
    // well as the requests.
    WatchLog();
    StartLogin(server.Port());
    ASSERT_TRUE(Connected());
    Record();

    Ask("User_Login", "ann,pw1234");
    Ask("User_Login", "ann,wrong");
    Ask("User_Login", "nobody,x");
    // The right password gives first value 0, a wrong one 2 and an unknown account 1. Both
    // refusals carry -1 and 0 where the good login has 20 and 600.
    EXPECT_EQ(logins, (std::vector<Login>{{0, 1, 20, 600, 0}, {2, 0, -1, 0, 0}, {1, 0, -1, 0, 0}}));

    Ask("User_Register", "bob,secret1");
    Ask("User_Register", "bob,secret1");
    Ask("User_Login", "bob,secret1");
    // The same registration sent twice: 0 for the first, 3 for the name that is now taken.
    EXPECT_EQ(registers, (std::vector<std::pair<int, int>>{{0, 0}, {3, 0}}));
    EXPECT_EQ(std::get<1>(logins.back()), 0) << "a new account still needs verification";

    Ask("Authentication", "张三,11010120050101123X");
    ASSERT_EQ(verifies.size(), 1u);
    EXPECT_TRUE(std::get<2>(verifies[0]));
    // The server's year is fixed at 2026, and 2026 less the 2005 within the identity number is 21.
    // A server running on the real date would make this result drift.
    EXPECT_EQ(std::get<1>(verifies[0]), 21);
    Ask("User_Login", "bob,secret1");
    // The same request as before the verification: the second value has turned from 0 to 1 and the
    // new age is reported.
    EXPECT_EQ(logins.back(), (Login{0, 1, 21, 600, 0}));

    EXPECT_EQ(LinesWith("pw1234"), 0) << "a password reached the log";
    EXPECT_EQ(LinesWith("11010120050101123X"), 0) << "an identity number reached the log";
    EXPECT_FALSE(BreakShown());
}

TEST_F(Holder, ReloadingLoginReplacesTheConnectionAndItsListeners) {
    AccountServerProcess server({"--account", "ann:pw1234:30"});
    StartLogin(server.Port());
    ASSERT_TRUE(Connected());
    Record();
    // Kept to compare addresses. The old connection is still listed beside the new one below, so
    // the new one cannot have been given the same address.
    TCPConnexion* first = Severtest::Client();

    // The reloaded scene brings a second holder; only the run's one connects.
    GetEngine().Scenes().LoadScene("Login");
    // Connected() asks about whichever connection is current. Without a frame in between, the old
    // one could satisfy it before the reload takes effect.
    Frames(1);
    ASSERT_TRUE(Connected());
    EXPECT_NE(Severtest::Client(), first);
    EXPECT_EQ(TCPNetworkManager::Current().Connexions().size(), 2u);
    Frames(3);
    EXPECT_EQ(GetEngine().FindObjectsOfType<Severtest>().size(), 1u);

    Ask("User_Login", "ann,pw1234");
    // Record() is not called again after the reload, so these handlers belong to the first load.
    // Ask() has already proved that the request went out on the new connection.
    EXPECT_TRUE(logins.empty()) << "a handler of the old connection still hears replies";
    EXPECT_FALSE(BreakShown()) << "closing the old connection is no break";
}

TEST_F(Holder, AnUnreachableOrClosingServerBringsUpTheBreakPanel) {
    {
        // One request is enough to make this server hang up, so the login below brings on the
        // break. The block then ends the process before the second half.
        AccountServerProcess server({"--close-after", "1", "--account", "ann:pw1234:30"});
        StartLogin(server.Port());
        ASSERT_TRUE(Connected());
        Ask("User_Login", "ann,pw1234");
        EXPECT_TRUE(FramesUntil(10, [this] { return BreakShown(); }));
    }
    // Hidden again, or the next wait would end at once on the panel left over from the first
    // break.
    Object("Online").FindChild("Break")->SetActive(false);
    // The server is gone now: the next load of "Login" cannot connect.
    GetEngine().Scenes().LoadScene("Login");
    EXPECT_TRUE(FramesUntil(10, [this] { return BreakShown(); }));
    EXPECT_FALSE(Severtest::ServerConnected());
}

TEST_F(Holder, QuittingWhileConnectedClosesQuietly) {
    AccountServerProcess server({});
    StartLogin(server.Port());
    ASSERT_TRUE(Connected());
    // Fetched before quitting and read afterwards: the connection object outlives the quit, while
    // its socket must be gone.
    TCPConnexion* c = Severtest::Client();
    game->Quit(kFrameSeconds);
    EXPECT_FALSE(c->HasClient());
    EXPECT_FALSE(BreakShown());
}

// The replies are handed straight to the listeners, which allows forms the real server would not
// send. The server is there to bring the scene up connected.
TEST_F(Holder, ListenersTurnOddRepliesIntoTheirFallbacks) {
    AccountServerProcess server({});
    StartLogin(server.Port());
    ASSERT_TRUE(Connected());
    Record();
    WatchLog();
    LoginHandle& login = *LoginHandle::Instance();
    ForbidManager& limiter = *ForbidManager::Instance();

    login.OnMessageReceived("User_Login", "");
    // Empty data still reaches the login listeners, as four times -1 and a 0, and leaves one error
    // line.
    EXPECT_EQ(logins, (std::vector<Login>{{-1, -1, -1, -1, 0}}));
    EXPECT_EQ(LinesWith("[错误]"), 1);

    login.OnMessageReceived("User_Register", R"({"type":3,"status":0})");
    // Type 3 is a known answer, so the count stays at 1. Type 4 below is not and raises it to 2,
    // yet both are passed on to the listeners.
    EXPECT_EQ(LinesWith("[错误]"), 1);
    login.OnMessageReceived("User_Register", R"({"type":4,"status":0})");
    EXPECT_EQ(LinesWith("[错误]"), 2);
    EXPECT_EQ(registers, (std::vector<std::pair<int, int>>{{3, 0}, {4, 0}}));

    // Read just before the calls, since the live connection may have counted beats already. No
    // frame runs in between, so the difference comes from these two calls, of which one counts.
    int before = limiter.HeartBeatRecieveCount;
    login.OnMessageReceived("Com_Heart", "");
    login.OnMessageReceived("Com_Heart", "not json");
    EXPECT_EQ(limiter.HeartBeatRecieveCount, before + 1);

    IdentityVerifyHandle& verify = *IdentityVerifyHandle::Instance();
    verify.OnMessageReceived("Authentication", R"({"respCode":"0006","age":12})");
    verify.OnMessageReceived("Authentication", R"({"respCode":"1001"})");
    verify.OnMessageReceived("Authentication", "");
    // Three replies but two reports: the empty one is dropped. A refusal reports age -1 even when
    // the reply carries one, as the 12 above shows, and code 1001 has its own text about a number
    // already used.
    ASSERT_EQ(verifies.size(), 2u);
    EXPECT_EQ(verifies[0],
              std::make_tuple(std::string("很抱歉，你提交的信息暂未通过，请检查之后再试！"), -1, false));
    EXPECT_EQ(
        verifies[1],
        std::make_tuple(std::string("很抱歉，你提交的信息暂未通过，该身份证号已经被使用过！"), -1, false));
}

}  // namespace
}  // namespace sl::test

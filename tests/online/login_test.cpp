// The login screen's local rules and its road into the game through the local server.

#include "online/login/login.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_server_process.h"
#include "online/forbid_manager.h"
#include "online/login/account_secrets.h"
#include "online/login/identity_verify.h"
#include "online/severtest.h"
#include "online/tcp_connexion.h"
#include "online_fixture.h"
#include "platform/scene/clock.h"
#include "platform/secrets/secret_store.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace sl::test {
namespace {

// Checks the login's text rules on a bare Login object, then plays the whole login screen against
// a local account server process. The server has to run before StartLogin, which builds the scene
// with its port and waits for the connection. Fill types into the fields, OnLogin sends them, and
// the reply arrives in a later frame: a verified account goes on to a level, an unverified one to
// the identity form, whose confirmation leads there too. What was accepted ends up in Prefs and
// SecretStore, which the tests read back.
TEST(LoginRules, CheckNamesAndPasswordsInTheirOrder) {
    struct Case {
        const char* name;
        const char* password;
        const char* message;  // empty: passes
    };
    // The first broken rule gives the message: "abc" as a password has one kind of character too,
    // yet the length is reported. An underscore counts as a kind, so "abcdefg_" passes. In
    // "ab#cd$ef" the '$' is named although '#' stands before it, because '#' is allowed. A
    // character of several bytes must be reported whole.
    const std::vector<Case> cases = {
        {"ab_c12", "abcdefg_", ""},
        {"abc", "abcdefg_", "用户名长度要求：6~20位"},
        {"1abcdef", "abcdefg_", "用户名首位不能为数字"},
        {"ab#cd$ef", "abcdefg_", "用户名包含非法字符'$'"},
        {"abcdef", "abcdefgh", "密码中字母、数字、下划线至少包含两种"},
        {"abcdef", "abcdefg1", ""},
        {"abcdef", "abc", "密码长度要求：8~20位"},
        {"abcdef", "abcdefg%1", "密码包含非法字符：'%'"},
        {"abcdef", "abc张defg1", "密码包含非法字符：'张'"},
    };
    for (const Case& c : cases) {
        Login login;
        // A passing case compares against an empty message, so nothing may be left in it
        // beforehand.
        login.loginInfo.clear();
        EXPECT_EQ(login.LoginInfoCheck(c.name, c.password), std::string(c.message).empty())
            << c.name << " " << c.password;
        EXPECT_EQ(login.loginInfo, c.message) << c.name << " " << c.password;
    }
    EXPECT_TRUE(Login::IsNonSafeStr("ab%cdef"));
    EXPECT_TRUE(Login::IsNonSafeStr("a,b"));
    EXPECT_FALSE(Login::IsNonSafeStr("ab_cd#ef"));
}

class LoginScreen : public OnlineGame {
protected:
    void StartLogin(int port, const std::string& nextLevel = "") {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Scenes/LoadingScreen.json"})
            UseShipped(file);
        // Bare scenes are enough, as the tests look at the active scene's name and nothing inside
        // it. No other level exists here, so a wrong choice cannot pass unnoticed.
        for (const char* level : {"Level_0", "Level_2"})
            WriteScene(level, R"({"version": 1, "objects": [{"name": "Here"}]})");
        StartScene("Login",
                   R"({"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
          {"name": "Online", "components": [{"type": "Severtest", "IPAddress": "127.0.0.1", "Port": )" +
                       std::to_string(port) + R"(}, {"type": "ForbidManager", "ForbidUI": "Online/Notice"}],
           "children": [{"name": "Notice", "active": false}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "User", "components": [{"type": "InputField"}]},
            {"name": "Pass", "components": [{"type": "InputField", "contentType": "Password"}]},
            {"name": "Message", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
            {"name": "Verify", "active": false, "components": [{"type": "IdentityVerify", "Name": "./Name",
               "Identity": "./Number", "VerifyResultUI": "./Result", "VerifyResultText": "./Result/Text"}],
             "children": [{"name": "Name", "components": [{"type": "InputField"}]},
               {"name": "Number", "components": [{"type": "InputField"}]},
               {"name": "Result", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
            {"name": "Screen", "components": [{"type": "Login", "severtest": "Online", "账号": "Canvas/User",
               "密码": "Canvas/Pass", "LoginFailUI": "Canvas/Message", "LoginFailText": "Canvas/Message/Text",
               "authen": "Canvas/Verify"}]}]})");
        if (!nextLevel.empty()) Prefs().SetString("NextLevelId", nextLevel);
        // A failed ASSERT leaves this helper but not the test that called it; the test is marked
        // as failed and still runs on.
        ASSERT_TRUE(FramesUntil(10, [] { return Severtest::ServerConnected(); }));
    }
    // Looked up on every call, because a reload of the scene replaces the Login object.
    Login& Screen() { return *Object("Canvas/Screen").GetComponent<Login>(); }
    // The form sits on an inactive object until an unverified account logs in, so the search has
    // to include inactive ones.
    IdentityVerify& Form() { return *GetEngine().FindObjectOfType<IdentityVerify>(true); }
    void Fill(const char* path, const std::string& text) {
        GetEngine().Find(path)->GetComponent<InputField>()->SetText(text);
    }
    std::string Message() { return Screen().LoginFailText->GetText(); }
    bool EnteredLevel(const std::string& level) {
        // The generous limit covers both the server's reply and the loading that follows it.
        return FramesUntil(300, [&] { return ActiveSceneName() == level; });
    }
};

TEST_F(LoginScreen, AVerifiedAccountEntersTheLevelReachedSoFar) {
    // The third field makes this a verified account; the account without one in the form's test is
    // sent to the identity form.
    AccountServerProcess server({"--account", "reader_1:reader_pw1:30"});
    StartLogin(server.Port());
    Prefs().SetInt("NextLevelId", 2);
    Fill("Canvas/User", "reader_1");
    Fill("Canvas/Pass", "reader_pw1");
    Screen().OnLogin();
    // Locked from the moment of sending until a reply comes.
    EXPECT_FALSE(Screen().canOperation);
    // A second press before the reply is locked out and sends nothing.
    Screen().OnLogin();
    // What the server accepted is stored, not what the inputs hold when the reply comes.
    Fill("Canvas/User", "changed_1");
    ASSERT_TRUE(EnteredLevel("Level_2"));
    EXPECT_EQ(Prefs().GetString("UserName"), "reader_1");
    EXPECT_EQ(SecretStore::Get(account_secrets::kPassword), "reader_pw1");
    EXPECT_FALSE(Prefs().HasKey("Password")) << "the password went to the preference store";
}

TEST_F(LoginScreen, AReloadedScreenLogsInThroughTheRunsHolder) {
    AccountServerProcess server({"--account", "reader_1:reader_pw1:30"});
    StartLogin(server.Port());
    // The reloaded scene's own holder is a copy on its way out; the new screen must use the run's.
    GetEngine().Scenes().LoadScene("Login");
    // Let the reload happen first, or the connection check below could be met by the old scene.
    Frames(1);
    ASSERT_TRUE(FramesUntil(10, [] { return Severtest::ServerConnected(); }));
    Frames(2);
    Fill("Canvas/User", "reader_1");
    Fill("Canvas/Pass", "reader_pw1");
    Screen().OnLogin();
    // No reached level is stored in this test, so the login goes to the first one.
    EXPECT_TRUE(EnteredLevel("Level_0"));
}

TEST_F(LoginScreen, TheDebugLoginEntersWithoutAskingTheServer) {
    // The server is given no account, so entering the level cannot be owed to its answer.
    AccountServerProcess server({});
    StartLogin(server.Port());
    Severtest::Instance()->DebugClientMode = true;
    Fill("Canvas/User", "reader_1");
    Fill("Canvas/Pass", "reader_pw1");
    Screen().OnLogin();
    EXPECT_TRUE(Screen().canOperation) << "nothing was sent, so nothing locks";
    EXPECT_TRUE(EnteredLevel("Level_0"));
    EXPECT_FALSE(SecretStore::Get(account_secrets::IdentityKey("reader_1")))
        << "the shipped holder carries no identity number";
}

TEST_F(LoginScreen, ALevelPastTheDirectOnesEntersTheFirstLevel) {
    AccountServerProcess server({"--account", "reader_1:reader_pw1:30"});
    StartLogin(server.Port());
    // Level 2 is entered directly in the test above, while 5 falls back to Level_0.
    Prefs().SetInt("NextLevelId", 5);
    Fill("Canvas/User", "reader_1");
    Fill("Canvas/Pass", "reader_pw1");
    Screen().OnLogin();
    EXPECT_TRUE(EnteredLevel("Level_0"));
}

TEST_F(LoginScreen, AnUnverifiedAccountPassesTheFormAndStartsWithNoPlayTime) {
    // The account has no third field, so the form must come up. The 3000 s of play time is there
    // to be ignored at the end, and the year matches the clock set below.
    AccountServerProcess server({"--account", "Password:reader_pw1", "--playtime", "3000", "--year", "2026"});
    StartLogin(server.Port());
    Time::SetNow({2026, 3, 10, 12, 0, 0, 2});  // a minor plays only by day
    // A user named like the password's key keeps both secrets apart.
    Fill("Canvas/User", "Password");
    Fill("Canvas/Pass", "reader_pw1");
    Screen().OnLogin();
    ASSERT_TRUE(FramesUntil(10, [&] { return Form().Object().ActiveSelf(); }));
    EXPECT_EQ(Form().UserName, "Password");

    Fill("Canvas/Verify/Name", "张");
    Form().OnSubmit();
    // No frame has run since OnSubmit, so the server cannot have answered.
    EXPECT_EQ(Form().VerifyResult, 0) << "a one-character name is refused locally";
    // The number field is still empty here, yet the message is about the name: the name is checked
    // first.
    for (const char* odd : {"张三&x", "张三,x"}) {
        Fill("Canvas/Verify/Name", odd);
        Form().OnSubmit();
        EXPECT_EQ(Form().verifyInfo, "很抱歉，你提交的信息暂未通过，姓名栏有错误，请检查之后再试！") << odd;
    }
    Fill("Canvas/Verify/Name", "张三");
    // The length is right, 17 digits and one more character, so the '&' alone is at fault.
    Fill("Canvas/Verify/Number", "11010120100101123&");
    Form().OnSubmit();
    EXPECT_EQ(Form().verifyInfo, "很抱歉，你提交的信息暂未通过，身份证号栏有错误，请检查之后再试！");

    Fill("Canvas/Verify/Number", "11010120100101123X");
    Form().OnSubmit();
    ASSERT_TRUE(FramesUntil(10, [&] { return Form().VerifyResult == 1; }));
    // Born in 2010 according to the number, and the server counts in 2026: 2026 - 2010 = 16, which
    // makes the account a minor below.
    EXPECT_EQ(Form().Age, 16);
    // The number the server accepted is stored, not what the input holds at confirm time.
    Fill("Canvas/Verify/Number", "99999919990101999X");
    Form().OnConfirm();
    EXPECT_TRUE(EnteredLevel("Level_0"));
    EXPECT_EQ(SecretStore::Get(account_secrets::IdentityKey("Password")), "11010120100101123X");
    EXPECT_EQ(SecretStore::Get(account_secrets::kPassword), "reader_pw1");
    EXPECT_EQ(ForbidManager::Instance()->GameMode(), PlayTimeMode::Minor);
    EXPECT_LT(ForbidManager::Instance()->GameTimeElapsed(), 60) << "the verified start counts from 0";
}

TEST_F(LoginScreen, RefusalsAndRegistrationShowTheirMessages) {
    AccountServerProcess server({"--account", "reader_1:reader_pw1:30"});
    StartLogin(server.Port());
    Fill("Canvas/User", "reader_1");
    Fill("Canvas/Pass", "wrong_pw1");
    Screen().OnLogin();
    // The message is empty until the first reply, so any text means that the reply has come.
    ASSERT_TRUE(FramesUntil(10, [&] { return !Message().empty(); }));
    EXPECT_EQ(Message(), "登录失败。密码有错误，请输入有效的密码。");
    EXPECT_TRUE(Screen().canOperation) << "a reply lifts the lock";

    Fill("Canvas/Pass", "abcdefg%1");
    Screen().OnRegister();
    // Shown without a frame in between, so the password was refused before anything was sent.
    EXPECT_EQ(Message(), "密码包含不合法的字符，请检查。");
    Fill("Canvas/Pass", "reader_pw2");
    Screen().OnRegister();
    // The text of the local refusal is still there, so wait until it changes rather than until it
    // is filled.
    ASSERT_TRUE(FramesUntil(10, [&] { return Message() != "密码包含不合法的字符，请检查。"; }));
    EXPECT_EQ(Message(), "注册失败。账号已被使用，请使用其他账号进行注册。");

    // A reply handed in directly, with a result code that gets the general server error.
    Screen().OnLoginReply(7, 0, 0, 0, 0);
    EXPECT_EQ(Message(), "登录失败。服务器出错了。");
}

TEST_F(LoginScreen, SuccessRepliesNobodyAskedForKeepWhatIsSaved) {
    AccountServerProcess server({});
    StartLogin(server.Port());
    Prefs().SetString("UserName", "saved_1");
    SecretStore::Set(account_secrets::kPassword, "saved_pw1");
    // A success, but OnLogin was never pressed, so there are no sent credentials to store.
    Screen().OnLoginReply(0, 1, 30, 0, 0);
    Form().UserName = "saved_1";
    // The same for the form: an accepted identity without a submit before it, even though the user
    // name matches the saved one.
    Form().OnIdentityVerifyReply("ok", 30, true);
    Form().OnConfirm();
    // Gives a wrongly started scene change time to show itself before the checks.
    Frames(3);
    EXPECT_EQ(Prefs().GetString("UserName"), "saved_1");
    EXPECT_EQ(SecretStore::Get(account_secrets::kPassword), "saved_pw1");
    EXPECT_FALSE(SecretStore::Get(account_secrets::IdentityKey("saved_1")));
    EXPECT_EQ(ActiveSceneName(), "Login");
}

}  // namespace
}  // namespace sl::test

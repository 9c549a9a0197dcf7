/*
 * Plays a small level with a DataManager in it and checks two outputs: the prefs stored for a role
 * and the event records appended to a file, one JSON object per line. A login maps an open id to a
 * role, whose number then prefixes its keys, such as "42_AddDay". Level starts and stops,
 * sections, deaths, passes and logouts change the counters that the records carry. A negative time
 * or a null KillCounts() means "not running", which the tests keep apart from zero.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_fixture.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "online/data_manager.h"
#include "platform/analytics/analytics_client.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/storage/files.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

using Json = nlohmann::ordered_json;

// Three sections, a checkpoint at (1.25, 2, -3.04) and two markers waiting to be switched on.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Analytics", "components": [{"type": "DataManager"}]},
  {"name": "Level_3", "components": [{"type": "LevelManager", "PlayerCharacter": "Player",
     "Sections": "Sections", "IntroFadeDuration": 0, "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior"}]},
  {"name": "Sections", "children": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}]},
  {"name": "Point", "position": [1.25, 2, -3.04], "components": [{"type": "CheckPoint"}]},
  {"name": "Markers", "children": [
    {"name": "Mailbox", "active": false,
     "components": [{"type": "TrackData", "dataType": "EMDET_MAILBOX", "mailboxID": 4}]},
    {"name": "Sun", "active": false,
     "components": [{"type": "TrackData", "dataType": "EMDET_SUN", "mailboxID": 4}]},
    {"name": "Nothing", "active": false, "components": [{"type": "TrackData"}]}]}]})";

// The 30 cannot be a month, so the day-count cases can offer a date with day and month swapped
// that does not parse.
constexpr LocalDateTime kToday{2026, 12, 30, 10, 0, 0};

class AnalyticsTest : public test::GameFixture {
protected:
    AnalyticsTest() {
        for (const char* file : test::kLevelStartFiles) UseShipped(file);
        WriteScene("Level_3", kScene);
    }

    void SetUp() override {
        Start("Level_3");
        // The clock is set before a test logs in, because a login stamps _LastGameTime from it.
        Time::SetNow(kToday);
        data = DataManager::Instance();
        ASSERT_TRUE(data);
        // Gives the first number of a section text: section 1 of this level is sent as "3_1".
        GameManager::Instance()->CurrentLevelId = 3;
    }

    // The last argument becomes the role's stored _CreateTime; the open id is used directly as the
    // pref key that holds the role.
    void LogIn(const std::string& openId = "player-1") {
        data->SetUserDataSet("app", "area", openId, "channel", "2026-12-01 08:00:00");
    }

    /// Every record written so far, in order.
    std::vector<Json> Records() {
        std::vector<Json> records;
        std::optional<std::string> text = ReadTextFile(user.Path() / AnalyticsClient::kFileName);
        // A missing file counts as no records, not as a failure.
        if (!text) return records;
        std::size_t begin = 0;
        // A record ends at its newline; text after the last newline is left out, so an unfinished
        // line does not reach the parser.
        for (std::size_t end; (end = text->find('\n', begin)) != std::string::npos; begin = end + 1)
            records.push_back(Json::parse(text->substr(begin, end - begin)));
        return records;
    }
    /// The properties of the last record of `event`; null when there is none.
    Json Last(std::string_view event) {
        Json found;
        for (const Json& record : Records()) {
            // Later matches replace earlier ones. The default of value() makes a record without an
            // event name a plain mismatch instead of an exception.
            if (record.value("event", "") == event) found = record["properties"];
        }
        return found;
    }
    // Gives the names in the order they were written, which ordered_json keeps. With the sorting
    // nlohmann::json the comparisons of whole name lists would no longer check the order.
    std::vector<std::string> Names(const Json& properties) {
        std::vector<std::string> names;
        for (const auto& [name, value] : properties.items()) names.push_back(name);
        return names;
    }
    // With an empty role the key names begin at the underscore, so the prefix "_" finds keys that
    // were written for nobody.
    std::vector<std::string> KeysStartingWith(const std::string& prefix) {
        std::vector<std::string> keys;
        for (const PrefKey& key : Prefs().Keys()) {
            if (key.Name.starts_with(prefix)) keys.push_back(key.Name);
        }
        return keys;
    }

    DataManager* data = nullptr;
};

TEST_F(AnalyticsTest, AFirstLoginDrawsARoleAndStartsTheTotalTimer) {
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep) << "the display stays awake";
    EXPECT_LT(data->GameTimeTotal(), 0);
    Frames(3);
    EXPECT_LT(data->GameTimeTotal(), 0) << "nothing counts before a login";
    EXPECT_FLOAT_EQ(data->CurrLevelTimeTotal(), 0) << "the level has started, but its timer waits";

    LogIn();
    const std::string role = data->role_id;
    ASSERT_FALSE(role.empty());
    const long long id = std::stoll(role);
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 2147483647LL);
    // stoll accepts leading zeros and stops at the first character that is not a digit; turning
    // the number back into text shows that the role is a plain decimal number.
    EXPECT_EQ(std::to_string(id), role);
    EXPECT_EQ(Prefs().GetString("player-1"), role);
    EXPECT_EQ(Prefs().GetInt(role + "_AddDay"), 1);
    EXPECT_EQ(Prefs().GetString(role + "_CreateTime"), "2026-12-01 08:00:00");
    EXPECT_EQ(Prefs().GetString(role + "_LastGameTime"), "12/30/2026 10:00:00");
    EXPECT_EQ(data->CurrSection(), -1);
    EXPECT_FLOAT_EQ(data->GameTimeTotal(), 0);

    // Thirty frames make one second here. The fifteen after the level stop bring the total to 1.5,
    // while the level's own timer no longer runs.
    Frames(30);
    EXPECT_NEAR(data->GameTimeTotal(), 1.0f, 1e-3f);
    EXPECT_NEAR(data->GameTime(), 1.0f, 1e-3f);
    EXPECT_NEAR(data->CurrLevelTimeTotal(), 1.0f, 1e-3f);
    data->OnLevelStop();
    Frames(15);
    EXPECT_LT(data->CurrLevelTimeTotal(), 0) << "no level, no level time";
    EXPECT_NEAR(data->GameTimeTotal(), 1.5f, 1e-3f);

    // The same open id logs in again: the same role, its stored total carried on.
    data->TrackLogout("(0.0, 0.0, 0.0)", "3_-1", 1, 1);
    LogIn();
    EXPECT_EQ(data->role_id, role);
    EXPECT_NEAR(data->GameTimeTotal(), 1.5f, 1e-3f);
    // This time counts from the latest login, so it is back at 0 while the total resumes at 1.5.
    EXPECT_FLOAT_EQ(data->GameTime(), 0);
}

// The count compares calendar dates, not elapsed hours: 23:59:59 on the day before adds a day
// after about ten hours, and the same day and month a year earlier adds one too. A stamp that
// cannot be read, or an empty one, leaves the count at 2.
TEST_F(AnalyticsTest, TheDayCountRisesOnANewCalendarDayOnly) {
    struct Case {
        const char* lastGameTime;
        int addDay;
    };
    // Stored: two days so far.
    for (const Case& c :
         {Case{"12/29/2026 23:59:59", 3}, Case{"12/30/2026 00:00:01", 2}, Case{"12/30/2025 10:00:00", 3},
          Case{"30/12/2026 10:00:00", 2}, Case{"yesterday", 2}, Case{"", 2}}) {
        // Written again for each case, since the login of the case before has changed both the
        // count and the stamp.
        Prefs().SetString("player-1", "42");
        Prefs().SetInt("42_AddDay", 2);
        Prefs().SetString("42_LastGameTime", c.lastGameTime);
        LogIn();
        EXPECT_EQ(data->add_day, c.addDay) << c.lastGameTime;
        EXPECT_EQ(Prefs().GetInt("42_AddDay"), c.addDay) << c.lastGameTime;
        // The stamp is replaced even when the old one was unreadable, so the next login has a date
        // to compare with.
        EXPECT_EQ(Prefs().GetString("42_LastGameTime"), "12/30/2026 10:00:00");
    }
}

// As the open id is itself a pref key, accepting one of these would overwrite a value. The list
// covers an empty id, names the game uses, names shaped like a role's key with and without a
// number, and existing keys that hold a number or a text that is no role.
TEST_F(AnalyticsTest, AnOpenIdThatWouldTakeOverAKeyOfTheGameIsRefused) {
    Prefs().SetInt("Score", 12);
    Prefs().SetString("TakenText", "not a role");
    for (const char* openId :
         {"", "NextLevelId", "UserName", "Language", "_TotalTime", "5_TotalTime", "Score", "TakenText"}) {
        // Taken anew for each id, so a key added by one refused login cannot hide behind the next
        // comparison.
        const std::vector<PrefKey> before = Prefs().Keys();
        LogIn(openId);
        EXPECT_TRUE(data->role_id.empty()) << '"' << openId << '"';
        EXPECT_EQ(Prefs().Keys(), before) << '"' << openId << '"';
    }
    EXPECT_EQ(Prefs().GetInt("Score"), 12);
    EXPECT_LT(data->GameTimeTotal(), 0);

    LogIn("NextLevelId-but-longer");
    EXPECT_FALSE(data->role_id.empty()) << "only whole names are the game's";
}

// Runs the tracking calls with no login before them. An empty role would turn "_Section" and its
// like into keys shared by every user without an identity, so none may appear, while the records
// must still be written.
TEST_F(AnalyticsTest, WithoutAnIdentityNoRoleKeyIsWrittenButEventsAreStillRecorded) {
    const std::vector<PrefKey> before = Prefs().Keys();
    data->OnLevelStart();
    data->SetCurrSection(1);
    data->TrackPass(1, 5);
    data->TrackDeadData(1);
    data->TrackLogout("(0.0, 0.0, 0.0)", "3_1", 2, 2);
    data->TrackRoleId();
    GameManager::Instance()->DeleteAllPlayerPrefs();
    data->OnLevelStop();
    EXPECT_TRUE(KeysStartingWith("_").empty());
    EXPECT_TRUE(data->role_id.empty()) << "no new role without an open id to file it under";
    EXPECT_FALSE(Prefs().HasKey(""));
    // Compared in one direction only: the wipe may remove earlier keys, but nothing new may have
    // been added.
    for (const PrefKey& key : Prefs().Keys()) {
        EXPECT_NE(std::find(before.begin(), before.end(), key), before.end()) << key.Name;
    }
    EXPECT_EQ(Last("pass")["section"], "3_1");
    EXPECT_EQ(Last("logout")["this_time"], 2);
}

// Gives the first user a level in progress, with a section, a second of play, a death and a pass,
// so that each piece of state has something to lose at the switch.
TEST_F(AnalyticsTest, AnAccountSwitchKeepsNothingOfTheUserBefore) {
    LogIn("player-1");
    data->OnLevelStart();
    data->SetCurrSection(1);
    Frames(30);
    data->TrackDeadData(1);
    data->TrackPass(0, 1);

    // The switch leaves the level without stopping it; the next user's quit from the start screen
    // must not file the first user's level under the new role.
    LogIn("player-2");
    const std::string second = data->role_id;
    EXPECT_LT(data->CurrLevelTimeTotal(), 0);
    EXPECT_FALSE(data->KillCounts());
    // -1 stands for no section passed yet; section 0, which the first user did pass, is a valid
    // number.
    EXPECT_EQ(data->SectionPassed(), -1);
    Frames(30);
    // A logout stores the running level under the current role, so this is the call that would
    // carry the first user's values over to the second.
    data->TrackLogout("(0.0, 0.0, 0.0)", "3_-1", 1, 1);
    for (const char* levelKey : {"_LevelTime", "_KillCounts", "_Section"})
        EXPECT_FALSE(Prefs().HasKey(second + levelKey)) << levelKey;

    // Switching to an identity that is refused drops the role: nothing counts or carries its ids.
    LogIn("");
    EXPECT_TRUE(data->role_id.empty());
    EXPECT_LT(data->GameTimeTotal(), 0);
    // The event is still recorded without a role: openid is left out as a whole property, while
    // role_id stays as an empty text.
    data->TrackPass(2, 0);
    const Json pass = Last("pass");
    EXPECT_FALSE(pass.contains("openid")) << pass.dump();
    EXPECT_EQ(pass["role_id"], "");

    // A restore without a role still forgets the level it leaves.
    data->OnLevelStart();
    // Section 0 exists in the scene, so this death has a count to go to and KillCounts() is set
    // before the restore clears it.
    data->SetCurrSection(0);
    data->TrackDeadData(1);
    ASSERT_TRUE(data->KillCounts());
    data->TrackRoleId();
    EXPECT_FALSE(data->KillCounts());
    EXPECT_LT(data->CurrLevelTimeTotal(), 0);
    EXPECT_LT(data->GameTimeTotal(), 0) << "and starts no timer";
}

// Separates what belongs to the role from what belongs to a level or the game: the wipe keeps the
// open id's link, creation time, day count, last date and total time, and drops the rest checked
// here.
TEST_F(AnalyticsTest, AWipeKeepsTheRolesIdentityAndANewRoleCountsFromZero) {
    LogIn();
    const std::string role = data->role_id;
    Frames(30);
    data->OnLevelStart();
    data->SetCurrSection(2);
    // Stored by hand, so that the wipe has a level key and a key of the game to remove.
    Prefs().SetFloat(role + "_LevelTime", 4);
    Prefs().SetInt("Score", 9);

    GameManager::Instance()->DeleteAllPlayerPrefs();
    EXPECT_EQ(Prefs().GetString("player-1"), role);
    EXPECT_EQ(Prefs().GetString(role + "_CreateTime"), "2026-12-01 08:00:00");
    EXPECT_EQ(Prefs().GetInt(role + "_AddDay"), 1);
    EXPECT_EQ(Prefs().GetString(role + "_LastGameTime"), "12/30/2026 10:00:00");
    // No logout has run in this test, yet the second played so far must be in the stored total.
    EXPECT_NEAR(Prefs().GetFloat(role + "_TotalTime"), 1.0f, 1e-3f);
    for (const char* levelKey : {"_CurrSection", "_LevelTime", "_Section", "_KillCounts"})
        EXPECT_FALSE(Prefs().HasKey(role + levelKey)) << levelKey;
    EXPECT_FALSE(Prefs().HasKey("Score"));

    // A saved game restored from a level starts a new role.
    Time::SetNow({2027, 1, 2, 9, 5, 7});
    data->TrackRoleId();
    // The open id stays linked, but to the new role, so a later login with it finds this one.
    ASSERT_NE(data->role_id, role);
    EXPECT_EQ(Prefs().GetString("player-1"), data->role_id);
    EXPECT_EQ(Prefs().GetInt(data->role_id + "_AddDay"), 1);
    // The creation time now comes from the clock, not from the login's argument, and single digits
    // are padded: 9:05:07 on January 2 gives "01/02/2027 09:05:07".
    EXPECT_EQ(Prefs().GetString(data->role_id + "_CreateTime"), "01/02/2027 09:05:07");
    EXPECT_FLOAT_EQ(data->GameTimeTotal(), 0);
    EXPECT_LT(data->CurrLevelTimeTotal(), 0);
    EXPECT_FALSE(data->KillCounts());
}

// Follows three deaths: the first outside the sections, the second in section 1 without a
// checkpoint, the third in section 1 with one. Only the last sends a record, but the last two are
// counted.
TEST_F(AnalyticsTest, DeathsAreCountedPerSectionAndSentFromTheCurrentCheckPoint) {
    LogIn();
    data->OnLevelStart();
    // One and a half seconds, so that the whole seconds expected below show that times are cut
    // down to 1 and not rounded up to 2.
    Frames(45);
    data->TrackDeadData(1);
    ASSERT_TRUE(data->KillCounts());
    // One entry for each of the scene's three sections.
    EXPECT_EQ(*data->KillCounts(), (std::vector<int>{0, 0, 0})) << "outside every section: not counted";

    data->SetCurrSection(1);
    data->TrackDeadData(2);
    EXPECT_EQ(*data->KillCounts(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(Last("dead").is_null()) << "counted, but no checkpoint to send from";

    LevelManager::Instance()->SetCurrentCheckPoint(Object("Point").GetComponent<CheckPoint>());
    data->TrackDeadData(3);
    const Json dead = Last("dead");
    EXPECT_EQ(Names(dead).back(), "all_time");
    EXPECT_EQ(dead["reason"], "死亡");
    // One decimal per coordinate. 1.25 lies exactly between two results and goes to the even
    // digit, 1.2; -3.04 becomes -3.0.
    EXPECT_EQ(dead["dead_point"], "(1.2, 2.0, -3.0)");
    EXPECT_EQ(dead["section"], "3_1");
    // The two death numbers differ in source: section_dead is the count kept for section 1, while
    // all_dead is the number passed to the call.
    EXPECT_EQ(dead["section_dead"], 2);
    EXPECT_EQ(dead["all_dead"], 3);
    EXPECT_EQ(dead["chapter_time"], 1);
    EXPECT_EQ(dead["all_time"], 1);
    EXPECT_EQ(dead["role_id"], data->role_id);

    // The counts survive a logout and come back with the next start of the level.
    data->TrackLogout("(0.0, 0.0, 0.0)", "3_1", 1, 1);
    // Each count is followed by a comma, the last one too, so a reader must not take the empty end
    // for a fourth section.
    EXPECT_EQ(Prefs().GetString(data->role_id + "_KillCounts"), "0,2,0,");
    data->OnLevelStop();
    EXPECT_FALSE(data->KillCounts());
    EXPECT_FALSE(Prefs().HasKey(data->role_id + "_KillCounts"));
    // The stop has removed the key, so a damaged list is put in its place. The blank and the "x"
    // are skipped rather than read as zeros, which leaves 1, 0, 2.
    Prefs().SetString(data->role_id + "_KillCounts", "1,0, ,x,2,");
    data->OnLevelStart();
    EXPECT_EQ(*data->KillCounts(), (std::vector<int>{1, 0, 2}));
}

TEST_F(AnalyticsTest, ALevelStopPassesTheCurrentSectionOnce) {
    LogIn();
    data->OnLevelStart();
    data->OnLevelStop();
    EXPECT_TRUE(Last("pass").is_null()) << "no section, no pass";

    data->OnLevelStart();
    data->SetCurrSection(2);
    // Passing 3 raises the highest section passed, so the pass of 2 after it is ignored and "3_3"
    // remains the last record.
    data->TrackPass(3, 7);
    data->TrackPass(2, 8);
    EXPECT_EQ(Last("pass")["section"], "3_3") << "a lower section after a higher one sends nothing";
    // Higher than the 3 already passed, so the stop has a section to send by itself.
    data->SetCurrSection(4);
    data->OnLevelStop();
    const Json pass = Last("pass");
    // Compares the complete list in order, so a property that is added, dropped or moved fails
    // here.
    EXPECT_EQ(Names(pass),
              (std::vector<std::string>{"#ip", "#account_id", "mac", "device_model", "phone_model",
                                        "client_version", "network_type", "platform", "area_id", "app_id",
                                        "channel_id", "openid", "role_id", "sum_cash", "create_time",
                                        "role_type", "reason", "section", "all_time"}));
    EXPECT_EQ(pass["reason"], "通过关卡");
    EXPECT_EQ(pass["section"], "3_4");
    EXPECT_EQ(pass["#ip"], "Unknown");
    EXPECT_EQ(pass["#account_id"], data->role_id);
    EXPECT_EQ(pass["openid"], "player-1");
    EXPECT_EQ(pass["create_time"], "2026-12-01 08:00:00");
    EXPECT_EQ(pass["device_model"], "Unknown");
    EXPECT_EQ(pass["sum_cash"], 0);
    EXPECT_EQ(pass["role_type"], 0);
    // The section stored for the role goes with the level, so the next level does not begin from
    // it.
    EXPECT_FALSE(Prefs().HasKey(data->role_id + "_Section"));
}

// Markers report on activation, which is why the scene holds them switched off until the level and
// section are set; otherwise their records would lack both.
TEST_F(AnalyticsTest, MarkersReportEachTimeTheyBecomeActive) {
    LogIn();
    data->OnLevelStart();
    data->SetCurrSection(2);
    SceneObject& markers = Object("Markers");
    for (const char* marker : {"Mailbox", "Sun", "Nothing"}) markers.FindChild(marker)->SetActive(true);
    const Json mailbox = Last("mailbox");
    EXPECT_EQ(mailbox["reason"], "到达邮箱记录点");
    EXPECT_EQ(mailbox["mailbox_num"], 4);
    EXPECT_EQ(mailbox["section"], "3_2");
    EXPECT_EQ(mailbox["chapter_time"], 0);
    const Json sun = Last("sunpoint");
    EXPECT_EQ(sun["reason"], "触发太阳记录点");
    // The same mailboxID is sent as a number by the mailbox event and as text by this one.
    EXPECT_EQ(sun["relation_mailbox_num"], "4");
    std::size_t tracked = 0;
    // Adds one for each true comparison. Counting one kind keeps other records, such as user_set,
    // out of the difference.
    for (const Json& record : Records()) tracked += record["kind"] == "track";
    markers.FindChild("Mailbox")->SetActive(false);
    markers.FindChild("Mailbox")->SetActive(true);
    std::size_t after = 0;
    for (const Json& record : Records()) after += record["kind"] == "track";
    // One more in total: switching the marker off sends nothing, and switching it on again sends
    // one record.
    EXPECT_EQ(after, tracked + 1) << "again on the next activation; the empty marker sends nothing";
}

TEST_F(AnalyticsTest, TheUserSetCarriesTheRoleAndTheAppEventsFrameTheRun) {
    // Set before the login, which must leave it in place: the user set reports 6 further down.
    data->sum_cash = 6;
    LogIn();
    data->SetCurrSection(1);
    Frames(30);
    data->TrackUserSet();
    std::vector<Json> records = Records();
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "app_install");
    EXPECT_EQ(records[1]["event"], "app_start");
    // This reference and the one to its properties point into records, so they may not be used
    // after records is assigned again below.
    const Json& set = records.back();
    EXPECT_EQ(set["kind"], "user_set");
    EXPECT_EQ(set["device_id"], AnalyticsClient::DeviceId());
    const Json& user = set["properties"];
    // The user set has its own list: "ip" stands without the "#" of the events, and there are day
    // count, play time and real name fields.
    EXPECT_EQ(Names(user), (std::vector<std::string>{
                               "ip", "mac", "device_model", "phone_model", "client_version", "network_type",
                               "platform", "area_id", "app_id", "channel_id", "openid", "role_id", "add_day",
                               "create_time", "add_time", "realname", "sum_cash", "section", "role_type"}));
    EXPECT_EQ(user["realname"], "no");
    EXPECT_EQ(user["ip"], "Unknown");
    // The events send 0 for the same property.
    EXPECT_EQ(user["role_type"], 1);
    EXPECT_EQ(user["sum_cash"], 6);
    EXPECT_EQ(user["section"], "3_1");
    EXPECT_NEAR(user["add_time"].get<double>(), 1.0, 1e-3);

    // The device id lasts: a second run installs nothing and ends with "app_end".
    const std::string device = AnalyticsClient::DeviceId();
    // Ends the first run before the second begins, which is what writes its "app_end"; data still
    // points into the destroyed game.
    game.reset();
    Start("Level_3");
    // Goes through Instance() to reach the new run's manager, as LogIn() would use the old
    // pointer.
    DataManager::Instance()->SetUserDataSet("app", "area", "player-1", "channel", "2026-12-01 08:00:00");
    records = Records();
    std::vector<std::string> events;
    for (const Json& record : records) events.push_back(record.value("event", ""));
    EXPECT_EQ(std::count(events.begin(), events.end(), "app_install"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "app_start"), 2);
    // One end for two starts, because the second run is still going.
    EXPECT_EQ(std::count(events.begin(), events.end(), "app_end"), 1);
    EXPECT_EQ(records.back()["device_id"], device);
}

}  // namespace
}  // namespace sl

// The account-server records and one connection against a peer that writes bytes by hand.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fake_peer.h"
#include "online/tcp_connexion.h"
#include "online/tcp_message.h"
#include "online_fixture.h"
#include "platform/net/tcp_socket.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl::test {
namespace {

// The expected texts are compared byte for byte, so member order, the absence of spaces and the
// upper-case hex digits are all fixed here.
TEST(TcpMessage, WritesPureAsciiJsonInMemberOrder) {
    struct Case {
        std::string head, data, json;
    };
    // Everything outside printable ASCII is escaped, 0x7F included. A character past U+FFFF
    // becomes a surrogate pair: for U+1F600, less 0x10000 is 0xF600, whose upper bits give D83D
    // and lower ten bits DE00.
    const std::vector<Case> cases = {
        {"User_Login", "ann,secret", R"({"head":"User_Login","data":"ann,secret","id":"0","reply":""})"},
        {"Com_Heart", "", R"({"head":"Com_Heart","data":"","id":"0","reply":""})"},
        {"q\"b\\", "\b\t\n\f\r\x01\x7f",
         R"({"head":"q\"b\\","data":"\b\t\n\f\r\u0001\u007F","id":"0","reply":""})"},
        {"Authentication", "张三,1",
         R"({"head":"Authentication","data":"\u5F20\u4E09,1","id":"0","reply":""})"},
        {"x", "\xF0\x9F\x98\x80", R"({"head":"x","data":"\uD83D\uDE00","id":"0","reply":""})"},
    };
    for (const Case& c : cases) {
        // Ids count up across the run. Without the reset, the second case would carry "1" instead
        // of the expected "0".
        ResetRunWideState();
        EXPECT_EQ(TCP_Message(c.head, c.data).ToJson(), c.json) << c.head;
    }
}

TEST(TcpMessage, IdsCountEveryRecordMadeIncludingParsedOnes) {
    ResetRunWideState();
    EXPECT_EQ(TCP_Message("a", "").id, "0");
    std::string error;
    auto in = TCP_Message::Parse(R"({"head":"a","data":"","id":"77","reply":"0"})", error);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->id, "77");
    // The first record took 0. The parsed one used up 1 although its own id was replaced by "77",
    // so this one gets 2.
    EXPECT_EQ(TCP_Message("b", "").id, "2");
}

TEST(TcpMessage, ParsesByNameAndRefusesWhatIsNotAStringRecord) {
    struct Case {
        const char* text;
        bool ok;
        const char* head;
        const char* data;
    };
    // Members may come in any order, unknown ones are ignored whatever their type, and a missing
    // or null member reads as empty. A number or an object where a string belongs refuses the
    // whole record.
    const std::vector<Case> cases = {
        {R"({"reply":"3","head":"User_Login","extra":5,"data":"{\"type\":0}"})", true, "User_Login",
         R"({"type":0})"},
        {R"({"head":"Com_Heart"})", true, "Com_Heart", ""},
        {R"({"head":null,"data":"x"})", true, "", "x"},
        {R"({"head":1})", false, "", ""},
        {R"({"head":"a","data":{"type":0}})", false, "", ""},
        {R"(["head"])", false, "", ""},
        {"", false, "", ""},
        {"garbage}", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto m = TCP_Message::Parse(c.text, error);
        ASSERT_EQ(bool(m), c.ok) << c.text;
        if (!m) {
            // A refusal must give its reason. There is no record to look into, so the loop moves
            // on.
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(m->head, c.head);
        EXPECT_EQ(m->data, c.data);
    }
}

TEST(TcpMessage, CleaningKeepsTheOutermostBraces) {
    // The cut runs from the first opening brace to the last closing one, so the brace inside the
    // string survives while the control byte and the carriage return go.
    EXPECT_EQ(TCPConnexion::CleanMessage("\x01{\"a\":\"}\"}\r"), "{\"a\":\"}\"}");
    // The last closing brace stands before the first opening one, so there is no range to cut and
    // the text comes back unchanged.
    EXPECT_EQ(TCPConnexion::CleanMessage("} no {"), "} no {");
    EXPECT_EQ(TCPConnexion::CleanMessage("plain"), "plain");
}

/// Records what reaches it.
class Recorder final : public TCPGridEventListener {
public:
    // One entry per record, as tag, head, colon, data. The tag tells several recorders apart.
    std::vector<std::string> seen;
    std::string tag;
    void OnMessageReceived(const std::string& head, const std::string& data) override {
        seen.push_back(tag + head + ":" + data);
    }
};

// Fixture with an empty scene, whose frames drive the connection, and a peer on this machine that
// sends exactly the bytes a test gives it.
class Connexion : public OnlineGame {
protected:
    void SetUp() override { StartScene("Empty", R"({"name": "Nothing"})"); }

    /// A connection to the fake peer, connected and accepted.
    std::shared_ptr<TCPConnexion> Open() {
        auto c = std::make_shared<TCPConnexion>("127.0.0.1", peer.Port(), 8192, 10);
        // Two flags, so that a failed connect ends the wait as well and shows up as ok being
        // false.
        bool done = false, ok = false;
        c->Connect([&](bool o, const std::string&) { done = true, ok = o; });
        FramesUntil(5, [&] { return done; });
        EXPECT_TRUE(ok);
        // The system completes a connect from the listening queue, so accepting afterwards on the
        // same thread does not deadlock.
        EXPECT_TRUE(peer.Accept());
        c->On_DisConnected.Add([this](const std::string& reason) { disconnects.push_back(reason); });
        return c;
    }
    std::shared_ptr<Recorder> Listen(const std::string& tag = "") {
        auto r = std::make_shared<Recorder>();
        r->tag = tag;
        // AddListener() belongs to the class, not to one connection. This filter lets every head
        // through.
        TCPConnexion::AddListener(r, [](const std::string&) { return true; });
        return r;
    }

    FakePeer peer;
    std::vector<std::string> disconnects;
};

TEST_F(Connexion, WritesOneAmpersandEndedRecordAndNothingBeforeConnecting) {
    TCPConnexion idle("127.0.0.1", peer.Port(), 8192, 10);
    // An empty id tells the caller that nothing was sent.
    EXPECT_EQ(idle.Send("User_Login", "a,b"), "");

    auto c = Open();
    std::string id = c->Send("User_Login", "ann,pw");
    ASSERT_FALSE(id.empty());
    Frames(1);
    // The comparison is exact, so any byte of the idle connection's record would fail it. Outgoing
    // records end in an ampersand, while the ones the peer sends end in a newline.
    EXPECT_EQ(peer.Received(), R"({"head":"User_Login","data":"ann,pw","id":")" + id + R"(","reply":""}&)");
}

TEST_F(Connexion, CutsSplitAndJoinedRecordsAndHandsOneOutPerPass) {
    auto c = Open();
    auto r = Listen();
    // "张" is E5 BC A0: the first read ends inside it.
    peer.Write("{\"head\":\"A\",\"data\":\"\xE5\xBC");
    // Lets the first read happen now. Without this frame both writes could arrive as one and the
    // cut inside the character would go untested.
    Frames(1);
    peer.Write("\xA0\"}\r\n{\"head\":\"B\"}\n{\"head\":\"C\"}\n");
    Frames(1);
    // All three records are complete by now, yet one pass hands out one. The carriage return
    // before the first newline is cleaned away.
    EXPECT_EQ(r->seen.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->seen.size(), 2u);
    FramesUntil(5, [&] { return r->seen.size() == 3; });
    EXPECT_EQ(r->seen, (std::vector<std::string>{"A:张", "B:", "C:"}));
}

TEST_F(Connexion, DropsMalformedRecordsAndGoesOn) {
    auto c = Open();
    auto r = Listen();
    std::vector<std::string> lines;
    log::SetObserver([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    // A handler of the record event that fails drops its record the same way.
    c->On_Origin_Message_Received.Add([](const TCP_Message& m) {
        if (m.head == "Boom") throw std::runtime_error("handler failed");
    });
    // A stray byte that is not UTF-8 reads as U+FFFD and keeps its record.
    peer.Write("not json\n\n{\"head\":7}\n{\"head\":\"Boom\"}\n{\"head\":\"Ok\",\"data\":\"a\xFF\"}\n");
    // Waits for the good record, which comes last, so the four bad ones before it have been dealt
    // with by then.
    FramesUntil(20, [&] { return !r->seen.empty(); });
    EXPECT_EQ(r->seen, std::vector<std::string>{"Ok:a\xEF\xBF\xBD"});
    EXPECT_TRUE(disconnects.empty());
    // What a peer sends reaches the log only in part.
    peer.Write("{\"head\":\"Big\",\"data\":\"" + std::string(100000, 'x') + "\"}\n");
    FramesUntil(20, [&] { return r->seen.size() == 2; });
    // The observer refers to the local vector and must be gone before the test returns.
    log::SetObserver({});
    int malformed = 0;
    for (const std::string& line : lines) {
        if (line.find("似乎受到了不符合格式的服务器消息") != std::string::npos) ++malformed;
        // The record of 100000 bytes must not be copied into the log whole. The message prints 80
        // characters, to keep a failure readable too.
        EXPECT_LT(line.size(), 2000u) << line.substr(0, 80);
    }
    EXPECT_EQ(malformed, 4) << "not JSON, empty, a number head, a failing handler";
}

TEST_F(Connexion, AClosedConnectionHandsOutNoLeftovers) {
    auto c = Open();
    auto r = Listen();
    peer.Write("{\"head\":\"A\"}\n{\"head\":\"B\"}\n{\"head\":\"C\"}\n{\"head\":\"D\"}\n");
    // Stops in the middle, with at least one record delivered and at least one still queued.
    // Otherwise closing would have no leftovers to discard.
    ASSERT_TRUE(FramesUntil(10, [&] { return c->QueuedCount() > 0 && !r->seen.empty(); }));
    const std::size_t before = r->seen.size();
    c->DestroyClient();
    EXPECT_EQ(c->QueuedCount(), 0u);
    Frames(10);
    EXPECT_EQ(r->seen.size(), before) << "records of a closed connection reached the listeners";
}

TEST_F(Connexion, RecordsSentInOneFrameArriveWholeAndInOrder) {
    auto c = Open();
    // Large enough to fill the send buffer, so the writes complete in parts.
    const std::string first(3 << 20, 'a'), second(3 << 20, 'b');
    std::string got;
    // The main thread polls this counter because the string itself belongs to the reader until it
    // has been joined.
    std::atomic<std::size_t> arrived = 0;
    std::atomic<bool> stop = false;
    // The peer has to be drained while frames run: 6 MiB do not fit the buffers, and the writes
    // would stall with nobody reading.
    std::thread reader([&] {
        while (!stop && got.size() < first.size() + second.size()) {
            got += peer.Received();
            arrived = got.size();
        }
    });
    // Both are sent before any frame runs, so the second is queued while the first is still being
    // written.
    const std::string a = c->Send("A", first), b = c->Send("B", second);
    FramesUntil(400, [&] { return arrived >= first.size() + second.size(); });
    // Ends the reader's loop even when some bytes never arrived, so that a failure shows in the
    // comparison below.
    stop = true;
    reader.join();
    const std::string wanted = R"({"head":"A","data":")" + first + R"(","id":")" + a + R"(","reply":""}&)" +
                               R"({"head":"B","data":")" + second + R"(","id":")" + b + R"(","reply":""}&)";
    // Compared as a bool, since EXPECT_EQ would print both texts of about 6 MiB on a failure.
    EXPECT_TRUE(got == wanted) << "the records were cut into one another (" << got.size() << " bytes)";
}

TEST_F(Connexion, ListenersJoinOnceAndShareARecordInOrder) {
    auto c = Open();
    auto first = std::make_shared<Recorder>();
    TCPConnexion::AddListener(first, [](const std::string& head) { return head == "H"; });
    // Adding the same listener again changes nothing: its first filter stays, so it sees "H" below
    // and not "Other".
    TCPConnexion::AddListener(first, [](const std::string&) { return true; });
    auto second = Listen("2:");
    EXPECT_EQ(TCPConnexion::All_listeners().size(), 2u);
    std::vector<std::string> order;
    c->On_Origin_Message_Received.Add([&](const TCP_Message& m) { order.push_back("origin " + m.head); });
    peer.Write("{\"head\":\"Other\"}\n{\"head\":\"H\"}\n");
    FramesUntil(10, [&] { return second->seen.size() == 2; });
    EXPECT_EQ(first->seen, std::vector<std::string>{"H:"});
    EXPECT_EQ(second->seen, (std::vector<std::string>{"2:Other:", "2:H:"}));
    // The record event has no filter by head, so it also fires for "Other", which the first
    // listener does not take.
    EXPECT_EQ(order, (std::vector<std::string>{"origin Other", "origin H"}));
}

TEST_F(Connexion, AServerThatClosesIsReportedOnceAndItsHalfRecordDropped) {
    auto c = Open();
    auto r = Listen();
    // No newline follows, so the record is incomplete when the peer closes.
    peer.Write("{\"head\":\"Half\"");
    Frames(1);
    peer.Close();
    FramesUntil(10, [&] { return !disconnects.empty(); });
    // A second report would turn up in these extra frames.
    Frames(5);
    ASSERT_EQ(disconnects.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason after it open.
    EXPECT_EQ(disconnects[0].rfind("服务器已断开，原因", 0), 0u);
    EXPECT_TRUE(r->seen.empty());
    EXPECT_EQ(c->Send("Com_Heart", ""), "");
}

TEST_F(Connexion, AWriteToAVanishedPeerFailsWithoutASignal) {
    std::shared_ptr<TcpSocket> socket = TcpSocket::Create();
    // An empty string means success, so the start value has to be something else to show that the
    // callback ran.
    std::string connectError = "unset";
    socket->Connect("127.0.0.1", peer.Port(), [&](const std::string& e) { connectError = e; });
    Frames(1);
    ASSERT_EQ(connectError, "");
    ASSERT_TRUE(peer.Accept());
    peer.Close();
    std::vector<std::string> errors;
    // The first write after the peer has gone can still succeed, because the system merely buffers
    // it. The peer's reset makes a later one fail, hence up to five tries. An unhandled SIGPIPE
    // would end the whole test program here.
    for (int i = 0; i < 5 && (errors.empty() || errors.back().empty()); ++i) {
        socket->Write("{}&", [&](const std::string& e) { errors.push_back(e); });
        Frames(2);
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_FALSE(errors.back().empty()) << "the write to a closed peer reported success";
}

TEST_F(Connexion, ARecordPastTheCapBreaksTheConnection) {
    auto c = Open();
    const std::string chunk(64 * 1024, 'x');
    // No newline is ever sent, so everything counts as one record. The condition admits a chunk
    // while the total is at or below the cap, so the last chunk goes past it.
    for (std::size_t sent = 0; sent <= TCPConnexion::kMaxRecordBytes && disconnects.empty();
         sent += chunk.size()) {
        peer.Write(chunk);
        Frames(1);
    }
    FramesUntil(5, [&] { return !disconnects.empty(); });
    EXPECT_EQ(disconnects.size(), 1u);
}

TEST_F(Connexion, TooManyWaitingRecordsBreakTheConnection) {
    auto c = Open();
    std::string flood;
    // One record more than may wait. They arrive far faster than the one per pass that is handed
    // out.
    for (std::size_t i = 0; i <= TCPConnexion::kMaxQueuedRecords; ++i) flood += "{}\n";
    peer.Write(flood);
    FramesUntil(10, [&] { return !disconnects.empty(); });
    EXPECT_EQ(disconnects.size(), 1u);
}

TEST_F(Connexion, AFailedConnectLeavesNoSocketSoTheNextOneTriesAgain) {
    int closedPort = 0;
    {
        // Borrows a port from a peer that is closed again at the end of the block, so that nothing
        // is listening there.
        FakePeer gone;
        closedPort = gone.Port();
    }
    auto c = std::make_shared<TCPConnexion>("127.0.0.1", closedPort, 8192, 10);
    std::vector<bool> results;
    c->Connect([&](bool ok, const std::string&) { results.push_back(ok); });
    FramesUntil(10, [&] { return !results.empty(); });
    // The second attempt must run through to its own callback. A socket kept from the first
    // failure would stand in its way.
    c->Connect([&](bool ok, const std::string&) { results.push_back(ok); });
    FramesUntil(10, [&] { return results.size() == 2; });
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_FALSE(c->HasClient());

    auto named = std::make_shared<TCPConnexion>("localhost", 1, 8192, 10);
    // Starts as true, so the false expected below can come only from the callback.
    bool ok = true;
    named->Connect([&](bool o, const std::string&) { ok = o; });
    Frames(2);
    EXPECT_FALSE(ok) << "host names are not looked up";
}

TEST_F(Connexion, SendAndWaitAnswerTakesTheRecordThatRepliesToIt) {
    auto c = Open();
    std::string answer;
    c->SendAndWaitAnswer("Ask", "", 1000,
                         [&](const std::string& head, const std::string& data) { answer = head + data; });
    std::string sent = peer.Received();
    std::string error;
    // The last byte is the ampersand that ends the record. It is not part of the JSON and has to
    // go before parsing.
    auto asked = TCP_Message::Parse(sent.substr(0, sent.size() - 1), error);
    ASSERT_TRUE(asked);
    // The first record answers an id nobody asked with and must be passed over. The second names
    // the id of the request and completes it.
    peer.Write("{\"head\":\"No\",\"reply\":\"x\"}\n{\"head\":\"Yes\",\"data\":\"!\",\"reply\":\"" +
               asked->id + "\"}\n");
    FramesUntil(10, [&] { return !answer.empty(); });
    EXPECT_EQ(answer, "Yes!");
    EXPECT_EQ(c->ToString(),
              "ServerAdress:127.0.0.1\nServerPort:" + std::to_string(peer.Port()) + "\nclient连接中:True\n");
}

}  // namespace
}  // namespace sl::test

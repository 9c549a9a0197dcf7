/*
 * Exchanges separator-ended JSON records with a server over one socket. Send wraps its text in a
 * message and writes it. Incoming bytes are gathered by OnRead, split into records and put in a
 * locked queue, from which a timer loop takes one record per period, raising the raw message event
 * and then calling the listeners that accept its head. The listener table is shared by all
 * connections, while the socket, byte buffer and queue belong to each one. Objects must be owned
 * by a shared_ptr, because the callbacks reach them through weak_from_this.
 */
#include "online/tcp_connexion.h"

#include <fmt/format.h>

#include "online/extend.h"
#include "online/identity_verify_handle.h"
#include "online/login_handle.h"
#include "platform/net/net_system.h"
#include "platform/net/tcp_socket.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"
#include "platform/ui/text_layout.h"

namespace sl {
namespace {

RunWide<TCPConnexion::Listeners> all_listeners;

/// Records whose data is a password or an identity number.
bool CarriesSecret(const std::string& head) {
    return head == "User_Login" || head == "User_Register" || head == "Authentication";
}

// Send uses this one text for both its sending and its failure line, so the data of such records
// stays out of both.
std::string Loggable(const TCP_Message& message) {
    return CarriesSecret(message.head) ? message.ToJsonWithoutData() : message.ToJson();
}

/// What the log keeps of text from the peer: a broken or hostile one could add a record's worth
/// (up to the record cap) to the log file every frame.
constexpr std::size_t kLoggedPeerBytes = 512;

std::string Clipped(const std::string& text) {
    if (text.size() <= kLoggedPeerBytes) return text;
    std::size_t end = kLoggedPeerBytes;
    // Cut before a UTF-8 continuation byte, not inside a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // The suffix gives the full size, not the part cut off: 600 ASCII bytes log the first 512 and
    // then "…(600 bytes)".
    return text.substr(0, end) + fmt::format("…({} bytes)", text.size());
}

/// The gathered bytes as UTF-8 text: a malformed byte becomes U+FFFD rather than spoiling the record.
std::string DecodedUtf8(const std::vector<std::uint8_t>& bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t start = i;
        // A genuine U+FFFD in the input also decodes to 0xFFFD but takes three bytes, so the width
        // of 1 tells a malformed byte from it. A lone 0xFF is replaced; EF BF BD is copied as it
        // is.
        const bool bad = NextCodePoint(raw, i) == 0xFFFD && i - start == 1;
        text += bad ? std::string_view("\xEF\xBF\xBD") : raw.substr(start, i - start);
    }
    return text;
}

bool StartsWith(const std::string& line, std::string_view prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TCPConnexion::TCPConnexion(std::string address, int port, int readSize, char16_t separator)
    : MAX_BUFFER_NUMBER(readSize), splitChar(separator), ServerAdress(std::move(address)), ServerPort(port) {
    // Without the clamp a negative readSize would convert to an enormous size_t and the reserve
    // would throw.
    bytes_.reserve(std::size_t(std::max(readSize, 0)));
}

TCPConnexion::~TCPConnexion() = default;

void TCPConnexion::print(const std::string& line) {
    // The severity comes from the text's prefix alone, so a line must start with one of these tags
    // to be logged as a warning.
    const bool fault =
        StartsWith(line, "[Error]") || StartsWith(line, "[错误]") || StartsWith(line, "[警告]");
    log::Write(fault ? log::Level::Warn : log::Level::Info, line);
}

void TCPConnexion::Connect(std::function<void(bool ok, const std::string& error)> done) {
    if (client_) {
        if (done) done(true, "");
        return;
    }
    client_ = TcpSocket::Create();
    if (!client_) {
        if (done) done(false, "no network");
        return;
    }
    // The weak pointer keeps a pending connect from holding the connection alive.
    std::weak_ptr<TCPConnexion> weak = weak_from_this();
    std::shared_ptr<TcpSocket> socket = client_;
    client_->Connect(ServerAdress, ServerPort,
                     [weak, socket, done = std::move(done)](const std::string& error) {
                         std::shared_ptr<TCPConnexion> self = weak.lock();
                         // A connection that was destroyed, or has closed or replaced this socket
                         // meanwhile, ignores the result, and done is not called.
                         if (!self || self->client_ != socket) return;
                         if (!error.empty()) {
                             // A dead socket kept here would make the next Connect report success.
                             self->client_.reset();
                             if (done) done(false, error);
                             return;
                         }
                         self->StartSendEvent();
                         self->StartReceiveStream();
                         if (done) done(true, "");
                     });
}

bool TCPConnexion::IsConnected() const {
    return client_ && client_->IsConnected();
}

std::string TCPConnexion::Send(const std::string& head, const std::string& data,
                               std::function<void(const std::string& id)> done) {
    // An empty id tells the caller that nothing was written; done is not called on these early
    // returns. A write that fails later reports through done with an empty id instead.
    if (!IsConnected()) return "";
    TCP_Message message(head, data);
    const std::string json = message.ToJson();
    const std::string logged = Loggable(message);
    print("[Network]发送" + head + "消息，具体内容:   " + logged);
    if (!client_->CanWrite()) {
        print("[Network]无法写入数据流！");
        // Ends the connection; the read loop then reports the disconnect.
        client_->ShutDown();
        return "";
    }
    std::string id = message.id;
    // The trailing "&" ends the record on the wire, since a TCP stream keeps no message
    // boundaries.
    client_->Write(json + "&", [logged, id, done = std::move(done)](const std::string& error) {
        if (error.empty()) {
            print("[Network]发送成功!");
            if (done) done(id);
        } else {
            print("[Error]发送失败,失败消息为" + logged);
            if (done) done("");
        }
    });
    return id;
}

void TCPConnexion::SendAndWaitAnswer(
    const std::string& head, const std::string& data, int /*timeout*/,
    std::function<void(const std::string& head, const std::string& data)> answer) {
    const std::string id = Send(head, data);
    // Shared by the listener, the poll and the continuation, because this method returns before
    // the reply arrives. Only the first message whose reply equals the sent id is kept.
    auto got = std::make_shared<std::optional<TCP_Message>>();
    On_Origin_Message_Received.Add([id, got](const TCP_Message& m) {
        if (!*got && m.reply == id) *got = m;
    });
    Task<> wait = Extend::WaitUntil([got] { return got->has_value(); }, kWaitPollMilliseconds);
    wait.OnSettled([got, answer = std::move(answer)](const Task<>& t) {
        if (!answer) return;
        if (t.IsFaulted()) {
            // The task carries its failure as an exception_ptr, so rethrowing is the way to tell
            // its type. A timeout reaches the caller as an ordinary answer with the head
            // "TimeOut"; other errors are only logged and answer is not called.
            try {
                std::rethrow_exception(t.Error());
            } catch (const Extend::WaitUntilTimeOut&) {
                TCP_Message timeOut("TimeOut", "超时，请检查网络状况");
                timeOut.id = "-1";
                return answer(timeOut.head, timeOut.data);
            } catch (const std::exception& e) {
                return print(std::string("[Error]") + e.what());
            }
        }
        answer((*got)->head, (*got)->data);
    });
}

std::pair<std::string, std::string> TCPConnexion::WaitMessage(const std::string& /*reply_id*/) {
    return {"", ""};
}

std::pair<std::string, std::string> TCPConnexion::WaitMessage(const Predicate& /*predicate*/) {
    return {"", ""};
}

void TCPConnexion::AddListener(std::shared_ptr<TCPGridEventListener> listener, Predicate predicate) {
    // Listeners are compared by pointer, and the first registration wins: adding the same object
    // again keeps its old predicate.
    for (const auto& entry : *all_listeners) {
        if (entry.first == listener) return;
    }
    all_listeners->emplace_back(std::move(listener), std::move(predicate));
}

const TCPConnexion::Listeners& TCPConnexion::All_listeners() {
    return *all_listeners;
}

void TCPConnexion::Server_Action() {
    // New handler objects would not count as duplicates of the previous connection's in
    // AddListener, so the table is emptied first; otherwise the old ones would go on receiving
    // messages too.
    all_listeners->clear();
    std::make_shared<LoginHandle>()->Init();
    std::make_shared<IdentityVerifyHandle>()->Init();
}

void TCPConnexion::DestroyClient() {
    if (!client_) return;
    print("[Network]连接关闭");
    client_->Close();
    // From here on, callbacks of the closed socket no longer match client_ and are dropped, so a
    // late read error raises no disconnect.
    client_.reset();
    // The dispatch loop outlives the socket: leftovers would reach the next connection's listeners.
    bytes_.clear();
    std::lock_guard lock(messagesLock_);
    messages_.clear();
}

// Strips whatever surrounds the outermost braces: xx{"a":1}yy becomes {"a":1}. Text without such a
// pair comes back unchanged and is left for Dispatch to judge.
std::string TCPConnexion::CleanMessage(const std::string& text) {
    std::size_t first = text.find('{');
    std::size_t last = text.rfind('}');
    if (first == std::string::npos || last == std::string::npos || last < first) return text;
    return text.substr(first, last - first + 1);
}

std::string TCPConnexion::ToString() const {
    std::string connected = client_ ? (client_->IsConnected() ? "True" : "False") : "";
    return "ServerAdress:" + ServerAdress + "\n" + fmt::format("ServerPort:{}\n", ServerPort) +
           fmt::format("client连接中:{}\n", connected);
}

std::size_t TCPConnexion::QueuedCount() const {
    std::lock_guard lock(messagesLock_);
    return messages_.size();
}

void TCPConnexion::StartReceiveStream() {
    if (!client_) return;
    std::weak_ptr<TCPConnexion> weak = weak_from_this();
    std::shared_ptr<TcpSocket> socket = client_;
    // Each call asks for one read; OnRead asks for the next after queuing its records, so a failed
    // read ends the chain. The size is at least 1 even when MAX_BUFFER_NUMBER is zero or negative.
    socket->Read(std::size_t(std::max(MAX_BUFFER_NUMBER, 1)),
                 [weak, socket](std::span<const std::uint8_t> bytes, const std::string& error) {
                     std::shared_ptr<TCPConnexion> self = weak.lock();
                     if (!self || self->client_ != socket) return;
                     if (!error.empty()) return self->FailRead(error);
                     self->OnRead(bytes.data(), bytes.size());
                 });
}

void TCPConnexion::OnRead(const std::uint8_t* data, std::size_t count) {
    std::vector<std::string> records;
    for (std::size_t i = 0; i < count; ++i) {
        // The separator is compared with single raw bytes before decoding, so it has to be an
        // ASCII character, whose value never occurs inside a longer UTF-8 sequence. With '&', the
        // bytes "ab&c" yield the record "ab" and leave "c" in bytes_ for the next read.
        if (data[i] != splitChar) {
            if (bytes_.size() >= kMaxRecordBytes) return FailRead("a record longer than 1 MiB");
            bytes_.push_back(data[i]);
            continue;
        }
        records.push_back(DecodedUtf8(bytes_));
        bytes_.clear();
    }
    {
        std::lock_guard lock(messagesLock_);
        // A chunk's records are queued all together or not at all: at a limit of 1024, five
        // records arriving on 1020 waiting ones are all refused. Clearing records marks success
        // for the check below.
        if (messages_.size() + records.size() <= kMaxQueuedRecords) {
            for (const std::string& r : records) messages_.push_back(CleanMessage(r));
            records.clear();
        }
    }
    // Reported after the lock is released, because a disconnect listener may call DestroyClient,
    // which takes the same lock.
    if (!records.empty()) return FailRead("more than 1024 records waiting");
    StartReceiveStream();
}

void TCPConnexion::FailRead(const std::string& error) {
    // Only the unfinished record is dropped; records already queued are still dispatched.
    bytes_.clear();
    On_DisConnected.Invoke("服务器已断开，原因" + error);
    print("[Error]客户端已关闭（若由编辑器强制停止引起，可忽略），原因：" + error);
}

void TCPConnexion::StartSendEvent() {
    // The loop outlives a socket, so a reconnect of the same object finds it running. A second
    // loop would take two records per period.
    if (dispatching_) return;
    dispatching_ = true;
    DispatchOne();
}

void TCPConnexion::Dispatch(const std::string& text) {
    auto malformed = [&](const std::string& error) {
        print(fmt::format("[Error]似乎受到了不符合格式的服务器消息\n消息：\n{}\n错误：\n{}", Clipped(text),
                          error));
    };
    std::string error;
    std::optional<TCP_Message> message = TCP_Message::Parse(text, error);
    if (!message) return malformed(error);
    print("[Network]收到 " + Clipped(message->head) + " 类消息, id=" + Clipped(message->id) +
          ", reply=" + Clipped(message->reply) + ", data=" + Clipped(message->data));
    // An exception that escaped from here would skip the scheduling at the end of DispatchOne and
    // stop the loop. Caught, it costs only the remaining listeners of this message.
    try {
        // The raw event comes before the table, so a waiting SendAndWaitAnswer has its reply
        // recorded before listeners act on the message.
        On_Origin_Message_Received.Invoke(*message);
        // A copy: a listener may reconnect and replace the table while it is walked.
        Listeners listeners = *all_listeners;
        for (const auto& [listener, predicate] : listeners) {
            // A listener registered with an empty predicate receives nothing.
            if (predicate && predicate(message->head))
                listener->OnMessageReceived(message->head, message->data);
        }
    } catch (const std::exception& e) {
        malformed(e.what());
    }
}

void TCPConnexion::DispatchOne() {
    std::string text;
    bool taken = false;
    {
        std::lock_guard lock(messagesLock_);
        if (!messages_.empty()) {
            // The record is moved out under the lock but dispatched after its release, since a
            // listener may call DestroyClient or QueuedCount, which lock again.
            text = std::move(messages_.front());
            messages_.pop_front();
            taken = true;
        }
    }
    if (taken) Dispatch(text);
    NetSystem* net = NetSystem::Current();
    if (!net) return;
    std::weak_ptr<TCPConnexion> weak = weak_from_this();
    // The next turn is set only after this record is handled, so five waiting records need five
    // turns. The weak pointer lets the loop end by itself once the connection is gone.
    net->After(kDispatchPeriodSeconds, [weak] {
        if (std::shared_ptr<TCPConnexion> self = weak.lock()) self->DispatchOne();
    });
}

}  // namespace sl

#pragma once
/// One connection to the account server: "&"-ended JSON records out; records split at a separator
/// byte in, queued, and handed out at most one per 10 ms to the listeners whose predicate accepts
/// their head. Everything, callbacks included, runs on the main thread between frames.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "online/tcp_grid_event_listener.h"
#include "online/tcp_message.h"
#include "platform/scene/event.h"

namespace sl {

class TcpSocket;

/// Handlers of each incoming record. Raised without the engine's per-handler guard, so a handler
/// that fails reaches the dispatch loop, which drops the record as malformed.
class RecordEvent {
public:
    using Id = std::uint32_t;
    Id Add(std::function<void(const TCP_Message&)> handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void Invoke(const TCP_Message& message) {
        // A copy: a handler may subscribe while the record is handed out.
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) {
            if (handler) handler(message);
        }
    }

private:
    std::vector<std::pair<Id, std::function<void(const TCP_Message&)>>> handlers_;
    Id lastId_ = 0;
};

class TCPConnexion : public std::enable_shared_from_this<TCPConnexion> {
public:
    using Predicate = std::function<bool(const std::string& head)>;
    using Listeners = std::vector<std::pair<std::shared_ptr<TCPGridEventListener>, Predicate>>;

    /// Past this an incoming record, or the queue waiting for dispatch, counts as a broken peer.
    static constexpr std::size_t kMaxRecordBytes = 1 << 20;
    static constexpr std::size_t kMaxQueuedRecords = 1024;
    static constexpr double kDispatchPeriodSeconds = 0.01;
    /// How often `SendAndWaitAnswer` looks for its answer.
    static constexpr int kWaitPollMilliseconds = 10;

    const int MAX_BUFFER_NUMBER;
    const char16_t splitChar;
    const std::string ServerAdress;
    const int ServerPort;

    Event<const std::string&> On_DisConnected;
    RecordEvent On_Origin_Message_Received;

    TCPConnexion(std::string address, int port, int readSize, char16_t separator);
    ~TCPConnexion();
    TCPConnexion(const TCPConnexion&) = delete;
    TCPConnexion& operator=(const TCPConnexion&) = delete;

    /// Gives true once connected (at once when a socket exists); on failure the error text, and
    /// the socket is dropped, so a later call tries again.
    void Connect(std::function<void(bool ok, const std::string& error)> done);
    /// Fire and forget: the record's id, or "" when nothing can be written. `done` gets the id
    /// once the write succeeded, or "" when it failed.
    std::string Send(const std::string& head, const std::string& data,
                     std::function<void(const std::string& id)> done = {});
    /// Sends and hands `answer` the first record whose `reply` is the sent id, looking every 10 ms;
    /// waits without end (a timed-out wait would answer ("TimeOut", …)).
    void SendAndWaitAnswer(const std::string& head, const std::string& data, int timeout,
                           std::function<void(const std::string& head, const std::string& data)> answer);
    /// Both give ("", "") at once.
    static std::pair<std::string, std::string> WaitMessage(const std::string& reply_id);
    static std::pair<std::string, std::string> WaitMessage(const Predicate& predicate);

    /// Adds the pair unless the listener is already there (its first predicate stays).
    static void AddListener(std::shared_ptr<TCPGridEventListener> listener, Predicate predicate);
    static const Listeners& All_listeners();
    /// A fresh table with this connection's login and verification listeners.
    void Server_Action();
    void DestroyClient();
    bool HasClient() const { return client_ != nullptr; }
    bool IsConnected() const;

    static std::string CleanMessage(const std::string& text);
    static void print(const std::string& line);
    std::string ToString() const;

    /// Records waiting for dispatch; for tests.
    std::size_t QueuedCount() const;

private:
    void StartReceiveStream();
    void OnRead(const std::uint8_t* bytes, std::size_t count);
    void FailRead(const std::string& error);
    void StartSendEvent();
    void DispatchOne();
    void Dispatch(const std::string& text);

    std::shared_ptr<TcpSocket> client_;
    std::deque<std::string> messages_;
    mutable std::mutex messagesLock_;
    std::vector<std::uint8_t> bytes_;
    bool dispatching_ = false;
};

}  // namespace sl

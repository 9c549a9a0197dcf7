/*
 * Runs connects, reads and queued writes as asio operations on the context that `NetSystem` polls,
 * so callbacks arrive from there and not from inside the call that asked for them. The state lives
 * in a shared `Impl` that each handler captures, while `TcpSocket` is only the owner's handle to
 * it. Connects, and writes made while a read is pending, also raise the context's `awaited` count,
 * which holds a lockstep frame until they settle.
 */
#include "platform/net/tcp_socket.h"

#include <deque>
#include <vector>

#include "platform/net/net_context.h"
#include "platform/net/net_system.h"

namespace sl {

/// Each operation holds the implementation alive until it completes, so a socket dropped by its
/// owner inside a completion leaves the other queued completions something to look at.
struct TcpSocket::Impl : std::enable_shared_from_this<TcpSocket::Impl> {
    explicit Impl(std::shared_ptr<detail::NetContext> c) : context(std::move(c)), socket(context->io) {}

    std::shared_ptr<detail::NetContext> context;
    asio::ip::tcp::socket socket;
    bool connected = false;
    /// Writes since the last completed read, for lockstep frames.
    bool awaitingReply = false;
    // The context's epoch when `Await` counted this socket; `Settle` compares it before taking the
    // count back.
    unsigned awaitEpoch = 0;
    bool reading = false;
    /// Closed by its owner: completions already queued are dropped.
    bool closed = false;
    /// Writes wait their turn: two at once could interleave their parts on a full send buffer.
    std::deque<std::pair<std::string, Done>> writes;
    bool writing = false;
    /// A write failed: the stream takes no more.
    bool writeFailed = false;

    bool Dropped() const { return closed || context->shutDown; }

    // Counts the socket once however many writes follow: three writes before a reply add 1, and
    // the one read that answers takes 1 away.
    void Await() {
        if (awaitingReply) return;
        awaitingReply = true;
        awaitEpoch = context->epoch;
        ++context->awaited;
    }
    void Settle() {
        if (!awaitingReply) return;
        awaitingReply = false;
        // A wait given up on has already set the count to 0 and moved the epoch on. If this socket
        // counted in epoch 0 and another counts in epoch 1, settling the first must leave the
        // second's 1 in place.
        if (awaitEpoch == context->epoch && context->awaited > 0) --context->awaited;
    }
};

namespace {
std::string Describe(const asio::error_code& ec) {
    if (ec == asio::error::eof) return "the peer closed the connection";
    return ec.message();
}
}  // namespace

std::shared_ptr<TcpSocket> TcpSocket::Create() {
    NetSystem* net = NetSystem::Current();
    if (!net) return nullptr;
    auto impl = std::make_shared<Impl>(net->Context());
    auto& sockets = impl->context->sockets;
    // Entries of destroyed sockets are dropped here, so the list does not grow with every
    // connection made.
    std::erase_if(sockets, [](const auto& weak) { return weak.expired(); });
    // The pointer shares ownership with the whole `Impl` but points at its socket member, so the
    // stored weak entry expires together with the `Impl`.
    sockets.push_back(std::shared_ptr<asio::ip::tcp::socket>(impl, &impl->socket));
    return std::shared_ptr<TcpSocket>(new TcpSocket(std::move(impl)));
}

TcpSocket::TcpSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

TcpSocket::~TcpSocket() {
    Close();
}

void TcpSocket::Connect(const std::string& address, int port, Done done) {
    asio::error_code ec;
    asio::ip::address ip = asio::ip::make_address(address, ec);
    if (ec || port <= 0 || port > 65535) {
        // Completion still comes between frames, as for every other outcome.
        std::string error = ec ? "not a numeric address: " + address : "bad port " + std::to_string(port);
        asio::post(impl_->context->io, [done = std::move(done), error] {
            if (done) done(error);
        });
        return;
    }
    std::shared_ptr<Impl> self = impl_;
    self->Await();
    unsigned epoch = self->context->epoch;
    self->socket.async_connect(asio::ip::tcp::endpoint(ip, static_cast<unsigned short>(port)),
                               [self, epoch, done = std::move(done)](const asio::error_code& e) {
                                   // Handlers of a closed socket return before calling `done`, so
                                   // an owner that closes gets no callback from operations still
                                   // in flight.
                                   if (e == asio::error::operation_aborted || self->Dropped()) return;
                                   if (epoch == self->context->epoch && self->context->awaited > 0)
                                       --self->context->awaited;
                                   self->awaitingReply = false;
                                   self->connected = !e;
                                   if (done) done(e ? Describe(e) : std::string());
                               });
}

bool TcpSocket::IsConnected() const {
    return impl_->connected && impl_->socket.is_open();
}

void TcpSocket::Write(std::string bytes, Done done) {
    std::shared_ptr<Impl> self = impl_;
    if (!IsConnected()) {
        asio::post(self->context->io, [done = std::move(done)] {
            if (done) done("not connected");
        });
        return;
    }
    // Only a pending read can bring the reply that settles the count; without one a lockstep frame
    // would wait out its whole limit.
    if (self->reading) self->Await();
    self->writes.emplace_back(std::move(bytes), std::move(done));
    if (!self->writing) WriteNext(self);
}

void TcpSocket::WriteNext(const std::shared_ptr<Impl>& self) {
    if (self->writes.empty()) {
        self->writing = false;
        return;
    }
    self->writing = true;
    // asio's buffer only refers to the bytes, so the handler captures the string to keep it alive
    // until the write is finished.
    auto buffer = std::make_shared<std::string>(std::move(self->writes.front().first));
    Done done = std::move(self->writes.front().second);
    self->writes.pop_front();
    // asio sends stream data with MSG_NOSIGNAL, so a vanished peer gives an error, not SIGPIPE.
    asio::async_write(self->socket, asio::buffer(*buffer),
                      [self, buffer, done = std::move(done)](const asio::error_code& e, std::size_t) {
                          if (e == asio::error::operation_aborted || self->Dropped()) return;
                          if (e) self->writeFailed = true;
                          if (done) done(e ? Describe(e) : std::string());
                          // Runs after `done` with `writing` still set, so a write asked for
                          // inside `done` joins the end of the queue and does not start a second
                          // one beside it.
                          WriteNext(self);
                      });
}

void TcpSocket::Read(std::size_t maxBytes, Received received) {
    std::shared_ptr<Impl> self = impl_;
    if (!IsConnected()) {
        asio::post(self->context->io, [received = std::move(received)] {
            if (received) received({}, "not connected");
        });
        return;
    }
    self->reading = true;
    auto buffer = std::make_shared<std::vector<std::uint8_t>>(maxBytes);
    self->socket.async_read_some(asio::buffer(*buffer), [self, buffer, received = std::move(received)](
                                                            const asio::error_code& e, std::size_t n) {
        if (e == asio::error::operation_aborted || self->Dropped()) return;
        // Cleared before the callback, which may start the next read and set it again.
        self->reading = false;
        self->Settle();
        if (e) {
            // Any read error, the end of the stream included, makes later reads and writes fail
            // with "not connected".
            self->connected = false;
            if (received) received({}, Describe(e));
            return;
        }
        // The span points into `buffer`, which goes away with the handler: the receiver must copy
        // what it wants to keep. `n` may be less than `maxBytes`.
        if (received) received(std::span<const std::uint8_t>(buffer->data(), n), std::string());
    });
}

bool TcpSocket::CanWrite() const {
    return IsConnected() && !impl_->writeFailed;
}

void TcpSocket::ShutDown() {
    asio::error_code ignored;
    if (impl_->socket.is_open()) impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

void TcpSocket::Close() {
    Impl* self = impl_.get();
    self->closed = true;
    // The dropped handlers return before they settle, so the count has to be given back here or
    // lockstep frames would go on waiting for this socket.
    self->Settle();
    self->connected = false;
    self->reading = false;
    asio::error_code ignored;
    if (self->socket.is_open()) {
        self->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        self->socket.close(ignored);
    }
}

}  // namespace sl

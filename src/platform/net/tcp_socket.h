#pragma once
/// A TCP client socket whose operations complete between frames, on the main thread
/// (`NetSystem::PreFrame`). Nothing blocks a frame, and a write to a peer that has gone raises no
/// signal: it fails with an error text.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace sl {

class TcpSocket {
public:
    /// Empty text on success, else what went wrong.
    using Done = std::function<void(const std::string& error)>;
    /// The bytes read (none when `error` is set; a closed stream is an error).
    using Received = std::function<void(std::span<const std::uint8_t> bytes, const std::string& error)>;

    /// A socket of the running engine's network; none without one.
    static std::shared_ptr<TcpSocket> Create();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    /// Connects to a numeric IPv4 or IPv6 address; a host name fails without a lookup.
    void Connect(const std::string& address, int port, Done done);
    bool IsConnected() const;
    /// Writes all of `bytes` as one write, after the writes asked for before it.
    void Write(std::string bytes, Done done);
    /// One read of up to `maxBytes`.
    void Read(std::size_t maxBytes, Received received);
    /// Connected, and no write has failed on it.
    bool CanWrite() const;
    /// Ends the stream both ways; a pending read then completes as the end of the stream.
    void ShutDown();
    /// Closes at once; pending operations complete with an error.
    void Close();

    struct Impl;

private:
    explicit TcpSocket(std::shared_ptr<Impl> impl);
    /// Starts the oldest waiting write once the one before it has completed.
    static void WriteNext(const std::shared_ptr<Impl>& self);
    std::shared_ptr<Impl> impl_;
};

}  // namespace sl

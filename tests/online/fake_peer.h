#pragma once
/// A peer on 127.0.0.1 whose bytes a test writes by hand: split, joined, oversized or garbage
/// records, a silent or closing server. Plain blocking sockets, used between frames.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace sl::test {

class FakePeer {
public:
    FakePeer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // A port of 0 tells the test that the peer could not be set up.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~FakePeer() {
        Close();
        close(listener_);
    }
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    int Port() const { return port_; }
    /// Takes the client's pending connection; false when none came within a second.
    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 1000) != 1) return false;
        peer_ = accept(listener_, nullptr, nullptr);
        return peer_ >= 0;
    }
    void Write(std::string_view bytes) { (void)!write(peer_, bytes.data(), bytes.size()); }
    /// What the client has written so far, waiting up to a second for the first bytes.
    std::string Received() {
        std::string text;
        pollfd p{peer_, POLLIN, 0};
        int wait = 1000;
        char buffer[4096];
        while (poll(&p, 1, wait) == 1) {
            ssize_t n = read(peer_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, std::size_t(n));
            wait = 50;
        }
        return text;
    }
    void Close() {
        if (peer_ >= 0) close(peer_);
        peer_ = -1;
    }

private:
    int listener_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

}  // namespace sl::test

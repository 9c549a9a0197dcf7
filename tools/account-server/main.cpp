// sightline-account-server: a local account server for the game's client. It speaks the game's
// record protocol on 127.0.0.1 only and keeps its accounts in memory.

#include <CLI/CLI.hpp>
#include <asio.hpp>
#include <csignal>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account_book.h"

namespace {

using asio::ip::tcp;

constexpr char kClientRecordEnd = '&';
constexpr char kServerRecordEnd = '\n';
constexpr std::size_t kMaxRecord = 1 << 20;

struct ServerOptions {
    bool silentHeartbeat = false;
    /// Close a connection after answering this many records; 0 never.
    int closeAfter = 0;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, account_server::AccountBook& book, const ServerOptions& options)
        : socket_(std::move(socket)), book_(book), options_(options) {}

    void Start() { Read(); }

private:
    void Read() {
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buffer_), [self](const asio::error_code& e, std::size_t n) {
            if (e) return;
            for (std::size_t i = 0; i < n; ++i) {
                if (self->buffer_[i] != kClientRecordEnd) {
                    if (self->pending_.size() >= kMaxRecord) return;
                    self->pending_ += self->buffer_[i];
                    continue;
                }
                if (!self->Answer(self->pending_)) return;
                self->pending_.clear();
            }
            self->Read();
        });
    }

    /// False once the connection is to end.
    bool Answer(const std::string& text) {
        nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
        if (record.is_discarded() || !record.is_object()) return true;
        auto member = [&](const char* name) {
            auto it = record.find(name);
            return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const std::string head = member("head");
        const std::string data = member("data");
        std::string reply;
        if (head == "User_Login") {
            reply = book_.Login(data, loggedIn_);
        } else if (head == "User_Register") {
            reply = book_.Register(data);
        } else if (head == "Authentication") {
            reply = book_.Authenticate(data, loggedIn_);
        } else if (head == "Com_Heart") {
            if (options_.silentHeartbeat) return true;
        } else {
            return true;
        }
        nlohmann::json out{
            {"head", head}, {"data", reply}, {"id", std::to_string(nextId_++)}, {"reply", member("id")}};
        auto bytes = std::make_shared<std::string>(out.dump() + kServerRecordEnd);
        asio::async_write(socket_, asio::buffer(*bytes), [bytes](const asio::error_code&, std::size_t) {});
        if (options_.closeAfter > 0 && ++answered_ >= options_.closeAfter) {
            auto self = shared_from_this();
            asio::post(socket_.get_executor(), [self] {
                asio::error_code ignored;
                self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
                self->socket_.close(ignored);
            });
            return false;
        }
        return true;
    }

    tcp::socket socket_;
    account_server::AccountBook& book_;
    const ServerOptions& options_;
    std::array<char, 8192> buffer_{};
    std::string pending_;
    std::string loggedIn_;
    long nextId_ = 0;
    int answered_ = 0;
};

void Accept(tcp::acceptor& acceptor, account_server::AccountBook& book, const ServerOptions& options) {
    acceptor.async_accept([&](const asio::error_code& e, tcp::socket socket) {
        if (!e) std::make_shared<Connection>(std::move(socket), book, options)->Start();
        Accept(acceptor, book, options);
    });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"A local account server for the game's client (loopback only, accounts in memory)."};
    int port = 8080;
    std::vector<std::string> accounts;
    account_server::BookOptions book;
    int age = -1;
    ServerOptions options;
    app.add_option("--port", port, "TCP port on 127.0.0.1; 0 takes a free one")->capture_default_str();
    app.add_option("--account", accounts, "An account NAME:PASSWORD[:AGE]; with an age it is verified");
    app.add_option("--age", age, "The age every verification gives (else from the identity number)");
    app.add_option("--playtime", book.playtime, "Seconds every account has played today")
        ->capture_default_str();
    app.add_option("--year", book.year, "The year ages are counted to")->capture_default_str();
    app.add_flag("--silent-heartbeat", options.silentHeartbeat, "Never answer heartbeats");
    app.add_option("--close-after", options.closeAfter, "Close each connection after this many answers");
    CLI11_PARSE(app, argc, argv);
    if (age >= 0) book.age = age;

    account_server::AccountBook accountBook(book);
    for (const std::string& entry : accounts) {
        if (!accountBook.Seed(entry)) {
            std::cerr << "bad account " << entry << " (NAME:PASSWORD[:AGE])\n";
            return 2;
        }
    }

    std::signal(SIGPIPE, SIG_IGN);
    asio::io_context io;
    asio::error_code ec;
    tcp::acceptor acceptor(io);
    tcp::endpoint endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        std::cerr << "cannot listen on 127.0.0.1:" << port << ": " << ec.message() << "\n";
        return 1;
    }
    std::cout << "listening on 127.0.0.1:" << acceptor.local_endpoint().port() << std::endl;
    asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&](const asio::error_code&, int) { io.stop(); });
    Accept(acceptor, accountBook, options);
    io.run();
    return 0;
}

#include "engine/web/WebSocket.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Strings.h"

namespace Engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;
using State = WebSocketState;
using namespace std::chrono_literals;

/// From the name look-up to the end of the opening handshake.
constexpr auto OpeningTimeout = 15s;
/// How long a close waits for the peer's answer; a silent peer is then dropped.
constexpr auto ClosingTimeout = 3s;
/// What a close frame may carry as its description.
constexpr size_t MostDescriptionBytes = 123;

/// Where a URL leads.
struct Address {
    bool secure = false;
    /// Without the brackets of an IPv6 literal.
    std::string host;
    std::string port;
    std::string target;
    /// As the Host header gives it.
    std::string authority;
};

/// The messages never quote the URL, which may carry a token.
/// The port of an authority, or the scheme's own when it names none.
std::string PortNumber(std::string_view port, bool secure) {
    int number = secure ? 443 : 80;
    if (!port.empty()) {
        const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (failure != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
            throw Error("a WebSocket URL has a port from 1 to 65535");
    }
    return std::to_string(number);
}

/// Fills in the host, port and authority of an address from "host", "host:port" or "[v6]:port".
void ReadAuthority(std::string_view authority, Address& address) {
    if (authority.find('@') != std::string_view::npos) throw Error("a WebSocket URL carries no user name");
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) throw Error("a WebSocket URL has an unclosed IPv6 address");
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) throw Error("a WebSocket URL has a malformed host");
        if (!after.empty()) port = after.substr(1);
    } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) throw Error("a WebSocket URL names a host");
    address.host = std::string(host);
    address.port = PortNumber(port, address.secure);
    address.authority = std::string(authority.substr(0, authority.size() - (port.empty() && authority.ends_with(':'))));
}

Address ParseUrl(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    const std::string scheme = schemeEnd == std::string_view::npos ? "" : ToLower(url.substr(0, schemeEnd));
    if (scheme != "ws" && scheme != "wss") throw Error("a WebSocket URL begins with ws:// or wss://");
    Address address;
    address.secure = scheme == "wss";
    std::string_view rest = url.substr(schemeEnd + 3);
    if (rest.find_first_of("# \t\r\n") != std::string_view::npos)
        throw Error("a WebSocket URL has no fragment and no white space");

    const size_t authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
    address.target = authorityEnd < rest.size() && rest[authorityEnd] == '/'
                         ? std::string(rest.substr(authorityEnd))
                         : "/" + std::string(rest.substr(authorityEnd));
    ReadAuthority(rest.substr(0, authorityEnd), address);
    return address;
}

bool IsAddress(const std::string& host) {
    ErrorCode failure;
    asio::ip::make_address(host, failure);
    return !failure;
}

/// Moves the state to `to` when it is one of `from`.
bool Move(std::atomic<State>& state, std::initializer_list<State> from, State to) {
    State now = state.load();
    do {
        if (std::find(from.begin(), from.end(), now) == from.end()) return false;
    } while (!state.compare_exchange_weak(now, to));
    return true;
}

/// The end of everything but a clean close.
void MoveToAborted(std::atomic<State>& state) {
    Move(state, {State::None, State::Connecting, State::Open, State::CloseSent, State::CloseReceived}, State::Aborted);
}

/// The end of a clean close, from either side.
void MoveToClosed(std::atomic<State>& state) {
    Move(state, {State::Open, State::CloseSent, State::CloseReceived}, State::Closed);
}

void Finish(const WebSocket::Done& done, const std::string& error) {
    if (done) Guarded([&] { done(error); });
}

}  // namespace

/// The part of a client that the web layer's thread works on. Only that thread touches anything but the flags.
class WebSocket::Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(asio::io_context& context) : m_context(context), m_resolver(context), m_deadline(context) {}

    std::atomic<State> state = State::None;
    std::atomic<bool> receiving = false;
    std::atomic<bool> closing = false;
    std::atomic<bool> released = false;

    asio::io_context& context() { return m_context; }

    void Open(Address address, std::optional<std::string> trustFile, Done done);
    void Read(std::span<char> buffer, Received done);
    void Write(std::string data, bool endOfMessage, Done done);
    void Close(uint16_t status, std::string description, Done done);
    /// Closes the transport, so that whatever is under way fails.
    void Drop();

private:
    using PlainStream = websocket::stream<beast::tcp_stream>;
    using SecureStream = websocket::stream<ssl::stream<beast::tcp_stream>>;

    struct Outgoing {
        std::string data;
        bool endOfMessage;
        Done done;
    };
    struct PendingClose {
        websocket::close_reason reason;
        Done done;
    };

    template <class Work>
    void WithStream(Work&& work) {
        if (m_plain) work(*m_plain);
        if (m_secure) work(*m_secure);
    }

    void MakeStream(const std::optional<std::string>& trustFile);
    void StartDeadline();
    void Resolve();
    void ConnectTo(const tcp::resolver::results_type& endpoints);
    void ShakeHandsSecurely();
    void ShakeHands();
    void Opened();
    void FailOpening(std::string_view stage, const ErrorCode& failure);

    void WriteNext();
    void Wrote(const ErrorCode& failure);
    void StartClose(PendingClose close);

    std::string Explain(const ErrorCode& failure);

    asio::io_context& m_context;
    tcp::resolver m_resolver;
    asio::steady_timer m_deadline;
    bool m_timedOut = false;
    Address m_address;
    Done m_opened;
    // The TLS settings must outlive the stream that uses them.
    std::optional<ssl::context> m_tls;
    std::optional<PlainStream> m_plain;
    std::optional<SecureStream> m_secure;
    std::deque<Outgoing> m_outgoing;
    std::optional<PendingClose> m_pendingClose;
};

namespace {

/// The one thread on which every connection does its work. It starts when first needed.
class IoThread {
public:
    IoThread() = default;

    asio::io_context& context() {
        const std::scoped_lock lock(m_mutex);
        if (!m_thread.joinable()) {
            m_context.restart();
            m_guard.emplace(m_context.get_executor());
            m_ranOut = false;
            m_thread = std::thread(&IoThread::Serve, this);
        }
        return m_context;
    }

    void Enlist(const std::shared_ptr<WebSocket::Connection>& connection) {
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_connections, [](const auto& each) { return each.expired(); });
        m_connections.push_back(connection);
    }

    void Shutdown(std::chrono::milliseconds grace) {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable()) return;
        m_guard.reset();
        // The thread runs out of work once every connection has finished; one that has not by then is dropped.
        if (!m_end.wait_for(lock, grace, [&] { return m_ranOut; })) {
            asio::post(m_context, [this] { DropAll(); });
            if (!m_end.wait_for(lock, 1s, [&] { return m_ranOut; })) m_context.stop();
        }
        std::thread thread = std::move(m_thread);
        lock.unlock();
        thread.join();
    }

private:
    void Serve() {
        while (true) {
            const bool ended = Guarded([&] { m_context.run(); });
            if (ended) break;
        }
        const std::scoped_lock lock(m_mutex);
        m_ranOut = true;
        m_end.notify_all();
    }

    void DropAll() {
        std::vector<std::shared_ptr<WebSocket::Connection>> live;
        {
            const std::scoped_lock lock(m_mutex);
            for (const auto& each : m_connections) {
                if (auto connection = each.lock()) live.push_back(std::move(connection));
            }
        }
        for (const auto& connection : live) {
            MoveToAborted(connection->state);
            connection->Drop();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_end;
    bool m_ranOut = false;
    asio::io_context m_context{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> m_guard;
    std::thread m_thread;
    std::vector<std::weak_ptr<WebSocket::Connection>> m_connections;
};

/// Lets the connections that are closing finish when the process exits.
struct ShutdownAtExit {
    // OpenSSL tidies up after itself when the process exits. Started first, it does so after the thread has stopped,
    // and not under its feet.
    ShutdownAtExit() { OPENSSL_init_ssl(0, nullptr); }
    ~ShutdownAtExit() { WebSocket::Shutdown(); }
};

IoThread& Io() {
    // Never destroyed, since its work may still refer to it while the process exits.
    static Immortal<IoThread> io;
    static ShutdownAtExit shutdown;
    return *io;
}

}  // namespace

std::string_view NameOf(WebSocketState state) {
    switch (state) {
        case State::None: return "None";
        case State::Connecting: return "Connecting";
        case State::Open: return "Open";
        case State::CloseSent: return "CloseSent";
        case State::CloseReceived: return "CloseReceived";
        case State::Closed: return "Closed";
        case State::Aborted: return "Aborted";
    }
    return "Unknown";
}

// ---- the web layer's thread

void WebSocket::Connection::Open(Address address, std::optional<std::string> trustFile, Done done) {
    m_address = std::move(address);
    m_opened = std::move(done);
    if (state != State::Connecting) return FailOpening("connect", asio::error::operation_aborted);
    try {
        MakeStream(trustFile);
    } catch (const std::exception& error) {
        Move(state, {State::Connecting}, State::Closed);
        return Finish(std::exchange(m_opened, nullptr), error.what());
    }
    StartDeadline();
    Resolve();
}

void WebSocket::Connection::MakeStream(const std::optional<std::string>& trustFile) {
    if (!m_address.secure) {
        m_plain.emplace(m_context);
        return;
    }
    m_tls.emplace(ssl::context::tls_client);
    if (trustFile)
        m_tls->load_verify_file(*trustFile);
    else
        m_tls->set_default_verify_paths();
    m_tls->set_verify_mode(ssl::verify_peer);
    m_secure.emplace(m_context, *m_tls);
    ssl::stream<beast::tcp_stream>& tls = m_secure->next_layer();
    tls.set_verify_callback(ssl::host_name_verification(m_address.host));
    // A server that hosts several names picks its certificate by this one; an address is no name.
    if (!IsAddress(m_address.host) && !SSL_set_tlsext_host_name(tls.native_handle(), m_address.host.c_str()))
        throw Error("cannot name the host {} to its server", m_address.host);
}

void WebSocket::Connection::StartDeadline() {
    m_deadline.expires_after(OpeningTimeout);
    m_deadline.async_wait([self = shared_from_this()](const ErrorCode& failure) {
        if (failure || self->state != State::Connecting) return;
        self->m_timedOut = true;
        self->Drop();
    });
}

void WebSocket::Connection::Resolve() {
    m_resolver.async_resolve(m_address.host, m_address.port,
                             [self = shared_from_this()](const ErrorCode& failure, tcp::resolver::results_type found) {
                                 if (failure) return self->FailOpening("look-up", failure);
                                 self->ConnectTo(found);
                             });
}

void WebSocket::Connection::ConnectTo(const tcp::resolver::results_type& endpoints) {
    if (state != State::Connecting) return FailOpening("connect", asio::error::operation_aborted);
    WithStream([&](auto& stream) {
        beast::get_lowest_layer(stream).async_connect(
            endpoints, [self = shared_from_this()](const ErrorCode& failure, const tcp::endpoint&) {
                if (failure) return self->FailOpening("connect", failure);
                if (self->m_secure)
                    self->ShakeHandsSecurely();
                else
                    self->ShakeHands();
            });
    });
}

void WebSocket::Connection::ShakeHandsSecurely() {
    m_secure->next_layer().async_handshake(ssl::stream_base::client,
                                           [self = shared_from_this()](const ErrorCode& failure) {
                                               if (failure) return self->FailOpening("TLS handshake", failure);
                                               self->ShakeHands();
                                           });
}

void WebSocket::Connection::ShakeHands() {
    WithStream([&](auto& stream) {
        stream.async_handshake(m_address.authority, m_address.target,
                               [self = shared_from_this()](const ErrorCode& failure) {
                                   if (failure) return self->FailOpening("handshake", failure);
                                   self->Opened();
                               });
    });
}

void WebSocket::Connection::Opened() {
    m_deadline.cancel();
    WithStream([&](auto& stream) {
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeouts.handshake_timeout = ClosingTimeout;
        stream.set_option(timeouts);
        stream.binary(true);
        // Beast answers a close by itself, inside the receive that meets it; this marks the moment between.
        stream.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::close) Move(state, {State::Open}, State::CloseReceived);
        });
    });
    if (!Move(state, {State::Connecting}, State::Open)) return FailOpening("connect", asio::error::operation_aborted);
    Finish(std::exchange(m_opened, nullptr), "");
}

void WebSocket::Connection::FailOpening(std::string_view stage, const ErrorCode& failure) {
    m_deadline.cancel();
    Drop();
    Move(state, {State::Connecting}, State::Closed);
    const std::string why = m_timedOut ? "it took too long" : Explain(failure);
    Finish(std::exchange(m_opened, nullptr),
           fmt::format("WebSocket {} with {}:{} failed: {}", stage, m_address.host, m_address.port, why));
}

void WebSocket::Connection::Read(std::span<char> buffer, Received done) {
    const auto finish = [this, done = std::move(done)](const std::string& error, const WebSocketReceiveResult& result) {
        receiving = false;
        if (done) Guarded([&] { done(error, result); });
    };
    if (!m_plain && !m_secure) return finish("the WebSocket is not connected", {});
    WithStream([&](auto& stream) {
        stream.async_read_some(asio::buffer(buffer.data(), buffer.size()), [self = shared_from_this(), &stream, finish](
                                                                               const ErrorCode& failure, size_t count) {
            WebSocketReceiveResult result{count, WebSocketMessageType::Binary, false};
            // A receive that a clean close cut short ends with that close.
            if (failure == websocket::error::closed || self->state == State::Closed) {
                MoveToClosed(self->state);
                result.messageType = WebSocketMessageType::Close;
                result.endOfMessage = true;
                return finish("", result);
            }
            if (failure) {
                MoveToAborted(self->state);
                self->Drop();
                return finish(self->Explain(failure), result);
            }
            result.messageType = stream.got_text() ? WebSocketMessageType::Text : WebSocketMessageType::Binary;
            result.endOfMessage = stream.is_message_done();
            finish("", result);
        });
    });
}

void WebSocket::Connection::Write(std::string data, bool endOfMessage, Done done) {
    m_outgoing.push_back({std::move(data), endOfMessage, std::move(done)});
    if (m_outgoing.size() == 1) WriteNext();
}

void WebSocket::Connection::WriteNext() {
    if (!m_plain && !m_secure) return Wrote(asio::error::not_connected);
    const Outgoing& next = m_outgoing.front();
    WithStream([&](auto& stream) {
        stream.async_write_some(
            next.endOfMessage, asio::buffer(next.data),
            [self = shared_from_this()](const ErrorCode& failure, size_t) { self->Wrote(failure); });
    });
}

void WebSocket::Connection::Wrote(const ErrorCode& failure) {
    if (failure) {
        // The connection is broken: what waits behind this send fails with it.
        MoveToAborted(state);
        Drop();
        const std::string error = Explain(failure);
        for (Outgoing& each : std::exchange(m_outgoing, {})) Finish(each.done, error);
        if (m_pendingClose) StartClose(*std::exchange(m_pendingClose, std::nullopt));
        return;
    }
    Outgoing sent = std::move(m_outgoing.front());
    m_outgoing.pop_front();
    Finish(sent.done, "");
    if (!m_outgoing.empty())
        WriteNext();
    else if (m_pendingClose)
        StartClose(*std::exchange(m_pendingClose, std::nullopt));
}

void WebSocket::Connection::Close(uint16_t status, std::string description, Done done) {
    PendingClose close{websocket::close_reason(static_cast<websocket::close_code>(status), description),
                       std::move(done)};
    // The sends queued before the close go first.
    if (m_outgoing.empty())
        StartClose(std::move(close));
    else
        m_pendingClose = std::move(close);
}

void WebSocket::Connection::StartClose(PendingClose close) {
    const auto finish = [self = shared_from_this(), done = std::move(close.done)](const ErrorCode& failure) {
        self->closing = false;
        if (failure) {
            MoveToAborted(self->state);
            self->Drop();
        } else {
            MoveToClosed(self->state);
        }
        Finish(done, failure ? self->Explain(failure) : "");
    };
    if (!m_plain && !m_secure) return finish(asio::error::not_connected);
    WithStream([&](auto& stream) { stream.async_close(close.reason, finish); });
}

void WebSocket::Connection::Drop() {
    m_resolver.cancel();
    WithStream([](auto& stream) { beast::get_lowest_layer(stream).close(); });
}

std::string WebSocket::Connection::Explain(const ErrorCode& failure) {
    std::string text = failure.message();
    if (failure.category() == asio::error::get_ssl_category()) {
        // The peer's certificate was refused: say why, as the library words it.
        const long verdict = m_secure ? SSL_get_verify_result(m_secure->next_layer().native_handle()) : X509_V_OK;
        if (verdict != X509_V_OK) text += fmt::format(" ({})", X509_verify_cert_error_string(verdict));
    }
    return text;
}

// ---- the caller's thread

WebSocket::WebSocket() {
    IoThread& io = Io();
    m_connection = std::make_shared<Connection>(io.context());
    io.Enlist(m_connection);
}

WebSocket::~WebSocket() { Abort(); }

WebSocketState WebSocket::state() const { return m_connection->state; }

namespace {

void ThrowIfReleased(const WebSocket::Connection& connection) {
    if (connection.released) throw Error("the WebSocket has been released");
}

}  // namespace

void WebSocket::Connect(const std::string& url, Done done) {
    ThrowIfReleased(*m_connection);
    Address address = ParseUrl(url);
    if (!Move(m_connection->state, {State::None}, State::Connecting))
        throw Error("a WebSocket connects once; this one is {}", NameOf(state()));
    // Read here rather than on the web layer's thread, where it would race with a change to the environment.
    std::optional<std::string> trustFile;
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) trustFile = file;
    asio::post(m_connection->context(), [connection = m_connection, address = std::move(address),
                                         trustFile = std::move(trustFile), done = std::move(done)]() mutable {
        connection->Open(std::move(address), std::move(trustFile), std::move(done));
    });
}

void WebSocket::Receive(std::span<char> buffer, Received done) {
    ThrowIfReleased(*m_connection);
    const State now = state();
    if (now != State::Open && now != State::CloseSent)
        throw Error("a WebSocket receives only while it is open; this one is {}", NameOf(now));
    if (m_connection->receiving.exchange(true)) throw Error("the WebSocket is already receiving");
    asio::post(m_connection->context(), [connection = m_connection, buffer, done = std::move(done)]() mutable {
        connection->Read(buffer, std::move(done));
    });
}

void WebSocket::Send(std::string data, bool endOfMessage, Done done) {
    ThrowIfReleased(*m_connection);
    const State now = state();
    if (now != State::Open && now != State::CloseReceived)
        throw Error("a WebSocket sends only while it is open; this one is {}", NameOf(now));
    asio::post(m_connection->context(),
               [connection = m_connection, data = std::move(data), endOfMessage, done = std::move(done)]() mutable {
                   connection->Write(std::move(data), endOfMessage, std::move(done));
               });
}

void WebSocket::Close(uint16_t status, std::string description, Done done) {
    ThrowIfReleased(*m_connection);
    if (description.size() > MostDescriptionBytes)
        throw Error("a WebSocket close describes itself in at most {} bytes", MostDescriptionBytes);
    const State now = state();
    if (now != State::Open && now != State::CloseReceived && now != State::CloseSent)
        throw Error("a WebSocket closes only once it is open; this one is {}", NameOf(now));
    if (m_connection->closing.exchange(true)) throw Error("the WebSocket is already closing");
    Move(m_connection->state, {State::Open}, State::CloseSent);
    asio::post(m_connection->context(), [connection = m_connection, status, description = std::move(description),
                                         done = std::move(done)]() mutable {
        connection->Close(status, std::move(description), std::move(done));
    });
}

void WebSocket::Abort() {
    MoveToAborted(m_connection->state);
    asio::post(m_connection->context(), [connection = m_connection] { connection->Drop(); });
}

void WebSocket::Release() {
    if (m_connection->released.exchange(true)) return;
    Abort();
}

void WebSocket::Shutdown(std::chrono::milliseconds grace) { Io().Shutdown(grace); }

}  // namespace Engine

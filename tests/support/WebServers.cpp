/*
 * Gives the web tests two local peers. FileServer writes a configuration and a certificate, starts
 * nginx and waits until both of its ports answer. TestServer speaks HTTP itself: an acceptor
 * thread hands each connection to a thread of its own, which reads one request, records it, asks
 * the test's handler for a reply and sends it, cut short or stalled if the reply says so. A mutex
 * guards the lists that these threads share, and a byte in the wake pipe ends their waits when the
 * object is destroyed.
 */
#include "support/WebServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "support/Testing.h"
#include "support/processes/Processes.h"

namespace Testing {
namespace {

// Repeats because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error, where SIGPIPE would end the test process; the rest is then dropped.
void SendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 206: return "Partial Content";
        case 302: return "Found";
        case 404: return "Not Found";
        case 416: return "Range Not Satisfiable";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

FileServer::FileServer(const std::string& root) : m_folder(ScratchFolder() + "/nginx-" + std::to_string(FreePort())) {
    Engine::CreateFolder(m_folder);
    m_certificate = m_folder + "/server.crt";
    const std::string key = m_folder + "/server.key";
    if (RunToEnd({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                  "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", m_certificate}) != 0)
        throw Engine::Error("cannot make a certificate");
    m_port = FreePort();
    m_tlsPort = FreePort();
    const std::string& f = m_folder;
    // Run as root, nginx would give its workers to an unprivileged user, who cannot enter a
    // scratch folder that mkdtemp made for its owner alone. The temp paths keep working files
    // inside this folder. Of the redirects, /moved/a.txt leads to /a.txt, and /to-ftp to another
    // protocol.
    std::ofstream(f + "/nginx.conf") << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 1;\n"
                                     << "error_log " << f << "/error.log;\n"
                                     << "pid " << f << "/nginx.pid;\n"
                                     << "events { worker_connections 64; }\n"
                                     << "http {\n"
                                     << "  access_log off;\n"
                                     << "  client_body_temp_path " << f << "/body;\n"
                                     << "  proxy_temp_path " << f << "/proxy;\n"
                                     << "  fastcgi_temp_path " << f << "/fastcgi;\n"
                                     << "  uwsgi_temp_path " << f << "/uwsgi;\n"
                                     << "  scgi_temp_path " << f << "/scgi;\n"
                                     << "  server {\n"
                                     << "    listen 127.0.0.1:" << m_port << ";\n"
                                     << "    listen 127.0.0.1:" << m_tlsPort << " ssl;\n"
                                     << "    ssl_certificate " << m_certificate << ";\n"
                                     << "    ssl_certificate_key " << key << ";\n"
                                     << "    root " << root << ";\n"
                                     << "    location = /to-ftp { return 302 ftp://127.0.0.1/x; }\n"
                                     << "    location ~ ^/moved(/.*)$ { return 302 $1; }\n"
                                     << "  }\n"
                                     << "}\n";
    // With the daemon off, nginx stays the process that was spawned, so m_process is the one that
    // the destructor must stop and wait for.
    m_process = Spawn({"nginx", "-e", f + "/error.log", "-p", f, "-c", f + "/nginx.conf", "-g", "daemon off;"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Accepts(m_port) || !Accepts(m_tlsPort)) {
        if (std::chrono::steady_clock::now() > deadline) throw Engine::Error("nginx did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FileServer::~FileServer() {
    kill(m_process, SIGTERM);
    waitpid(m_process, nullptr, 0);
}

std::string FileServer::http(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string FileServer::https(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_tlsPort) + path;
}

std::string TestServer::Request::header(const std::string& name) const {
    const auto found = headers.find(Lower(name));
    return found == headers.end() ? std::string() : found->second;
}

TestServer::TestServer(Handler handler) : m_handler(std::move(handler)) {
    if (pipe(m_wake) != 0) throw Engine::Error("no pipe");
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address has port 0, so the system picks a free port and getsockname reads it back. The
    // socket is bound by then, so no other program can take the port in between.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listener, 64) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw Engine::Error("the test server cannot listen");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
}

TestServer::~TestServer() {
    // Set before the byte is written, so the acceptor sees it once poll wakes. Nothing reads the
    // byte, so the pipe stays readable and also wakes every stalled answer.
    m_stopping = true;
    [[maybe_unused]] const ssize_t written = write(m_wake[1], "x", 1);
    // With the acceptor gone, no connection or thread is added any more. The shutdown then ends a
    // recv or send that still blocks.
    m_acceptor.join();
    {
        const std::lock_guard lock(m_mutex);
        for (const int connection : m_connections) shutdown(connection, SHUT_RDWR);
    }
    // Joins without the mutex, which an answer may still need to record its request. The
    // descriptors are closed only afterwards, so no running thread can use a number that has been
    // given out again.
    for (std::thread& thread : m_threads) thread.join();
    for (const int connection : m_connections) close(connection);
    close(m_listener);
    close(m_wake[0]);
    close(m_wake[1]);
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<TestServer::Request> TestServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void TestServer::Accept() {
    while (!m_stopping) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A wake leads back to the loop's condition, where m_stopping ends it.
        if (poll(waits, 2, -1) <= 0 || (waits[1].revents & POLLIN)) continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0) continue;
        const std::lock_guard lock(m_mutex);
        m_connections.push_back(connection);
        m_threads.emplace_back([this, connection] { Answer(connection); });
    }
}

void TestServer::Answer(int connection) {
    std::string received;
    char buffer[65536];
    size_t end;
    while ((end = received.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) return;
        received.append(buffer, static_cast<size_t>(count));
    }
    Request request;
    const std::string head = received.substr(0, end);
    std::string rest = received.substr(end + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    request.method = first.substr(0, first.find(' '));
    // The path lies between the first and the last space: in "GET /a HTTP/1.1" it starts at 4 and
    // has 6 - 3 - 1 = 2 characters.
    request.path = first.substr(request.method.size() + 1, first.rfind(' ') - request.method.size() - 1);
    while (lineEnd != std::string::npos) {
        const size_t next = head.find("\r\n", lineEnd + 2);
        // On the last line `next` is npos, so the count is huge and substr stops at the end of the
        // head.
        const std::string line = head.substr(lineEnd + 2, next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            request.headers[Lower(line.substr(0, colon))] = value == std::string::npos ? "" : line.substr(value);
        }
        lineEnd = next;
    }
    const size_t length =
        request.headers.contains("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    while (rest.size() < length) {
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) return;
        rest.append(buffer, static_cast<size_t>(count));
    }
    request.body = rest.substr(0, length);
    int index = 0;
    {
        // Index and entry are made under one lock, so the index is the request's place in
        // requests(), from 0. The handler runs after the lock is released, so it may call
        // requests() itself.
        const std::lock_guard lock(m_mutex);
        index = static_cast<int>(m_requests.size());
        m_requests.push_back(request);
    }
    const Reply reply = m_handler(request, index);
    const auto stall = [&] {
        pollfd wait{m_wake[0], POLLIN, 0};
        poll(&wait, 1, -1);
    };
    if (reply.stall && reply.status == 0) return stall();
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    // An unset length announces the body's real size, an empty one leaves the header out, and
    // other text is sent as it stands.
    if (reply.contentLength) {
        if (!reply.contentLength->empty()) answer += "Content-Length: " + *reply.contentLength + "\r\n";
    } else {
        answer += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    for (const auto& [name, value] : reply.headers) answer.append(name).append(": ").append(value).append("\r\n");
    answer += "Connection: close\r\n\r\n";
    SendAll(connection, answer);
    // With a body of 10 bytes and a cutAfter of 4, the header still says 10 but the connection
    // ends after 4. HEAD gets the headers alone.
    if (request.method != "HEAD")
        SendAll(connection, std::string_view(reply.body).substr(0, reply.cutAfter.value_or(reply.body.size())));
    if (reply.stall) stall();
    // Only ends the traffic; the destructor closes the descriptor, which stays in m_connections.
    shutdown(connection, SHUT_RDWR);
}

TestServer::Reply TestServer::Serve(const std::string& content, const Request& request) {
    const std::string range = request.header("Range");
    if (!range.starts_with("bytes=")) return {.body = content};
    const size_t from = std::stoul(range.substr(6));
    const std::string total = std::to_string(content.size());
    if (from >= content.size()) return {.status = 416, .headers = {{"Content-Range", "bytes */" + total}}};
    return {.status = 206,
            .headers = {{"Content-Range", fmt::format("bytes {}-{}/{}", from, content.size() - 1, total)}},
            .body = content.substr(from)};
}

// The same size and seed give the same bytes. The state wraps at 32 bits, and its top byte is used
// because the low bits of such a generator soon repeat.
std::string PatternBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace Testing

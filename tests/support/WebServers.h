#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Peers for the tests of web transfers. Both listen on loopback only, on ports that were free, and stop with
// their object.
namespace Testing {

/// A file server over http and https, with a certificate of its own that nothing trusts unless told to.
class FileServer {
public:
    /// Serves the files of `root`.
    explicit FileServer(const std::string& root);
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    ~FileServer();

    std::string http(const std::string& path) const;
    std::string https(const std::string& path) const;
    /// The certificate that the https side presents, to be trusted through SSL_CERT_FILE.
    const std::string& certificate() const { return m_certificate; }

private:
    std::string m_folder;
    std::string m_certificate;
    int m_port = 0;
    int m_tlsPort = 0;
    int m_process = 0;
};

/// A server that answers each request as the test says, also in ways that a good server would not.
class TestServer {
public:
    struct Request {
        std::string method;
        std::string path;
        /// By lower-case name.
        std::map<std::string, std::string> headers;
        std::string body;

        std::string header(const std::string& name) const;
    };

    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        /// The length announced, when it is not the body's; nothing leaves the header out.
        std::optional<std::string> contentLength;
        /// The connection is dropped after this many bytes of the body.
        std::optional<size_t> cutAfter;
        /// After what was sent, nothing more comes until the server stops. With a status of 0 nothing is sent.
        bool stall = false;
    };

    /// Runs on the server's threads.
    using Handler = std::function<Reply(const Request& request, int index)>;

    explicit TestServer(Handler handler);
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    ~TestServer();

    std::string url(const std::string& path) const;
    /// Every request so far, in order of arrival.
    std::vector<Request> requests() const;

    /// The answer of a server that honours "Range", for a file with this content.
    static Reply Serve(const std::string& content, const Request& request);

private:
    void Accept();
    void Answer(int connection);

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::vector<int> m_connections;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

/// Bytes that differ from place to place, so that a piece in the wrong place shows.
std::string PatternBytes(size_t size, unsigned seed = 1);

}  // namespace Testing

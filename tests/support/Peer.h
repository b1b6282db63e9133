#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// A WebSocket server in a process of its own, on a free loopback port, for as long as the object lives.
class Peer {
public:
    enum class Mode {
        /// Answers the commands that its script describes.
        Talk,
        /// As `Talk`, over TLS, with a certificate for "localhost" from an authority of its own.
        Secure,
        /// Opens, then never writes again.
        Silent,
    };

    explicit Peer(Mode mode);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    std::string Url(std::string_view host = "127.0.0.1") const;
    /// The authority that signed the secure peer's certificate.
    std::string authorityFile() const { return m_folder + "/ca.pem"; }

    /// What the peer has seen so far, a line each.
    std::vector<std::string> Seen() const;
    /// Waits, without stepping frames, until the peer has seen this line. False after ten seconds.
    [[nodiscard]] bool WaitToSee(std::string_view line) const;

    /// A loopback port on which nothing listens.
    static int ClosedPort();

private:
    Mode m_mode;
    std::string m_folder;
    int m_pid = -1;
    int m_port = 0;
};

}  // namespace Testing

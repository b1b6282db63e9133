/*
 * Runs the WebSocket service from Lua against a peer on this machine that obeys small text
 * commands such as "say:10" and notes what it receives. A script connects, sends commands and
 * steps frames, and the callbacks append to one list of events in the order they run. The tests
 * then compare that list with the expected order, and the C++ side checks the peer's notes and the
 * log. Connecting, receiving and closing go on between frames, so results are awaited, and a few
 * extra steps show that nothing more follows. The service's callbacks and settings are static and
 * are set anew by the fixture or the test.
 */
#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/web/WebSocket.h"
#include "engine/world/Frame.h"
#include "support/LuaTest.h"
#include "support/Peer.h"

using Engine::LogType;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Peer;

namespace {

// Scripts record what the service tells them in `events`, in order: {bytes = ..., frame = ...}, {state = ...} and
// {connected = true}. `await(f)` steps frames until f() is true, and fails after a while.
constexpr std::string_view Helpers = R"(
    WS = XFramework.Service.WebSocketService
    events = {}
    local function note(event) event.frame = Engine.Time.frameCount; events[#events + 1] = event end
    WS.onReceive = function(bytes) note {bytes = bytes} end
    WS.onConnected = function() note {connected = true} end
    WS.onConnectStateChanged = function(state) note {state = state} end

    function of(kind)
        local found = {}
        for _, event in ipairs(events) do
            if event[kind] ~= nil then found[#found + 1] = event[kind] end
        end
        return found
    end
    -- What a buffer received: the peer never sends a zero byte, so the padding is what follows its last other byte.
    function content(bytes) return (bytes:gsub("%z+$", "")) end
    -- What the peer sends when it is asked to say a length.
    function pattern(length)
        local bytes = {}
        for i = 0, length - 1 do bytes[#bytes + 1] = string.char(i % 251 + 1) end
        return table.concat(bytes)
    end
    function reported(state)
        local count = 0
        for _, each in ipairs(of "state") do if each == state then count = count + 1 end end
        return count > 0 and count
    end
    function connect(url)
        WS.StartConnect(url)
        local opened = #of "connected" + 1
        assert(await(function() return #of "connected" >= opened or reported(5) end), "no answer")
        assert(#of "connected" >= opened, "did not connect")
        events = {}
    end
    function wait_for_buffers(count)
        assert(await(function() return #of "bytes" >= count end), "only " .. #of "bytes" .. " buffers")
    end
)";

// Each test starts with the recording callbacks in place and no connection. In the scripts, state
// 2 stands for an open socket, 5 for a closed one and 6 for an aborted one.
class WebSocketServiceTest : public Testing::LuaTest {
protected:
    WebSocketServiceTest() {
        Run(Helpers);
        Run("WS.Init()");
    }

    // Returns once the socket is open, with the list of events emptied, so a test sees only what
    // it causes itself and can count buffers from 1. It fails early if a closed state is reported
    // first.
    void Connect(const Peer& peer) {
        Set("url", peer.Url());
        Run("connect(url)");
    }
};

// With the default length of 1024, a message of 10 bytes comes as 10 bytes and 1014 zeros; a
// receiver has to find the end of the content itself. Whether a frame catches the short connecting
// state is a matter of timing, so that report is optional.
TEST_F(WebSocketServiceTest, MessagesTravelBothWaysAsBuffersOfMaxLengthPaddedWithZeros) {
    Peer peer(Peer::Mode::Talk);
    Set("url", peer.Url());
    Run(R"(
        WS.StartConnect(url)
        assert(await(function() return #of "connected" == 1 end))
        local states = of "state"
        if states[1] == 1 then table.remove(states, 1) end
        same(states, {2})

        WS.SendMessage("say:10")
        wait_for_buffers(1)
        local buffer = of("bytes")[1]
        same(#buffer, 1024)
        same(buffer:sub(1, 10), pattern(10))
        same(buffer:sub(11), string.rep("\0", 1014))

        -- Every byte value survives both ways, and an empty message is not delivered.
        local all = {}
        for i = 0, 255 do all[#all + 1] = string.char(i) end
        all = table.concat(all) .. "end"
        WS.SendMessage("echo:" .. all)
        WS.SendMessage("say:0,5;text:words")
        wait_for_buffers(4)
        local buffers = of "bytes"
        same({content(buffers[2]), content(buffers[3]), content(buffers[4])}, {all, pattern(5), "words"})
    )");
    // The peer counts whole messages: "echo:" with 256 byte values and "end" makes 264 bytes,
    // which shows that the zero byte did not cut the message short.
    EXPECT_THAT(peer.Seen(), ElementsAre("got 6 say:10", "got 264 echo:", "got 18 say:0,5"));
}

// 3000 bytes need at least three buffers of 1024, and may take more, since a receive can return
// before its buffer is full. For that reason the contents are joined and compared as a whole. The
// pattern has only the values 1 to 251, so cutting the zeros off removes nothing but padding.
TEST_F(WebSocketServiceTest, ALongMessageComesAsSeveralBuffersOnePerFrame) {
    Peer peer(Peer::Mode::Talk);
    Connect(peer);
    Run(R"(
        WS.SendMessage("say:3000")
        local function joined()
            local parts = {}
            for _, buffer in ipairs(of "bytes") do parts[#parts + 1] = content(buffer) end
            return table.concat(parts)
        end
        assert(await(function() return #joined() >= 3000 end))
        same(joined(), pattern(3000))
        local buffers, frames = of "bytes", of "frame"
        assert(#buffers >= 3, "only " .. #buffers .. " buffers")
        for i, buffer in ipairs(buffers) do
            same(#buffer, 1024)
            if i > 1 then assert(frames[i] > frames[i - 1], "two buffers in one frame") end
        end
    )");
    // By now the next receive has long begun, with the size that was set then.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Run(R"(
        -- The receive that is already waiting keeps its size; the one after it takes the new one.
        WS.maxLength = 4096
        events = {}
        WS.SendMessage("say:10,10")
        wait_for_buffers(2)
        local buffers = of "bytes"
        same({#buffers[1], #buffers[2]}, {1024, 4096})
        same({content(buffers[1]), content(buffers[2])}, {pattern(10), pattern(10)})
    )");
}

// The setter throws and leaves the value as it was. The last length tried is the lowest 32-bit
// number. No connection is needed, since the setting belongs to the service.
TEST_F(WebSocketServiceTest, AMaxLengthBelowOneIsRefusedAndTheOldOneKept) {
    Run(R"(
        WS.maxLength = 16
        for _, length in ipairs {0, -1, -2147483648} do
            fails("at least 1", function() WS.maxLength = length end)
        end
        same(WS.maxLength, 16)
    )");
}

// The messages are handed over in one go without a frame between them, and their lengths jump
// between almost nothing and 300000 bytes, so a short one would overtake a long one if sends were
// not queued.
TEST_F(WebSocketServiceTest, SendsThatOverlapArriveWholeAndInOrder) {
    Peer peer(Peer::Mode::Talk);
    Connect(peer);
    // The answer to the last message proves that the peer has read everything before it, so its
    // notes can be compared at once.
    Run(R"(
        for i = 1, 40 do WS.SendMessage("seq:" .. i .. ";" .. string.rep("x", i % 4 * 100000)) end
        WS.SendMessage("say:1")
        wait_for_buffers(1)
    )");
    std::vector<std::string> expected;
    // The length is "seq:" and ";" with the digits between them, and then the filling: message 1
    // has 1 + 5 + 100000 = 100006 bytes, and message 40 has 2 + 5 + 0 = 7.
    for (int i = 1; i <= 40; ++i)
        expected.push_back(fmt::format("got {} seq:{}", std::to_string(i).size() + 5 + i % 4 * 100000, i));
    expected.push_back("got 5 say:1");
    EXPECT_EQ(peer.Seen(), expected);
}

// Without a socket, sending and closing do nothing and report nothing. While the socket is still
// connecting, a send throws, so a caller has to wait for onConnected. After the close a send is
// dropped silently.
TEST_F(WebSocketServiceTest, NothingIsSentWithoutASocketOrOnceItHasClosedAndAnUnopenedOneRefuses) {
    Peer peer(Peer::Mode::Talk);
    Set("url", peer.Url());
    Run(R"(
        WS.CloseAsync()
        WS.SendMessage("before any socket")
        step(2)
        same(events, {})

        WS.StartConnect(url)
        fails("sends only while it is open; this one is Connecting", WS.SendMessage, "while connecting")
        assert(await(function() return #of "connected" == 1 end))
        WS.CloseAsync()
        assert(await(function() return reported(5) end))
        same(of("state")[#of "state"], 5)
        WS.SendMessage("after the close")
        WS.CloseAsync()
    )");
    EXPECT_TRUE(peer.WaitToSee("close 1000"));
    // None of the three texts reached the peer, which noted only the close with the normal code
    // 1000.
    EXPECT_THAT(peer.Seen(), ElementsAre("close 1000"));
    // The second close finds the socket released; it says so, and nothing else happens.
    EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre(HasSubstr("released")));
}

// The peer sends three messages and its close at once, while buffers are handed out one in a
// frame. The socket may thus be closed long before the last buffer is delivered, and the report of
// state 5 has to wait for it; otherwise a script would clean up with data still to come.
TEST_F(WebSocketServiceTest, BuffersThatCameBeforeTheServersCloseAreDeliveredBeforeClosedIsReported) {
    Peer peer(Peer::Mode::Talk);
    Connect(peer);
    Run(R"(
        WS.SendMessage("say:5,6,7;close:4000")
        assert(await(function() return reported(5) end))
        local contents = {}
        for _, buffer in ipairs(of "bytes") do contents[#contents + 1] = content(buffer) end
        same(contents, {pattern(5), pattern(6), pattern(7)})
        local last = events[#events]
        same(last.state, 5)
        for i = 1, 3 do assert(events[i].bytes, "a state was reported before a buffer") end
        -- The server's close was answered, so nothing more is reported.
        step(3)
        same(events[#events], last)
        WS.SendMessage("after the close")
    )");
    // The client answers the close with the code that the server gave.
    EXPECT_TRUE(peer.WaitToSee("close 4000"));
}

TEST_F(WebSocketServiceTest, AFailedConnectWarnsAndReportsClosed) {
    const struct {
        std::string url;
        std::string warning;
        std::string state;
        // How often state 5 is reported for the case. Scripts that act on a closed connection must
        // bear being told twice.
        int closedReports;
    } cases[] = {
        // The connect routine reports the failure, and so does the next frame that sees the state change.
        {fmt::format("ws://127.0.0.1:{}/", Peer::ClosedPort()), "refused", "Closed", 2},
        // A URL that the client refuses leaves the state at None, which is not a change.
        {"http://127.0.0.1/", "ws:// or wss://", "None", 1},
        {"ws://127.0.0.1:99999/", "port from 1 to 65535", "None", 1},
        {"ws://me@127.0.0.1/", "no user name", "None", 1},
        {"ws://[::1/", "unclosed IPv6", "None", 1},
        {"ws://:80/", "names a host", "None", 1},
        // The scheme is read in any letter case.
        {fmt::format("WS://127.0.0.1:{}/", Peer::ClosedPort()), "refused", "Closed", 2},
    };
    for (const auto& each : cases) {
        Set("url", each.url);
        Set("reports", each.closedReports);
        // The wait is for the exact number of reports, and the two steps after it would bring out
        // one too many. In each case the script is told 5, even where the socket itself stayed at
        // None.
        Run(R"(
            events = {}
            WS.StartConnect(url)
            assert(await(function() return reported(5) == reports end))
            step(2)
            same(of "connected", {})
            same(reported(5), reports)
            local states = of "state"
            same(states[#states], 5)
        )");
        // Taking the log empties it, so each case is held to exactly one warning of its own.
        EXPECT_THAT(Testing::TakeLog(LogType::Warning), ElementsAre(HasSubstr(each.warning))) << each.url;
        EXPECT_THAT(Testing::TakeLog(LogType::Log), Contains("链接断开" + each.state)) << each.url;
    }
}

// The certificate is good for "localhost" only. The second case lacks the authority that signed
// it, and the third has the authority but asks for another host name; both have to fail.
TEST_F(WebSocketServiceTest, ASecureConnectionNeedsATrustedCertificateForItsHost) {
    Peer peer(Peer::Mode::Secure);
    const struct {
        std::string host;
        bool trusted;
        std::string refusal;
    } cases[] = {
        {"localhost", true, ""},
        {"localhost", false, "certificate verify failed"},
        {"127.0.0.1", true, "certificate verify failed"},
    };
    for (const auto& each : cases) {
        // OpenSSL looks for trusted authorities in the file that this variable names, so it has to
        // be set or cleared before the connection is started. It belongs to the whole process and
        // is cleared again at the end for the tests that follow.
        if (each.trusted)
            setenv("SSL_CERT_FILE", peer.authorityFile().c_str(), 1);
        else
            unsetenv("SSL_CERT_FILE");
        Set("url", peer.Url(each.host));
        Set("opens", each.refusal.empty());
        // A failed handshake reports state 5 twice. Waiting for both keeps the second report from
        // falling into the events of the next case.
        Run(R"(
            events = {}
            WS.StartConnect(url)
            assert(await(function() return #of "connected" == 1 or reported(5) == 2 end))
            same(#of "connected" == 1, opens)
            if opens then
                WS.SendMessage("say:3")
                wait_for_buffers(1)
                same(content(of("bytes")[1]), pattern(3))
            end
        )");
        const std::vector<std::string> warnings = Testing::TakeLog(LogType::Warning);
        if (each.refusal.empty())
            EXPECT_THAT(warnings, testing::IsEmpty()) << each.host;
        else
            EXPECT_THAT(warnings, ElementsAre(HasSubstr(each.refusal))) << each.host;
    }
    unsetenv("SSL_CERT_FILE");
}

// The callback is replaced while the socket is open, and the new one is used from the next buffer
// on. The first buffer is lost to the error, and the second, with 5 bytes, must still arrive.
TEST_F(WebSocketServiceTest, AFailingCallbackIsLoggedAndDeliveryGoesOn) {
    Peer peer(Peer::Mode::Talk);
    Connect(peer);
    Run(R"(
        local calls = 0
        WS.onReceive = function(bytes)
            calls = calls + 1
            if calls == 1 then error("the first buffer fails") end
            events[#events + 1] = {bytes = bytes}
        end
        WS.SendMessage("say:4,5")
        assert(await(function() return calls == 2 end))
        same(content(of("bytes")[1]), pattern(5))
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("the first buffer fails")));
}

// The connect helper waits for an event that this failing callback does not record, so the script
// waits for state 2 instead. The answer to "say:2" shows that receiving began in spite of the
// error.
TEST_F(WebSocketServiceTest, AConnectCallbackThatFailsIsLoggedAndTheSocketStillReceives) {
    Peer peer(Peer::Mode::Talk);
    Set("url", peer.Url());
    Run(R"(
        WS.onConnected = function() error("the welcome fails") end
        WS.StartConnect(url)
        assert(await(function() return reported(2) end))
        WS.SendMessage("say:2")
        wait_for_buffers(1)
        same(content(of("bytes")[1]), pattern(2))
    )");
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("the welcome fails")));
}

// A second StartConnect does not close the first socket. The command goes out on one of them, the
// peer answers on both, and both answers reach the same callback.
TEST_F(WebSocketServiceTest, AnEarlierSocketThatIsOpenGoesOnDelivering) {
    Peer peer(Peer::Mode::Talk);
    Connect(peer);
    Connect(peer);
    Run(R"(
        WS.SendMessage("all:3")
        wait_for_buffers(2)
        same({content(of("bytes")[1]), content(of("bytes")[2])}, {pattern(3), pattern(3)})
    )");
}

// The silent peer reads the close and does not answer it. The service must give up by itself, and
// it then reports state 6 and not 5, so scripts that wait for the end of a connection have to
// accept both.
TEST_F(WebSocketServiceTest, ACloseThatThePeerNeverAnswersEndsAbortedAfterAFewSeconds) {
    Peer peer(Peer::Mode::Silent);
    Connect(peer);
    const auto start = std::chrono::steady_clock::now();
    Run(R"(
        WS.CloseAsync()
        assert(await(function() return reported(6) end))
        same(of "bytes", {})
    )");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    EXPECT_THAT(peer.Seen(), ElementsAre("close 1000"));
}

TEST_F(WebSocketServiceTest, QuittingClosesWithNormalClosureAndDoesNotWaitLongForASilentPeer) {
    for (const Peer::Mode mode : {Peer::Mode::Talk, Peer::Mode::Silent}) {
        Peer peer(mode);
        Connect(peer);
        const auto start = std::chrono::steady_clock::now();
        Engine::Frame::Quit();
        Engine::WebSocket::Shutdown();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
        EXPECT_TRUE(peer.WaitToSee("close 1000"));
        // Quitting ended the service, so it is set up again for the second mode.
        Run("WS.Init()");
    }
}

}  // namespace

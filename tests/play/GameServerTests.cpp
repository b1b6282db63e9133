#include <csignal>

#include "play/ContentTest.h"
#include "support/Peer.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;

// The sample talks to its game server over a WebSocket, and says goodbye with a normal close when it quits.
class GameServerTest : public Play::ContentTest {};

TEST_F(GameServerTest, TheSampleGreetsItsServerHearsTheAnswerAndClosesNormallyOnQuit) {
    const Testing::Peer server(Testing::Peer::Mode::Talk);
    AddSetting("sample.gameServer", server.Url());
    const Play::Outcome packed = Pack(Package());
    ASSERT_EQ(packed.status, 0) << packed.text();

    Play::Program player(PlayArguments(Package(), Data()));
    const bool answered = player.WaitForLine("Log: GameServer: the server says hello from the sample");
    player.Signal(SIGTERM);
    const Play::Outcome outcome = player.Finish(10s);
    ASSERT_TRUE(answered) << outcome.text();
    EXPECT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: GameServer: connected"));
    EXPECT_TRUE(server.WaitToSee("close 1000"));
}

}  // namespace

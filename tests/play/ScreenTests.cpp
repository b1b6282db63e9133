#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/assets/Picture.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "play/ContentTest.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;

// Where the menu's buttons stand on a 540x960 screen, from the bottom left.
constexpr int ButtonX = 270;
constexpr int PlayY = 588;
constexpr int OptionsY = 516;
constexpr int TextsY = 444;
constexpr int ListsY = 372;
constexpr int PlatformY = 300;
constexpr int TownY = 228;
constexpr int QuitY = 156;

/// A virtual X display of its own, on a number that the server finds free, for as long as this lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipe[2];
        if (pipe2(pipe, O_CLOEXEC) != 0) throw Engine::Error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The server writes the number that it took to this descriptor once it is ready for clients.
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
        std::vector<std::string> arguments{"Xvfb", "-displayfd",   "3",         "-screen",
                                           "0",    "1024x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int failed = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        if (failed) {
            m_pid = -1;
            close(pipe[0]);
            throw Engine::Error("cannot start Xvfb");
        }
        m_name = ":" + ReadNumber(pipe[0]);
        close(pipe[0]);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    /// Such as ":3", empty when the server did not come up.
    const std::string& name() const { return m_name; }

private:
    static std::string ReadNumber(int from) {
        std::string number;
        pollfd wanted{from, POLLIN, 0};
        while (poll(&wanted, 1, 10000) > 0) {
            char c = 0;
            if (read(from, &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        return number;
    }

    pid_t m_pid = -1;
    std::string m_name;
};

class ScreenTest : public Play::PackedTest {
protected:
    /// Plays in real time at the game's frame rate, so that the frames of a replay come after the loading, which
    /// takes real time too.
    static std::vector<std::string> RealTimeArguments(const std::vector<std::string>& more) {
        std::vector<std::string> arguments{Play::PlayerProgram(), "play", Package(), "--data", Data()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
};

/// A replayed tap: the finger goes down at a frame and up two frames later.
std::string Tap(int frame, int x, int y) {
    const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame) + " down" + at + std::to_string(frame + 2) + " up" + at;
}

/// The numbers of the lines that a page's Lua logged after a prefix, in order.
std::vector<int> Logged(const Play::Outcome& outcome, const std::string& prefix) {
    std::vector<int> numbers;
    for (const std::string& line : outcome.lines) {
        if (line.starts_with(prefix)) numbers.push_back(std::stoi(line.substr(prefix.size())));
    }
    return numbers;
}

bool Near(Engine::Color32 seen, Engine::Color32 wanted) {
    const auto close = [](int a, int b) { return std::abs(a - b) <= 16; };
    return close(seen.r, wanted.r) && close(seen.g, wanted.g) && close(seen.b, wanted.b);
}

/// A point of a screenshot and the colour that it must nearly have.
struct Pixel {
    const char* what;
    int x, y;
    Engine::Color32 color;
};

void ExpectPixels(const Engine::Picture& picture, std::initializer_list<Pixel> points) {
    for (const Pixel& point : points) {
        const Engine::Color32 seen = picture.At(point.x, point.y);
        EXPECT_TRUE(Near(seen, point.color))
            << point.what << " is " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    }
}

// Past the splash and the loading page, a replayed tap on the menu's first button reaches the page's Lua, and the
// last frame shows the menu.
TEST_F(ScreenTest, AReplayedTapPressesAMenuButtonAndTheScreenshotShowsTheMenu) {
    const std::string input = Scratch("tap.txt");
    const std::string y = std::to_string(PlayY);
    Engine::WriteFile(input,
                      "# the splash and the loading page take under seven seconds\n"
                      "420 down 270 " +
                          y + "\n422 up 270 " + y + "\n424 move 20 20\n");
    const std::string shot = Scratch("menu.png");
    const Play::Outcome outcome =
        Play::Run(RealTimeArguments({"--headless", "--frames", "440", "--input", input, "--screenshot", shot}));
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Main: menu Menu shown")) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Menu: play pressed")) << outcome.text();

    const Engine::Picture picture = Engine::Picture::Decode(Engine::ReadFile(shot));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    ExpectPixels(picture, {
                              {"background", 20, 100, {27, 42, 65, 255}},
                              {"the band at the top", 270, 956, {242, 179, 61, 255}},
                              {"the play button", 100, PlayY, {242, 179, 61, 255}},
                              {"the options button", 100, OptionsY, {60, 90, 134, 255}},
                              {"the lists button", 100, ListsY, {60, 90, 134, 255}},
                              {"the texts button", 100, TextsY, {60, 90, 134, 255}},
                              {"the platform button", 100, PlatformY, {60, 90, 134, 255}},
                              {"the town button", 100, TownY, {60, 90, 134, 255}},
                              {"the quit button", 100, QuitY, {46, 69, 102, 255}},
                          });
}

// Where the controls page stands on a 540x960 screen, from the bottom left.
constexpr int BackX = 90;
constexpr int BackY = 906;
constexpr int CountY = 610;
constexpr int DisabledY = 502;
constexpr int NightY = 394;
constexpr int VolumeY = 276;
constexpr int BarY = 224;

// The menu's options open the controls page with its first-visit guide. A tap off the guide's hole does nothing
// beneath it; a tap in the hole reaches the counting button and ends the guide for good, so the page opened again
// after going back has none. Then the disabled button stays silent, the slider is set to three quarters and fills
// the bar to there, and the toggle turns once.
TEST_F(ScreenTest, AReplayedTapPassesTheGuideOntoTheControlsPage) {
    const std::string input = Scratch("controls.txt");
    // The guide takes taps half a second after it shows.
    Engine::WriteFile(input, Tap(420, ButtonX, OptionsY) + Tap(460, ButtonX, NightY) + Tap(470, ButtonX, CountY) +
                                 Tap(480, BackX, BackY) + Tap(490, ButtonX, OptionsY) + Tap(500, ButtonX, DisabledY) +
                                 Tap(510, 360, VolumeY) + Tap(520, ButtonX, NightY) + "530 move 20 20\n");
    const std::string shot = Scratch("controls.png");
    const Play::Outcome outcome =
        Play::Run(RealTimeArguments({"--headless", "--frames", "540", "--input", input, "--screenshot", shot}));
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    for (const char* line : {"Log: Controls: guide shown", "Log: Controls: guide tapped off the button",
                             "Log: Controls: guide passed", "Log: Controls: count 1", "Log: Controls: back pressed"}) {
        EXPECT_THAT(outcome.lines, Contains(line).Times(1)) << outcome.text();
    }
    EXPECT_THAT(outcome.lines, Contains("Log: Controls: shown").Times(2)) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains(testing::HasSubstr("Controls: night")).Times(1)) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Controls: night on")) << outcome.text();
    EXPECT_THAT(outcome.lines, testing::Not(Contains(testing::HasSubstr("unavailable")))) << outcome.text();

    const Engine::Picture picture = Engine::Picture::Decode(Engine::ReadFile(shot));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    ExpectPixels(picture, {
                              {"the background, with the guide gone", 20, 100, {27, 42, 65, 255}},
                              {"the counting button", 110, CountY, {242, 179, 61, 255}},
                              {"the grey disabled button", 110, DisabledY, {122, 126, 132, 255}},
                              {"the toggle's atlas icon, turned to the moon", 395, NightY, {244, 241, 232, 255}},
                              {"the bar filled to three quarters", 330, BarY, {242, 179, 61, 255}},
                              {"the bar beyond its fill", 410, BarY, {46, 69, 102, 255}},
                          });
}

// Where the texts page stands on a 540x960 screen, from the bottom left.
constexpr int SmileX = 197;
constexpr int SmileY = 679;
constexpr int HeartX = 143;
constexpr int HeartY = 581;
// The second line of the filtered chat, where the listed word stood.
constexpr int WordLeft = 196;
constexpr int WordRight = 238;
constexpr int WordBottom = 622;
constexpr int WordMiddle = 627;
// The notice's second link, on the line that it wraps onto.
constexpr int WrappedLinkX = 130;
constexpr int WrappedLinkY = 414;

// The menu opens the texts page: its chat lines pass through the word filter and draw their emoji from the page's
// own picture, the number rolls up to the coins, and a click on the part of a link that wrapped onto the next line
// reaches the page's Lua with that link's value.
TEST_F(ScreenTest, TheTextsPageFiltersChatDrawsEmojiAndAnswersALinkInLua) {
    const std::string input = Scratch("texts.txt");
    Engine::WriteFile(input, Tap(420, ButtonX, TextsY) + Tap(440, WrappedLinkX, WrappedLinkY) + "444 move 20 20\n");
    const std::string shot = Scratch("texts.png");
    const Play::Outcome outcome =
        Play::Run(RealTimeArguments({"--headless", "--frames", "540", "--input", input, "--screenshot", shot}));
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    for (const char* line :
         {"Log: Menu: texts pressed", "Log: Texts: shown", "Log: Texts: link news",
          "Log: Texts: chat Ann: what a **** fine shot [star]", "Log: Texts: coins counted to 12345"}) {
        EXPECT_THAT(outcome.lines, Contains(line).Times(1)) << outcome.text();
    }
    EXPECT_THAT(outcome.lines, testing::Not(Contains("Log: Texts: link rules"))) << outcome.text();

    const Engine::Picture picture = Engine::Picture::Decode(Engine::ReadFile(shot));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    const Engine::Color32 panel{46, 69, 102, 255};
    ExpectPixels(picture, {
                              {"the smiling emoji's face", SmileX, SmileY, {255, 204, 51, 255}},
                              {"the heart emoji", HeartX, HeartY, {230, 57, 70, 255}},
                              {"a star that stands for the listed word", WordLeft + 4, 634, {244, 241, 232, 255}},
                          });
    // The stars sit above the line's middle, where the letters of the word would have reached down to the baseline.
    for (int y = WordBottom; y <= WordMiddle; ++y) {
        for (int x = WordLeft; x <= WordRight; ++x) {
            const Engine::Color32 seen = picture.At(x, y);
            ASSERT_TRUE(Near(seen, panel)) << "ink at " << x << "," << y << " where the word was";
        }
    }
}

// Where the lists page stands on a 540x960 screen, from the bottom left.
// Points beside the labels, so that only the tabs' own colours are seen there.
constexpr int TabsY = 706;
constexpr int RowsTabX = 68;
constexpr int GridTabX = 136;
constexpr int BackEdgeX = 32;
constexpr int RowRightX = 460;
constexpr int PanelEdgeX = 476;

// The menu opens the lists page on its ten thousand rows. A finger drags the list up and lets go: only the rows
// that came into view were bound, each once and in order, and the page still shows rows in the list's panel.
TEST_F(ScreenTest, AReplayedDragScrollsTheTenThousandRowsBindingOnlyThoseThatComeIntoView) {
    const std::string input = Scratch("lists.txt");
    const std::string lists = " " + std::to_string(ButtonX) + " " + std::to_string(ListsY) + "\n";
    Engine::WriteFile(input, "420 down" + lists + "422 up" + lists +
                                 "450 down 270 300\n452 move 270 350\n454 move 270 420\n456 move 270 500\n"
                                 "458 move 270 580\n460 up 270 580\n");
    const std::string shot = Scratch("lists.png");
    const Play::Outcome outcome =
        Play::Run(RealTimeArguments({"--headless", "--frames", "520", "--input", input, "--screenshot", shot}));
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Lists: shown").Times(1)) << outcome.text();

    const std::vector<int> bound = Logged(outcome, "Log: Lists: row ");
    // Eleven rows fill the view with its spares; the finger alone moves the list four rows further.
    ASSERT_GE(bound.size(), 15u) << outcome.text();
    for (size_t i = 0; i < bound.size(); ++i) EXPECT_EQ(bound[i], static_cast<int>(i)) << outcome.text();
    EXPECT_LT(bound.back(), 100) << "the list ran far past the rows that a fling shows";

    const Engine::Picture picture = Engine::Picture::Decode(Engine::ReadFile(shot));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    ExpectPixels(picture, {
                              {"the background", 20, 30, {27, 42, 65, 255}},
                              {"the chosen rows tab", RowsTabX, TabsY, {242, 179, 61, 255}},
                              {"the grid tab", GridTabX, TabsY, {60, 90, 134, 255}},
                              {"the back button", BackEdgeX, BackY, {46, 69, 102, 255}},
                              {"the list's panel beside its rows", PanelEdgeX, 400, {20, 32, 50, 255}},
                          });
    // Rows stand 70 apart with a gap of 6, so of two points 35 apart one at least lies on a row.
    const int onRows =
        Near(picture.At(RowRightX, 400), {46, 69, 102, 255}) + Near(picture.At(RowRightX, 435), {46, 69, 102, 255});
    EXPECT_GE(onRows, 1) << "no rows are drawn after the drag";
}

constexpr int PagesTabX = 235;
constexpr int PullTabX = 305;

// On the looping pager a quick flick to the left turns one page, whatever its speed would carry a list; on the pull
// list a finger that pulls past the top and lets go asks Lua for data once, and the answer rebinds the rows.
TEST_F(ScreenTest, AReplayedFlickTurnsOnePageAndAPullAsksLuaForData) {
    const std::string input = Scratch("pages.txt");
    Engine::WriteFile(input, Tap(420, ButtonX, ListsY) + Tap(450, PagesTabX, TabsY) +
                                 "470 down 400 410\n471 move 330 410\n472 move 250 410\n473 up 250 410\n" +
                                 Tap(520, PullTabX, TabsY) +
                                 "540 down 270 620\n544 move 270 540\n548 move 270 460\n552 move 270 380\n"
                                 "556 move 270 300\n560 move 270 220\n570 up 270 220\n");
    const Play::Outcome outcome = Play::Run(RealTimeArguments({"--headless", "--frames", "820", "--input", input}));
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Lists: tab pages").Times(1)) << outcome.text();
    EXPECT_EQ(Logged(outcome, "Log: Lists: page "), std::vector<int>{1}) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Lists: refresh asked").Times(1)) << outcome.text();
    EXPECT_EQ(Logged(outcome, "Log: Lists: refreshed "), std::vector<int>{1}) << outcome.text();
}

// The menu opens the town in place of itself: the camera rig takes over its camera's view of the sky and the blocks
// of the town, a townsperson strolls on its square, the cut-scene plays over it, and the buses leave the depot one at
// a time through the launch queue and stop at the first station.
TEST_F(ScreenTest, TheTownButtonShowsTheTownWhoseBusesLeaveTheDepotAndStop) {
    const std::string input = Scratch("town.txt");
    Engine::WriteFile(input, Tap(420, ButtonX, TownY) + "424 move 20 20\n");
    const std::string shot = Scratch("town.png");
    const Play::Outcome outcome =
        Play::Run(RealTimeArguments({"--headless", "--frames", "900", "--input", input, "--screenshot", shot}));
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    for (const char* line : {"Log: Menu: town pressed", "Log: Town: shown", "Log: Buses: 4 buses on a route of 7 stops",
                             "Log: Buses: Bus 1 at Market", "Log: Camera: rig ready", "Log: Character: shown",
                             "Log: DayNight: day breaks", "Log: Town: cut-scene over"}) {
        EXPECT_THAT(outcome.lines, Contains(line).Times(1)) << outcome.text();
    }

    const Engine::Picture picture = Engine::Picture::Decode(Engine::ReadFile(shot));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    ExpectPixels(picture, {
                              {"the day sky above the town", 20, 940, {201, 225, 239, 255}},
                              {"the back button over the town", BackX, BackY, {46, 69, 102, 255}},
                          });
}

// The back button closes the lists page while the pager still glides from a flick, which it ends in a late update
// of one of the next few frames. With a fixed step the frames repeat exactly; the tap comes a frame later each round.
TEST_F(ScreenTest, ALateTurnOfThePagerAfterTheListsPageClosedIsNoError) {
    const std::string input = Scratch("late.txt");
    std::string replay = Tap(300, ButtonX, ListsY) + Tap(330, PagesTabX, TabsY);
    for (int round = 0; round < 6; ++round) {
        const int start = 360 + round * 60;
        if (round > 0) replay += Tap(start - 20, ButtonX, ListsY);
        const auto at = [&](int frame) { return std::to_string(start + frame); };
        replay +=
            at(0) + " down 400 410\n" + at(1) + " move 330 410\n" + at(2) + " move 250 410\n" + at(3) + " up 250 410\n";
        replay += Tap(start + 4 + round, BackX, BackY);
    }
    Engine::WriteFile(input, replay);
    const Play::Outcome outcome = Play::Run({Play::PlayerProgram(), "play", Package(), "--data", Data(), "--headless",
                                             "--step", "0.016666667", "--frames", "720", "--input", input});
    ASSERT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Lists: back pressed").Times(6)) << outcome.text();
}

// The same page in a real window: the pointer clicks a button, then closes the game from the menu.
// Where the platform page's buttons stand on a 540x960 screen, from the bottom left.
constexpr int AskX = 147;
constexpr int DeviceY = 650;
constexpr int ChannelY = 530;
constexpr int ClipboardY = 410;
constexpr int RewardY = 290;

// The menu opens the platform page, whose rows ask the sample's own host classes through the bridges: the commands'
// answers come back from Java threads, the clipboard's at once. Without the host nothing answers, and the rows say
// so; the start says which host classes are missing, and nothing else goes wrong.
TEST_F(ScreenTest, ThePlatformPageAsksTheSamplesHostAndShowsItsAnswers) {
    // Compiled as the run command compiles them.
    const std::string host = Scratch("sample-java");
    const std::string& program = Play::PlayerProgram();
    const std::string ownClasses = program.substr(0, program.rfind('/')) + "/xframework.jar";
    std::vector<std::string> javac{"javac", "-d", host, "-cp", ownClasses};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Play::SampleFolder() + "/java"))
        if (entry.path().extension() == ".java") javac.push_back(entry.path().string());
    const Play::Outcome compiled = Play::Run(javac);
    ASSERT_EQ(compiled.status, 0) << compiled.text();
    setenv("JAVA_TOOL_OPTIONS", "-Xcheck:jni -XX:+DisplayVMOutputToStderr", 1);
    setenv("ASAN_OPTIONS", "handle_segv=0:detect_leaks=0", 1);

    const std::string input = Scratch("platform.txt");
    Engine::WriteFile(input, Tap(420, ButtonX, PlatformY) + Tap(450, AskX, DeviceY) + Tap(460, AskX, ChannelY) +
                                 Tap(470, AskX, ClipboardY) + Tap(480, AskX, RewardY) + Tap(490, AskX, ClipboardY) +
                                 "494 move 20 20\n");
    const std::vector<std::string> play{"--headless", "--frames", "530", "--input", input};
    std::vector<std::string> withHost = play;
    withHost.insert(withHost.end(), {"--java", host});
    const Play::Outcome answered = Play::Run(RealTimeArguments(withHost));
    ASSERT_EQ(answered.status, 0) << answered.text();
    for (const std::string& line : answered.lines) {
        EXPECT_FALSE(line.starts_with("WARNING") || line.starts_with("Error: ") || line.starts_with("Exception: "))
            << line;
    }
    for (const char* line : {"Log: Menu: platform pressed", "Log: Platform: shown",
                             "Log: Platform: channel 样例主机 sample host, channel 202",
                             "Log: Platform: clipboard 读回 read back: 复制 copy 1",
                             "Log: Platform: clipboard 读回 read back: 复制 copy 2",
                             "Log: Platform: reward {\"shown\":false,\"reason\":\"no ads in the sample\"}"}) {
        EXPECT_THAT(answered.lines, Contains(line).Times(1)) << answered.text();
    }
    EXPECT_THAT(answered.lines, Contains(testing::MatchesRegex("Log: Platform: device Linux .*, Java .*")))
        << answered.text();

    const Play::Outcome alone = Play::Run(RealTimeArguments(play));
    ASSERT_EQ(alone.status, 0) << alone.text();
    EXPECT_THAT(alone.errors(), IsEmpty()) << alone.text();
    for (const char* line :
         {"Log: Platform: device 等主机 · Waiting for the host", "Log: Platform: reward 等广告 · Waiting for the ad",
          "Error: Java 检查该类是否存在 :: com.RaVezedara.BridgeMgr"}) {
        EXPECT_THAT(alone.lines, Contains(line)) << alone.text();
    }
    EXPECT_THAT(alone.lines, Contains(testing::StartsWith("Log: Platform: clipboard 没有主机 · No host: ")).Times(2))
        << alone.text();
}

TEST_F(ScreenTest, AClickInARealWindowReachesTheMenu) {
    const VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not come up";
    setenv("DISPLAY", display.name().c_str(), 1);
    // The X libraries that the window loads keep a little until the process ends and are unloaded before a leak
    // check could name them; the headless test checks the player's own memory.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
    Play::Program player(RealTimeArguments({}));
    ASSERT_TRUE(player.WaitForLine("Log: Main: menu Menu shown")) << player.Finish(10s).text();
    std::this_thread::sleep_for(300ms);  // a frame lays the page out

    // xdotool counts from the window's top left.
    const auto click = [](int fromBottom) {
        return Play::Run({"xdotool", "search", "--sync", "--name", "XFramework", "mousemove", "--window", "%1",
                          std::to_string(ButtonX), std::to_string(960 - fromBottom), "mousedown", "1", "sleep", "0.1",
                          "mouseup", "1"});
    };
    const Play::Outcome played = click(PlayY);
    ASSERT_EQ(played.status, 0) << played.text();
    ASSERT_TRUE(player.WaitForLine("Log: Menu: play pressed", 10s)) << player.Finish(10s).text();
    const Play::Outcome quit = click(QuitY);
    ASSERT_EQ(quit.status, 0) << quit.text();

    const Play::Outcome outcome = player.Finish(20s);
    EXPECT_EQ(outcome.status, 0) << outcome.text();
    EXPECT_THAT(outcome.lines, Contains("Log: Menu: quit pressed")) << outcome.text();
    EXPECT_THAT(outcome.lines, testing::Not(Contains(testing::HasSubstr("Playing headless")))) << outcome.text();
    EXPECT_THAT(outcome.errors(), IsEmpty()) << outcome.text();
}

}  // namespace

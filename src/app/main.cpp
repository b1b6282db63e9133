// xframework pack SOURCE --key PRIVATE.pem --out PACKAGE [--update DIR]
// xframework play PACKAGE [--data DIR] [--size WxH] [--headless] [--step SECONDS] [--frames N] [--input FILE]
//                         [--screenshot FILE] [--java CLASSPATH]

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "app/Packer.h"
#include "app/Player.h"
#include "app/RegisterTypes.h"
#include "engine/assets/Picture.h"
#include "engine/base/Error.h"

namespace {

/// Every way of ending badly is one line on standard error.
int Fail(std::string_view message, int status) {
    std::fprintf(stderr, "xframework: %.*s\n", static_cast<int>(message.size()), message.data());
    return status;
}

constexpr int WrongArguments = 2;

/// Takes finite numbers greater than `bound`, which the message shows as `shown`.
CLI::Validator Above(std::string shown, double bound) {
    return CLI::Validator(
        [shown, bound](const std::string& text) {
            double number = 0;
            if (!CLI::detail::lexical_cast(text, number) || !std::isfinite(number) || !(number > bound))
                return text + " is not a number above " + shown;
            return std::string();
        },
        "NUMBER > " + shown);
}

/// Reads "WxH" into the two sides, which make a screen only if they make a picture, so that it can be read back.
bool ReadSize(const std::string& text, int& width, int& height) {
    const size_t by = text.find('x');
    if (by == std::string::npos) return false;
    int64_t sides[2] = {};
    const std::string parts[2] = {text.substr(0, by), text.substr(by + 1)};
    for (int i = 0; i < 2; ++i) {
        // Six digits are more than any side may have, and keep the number far from overflowing.
        if (parts[i].empty() || parts[i].size() > 6 || parts[i].find_first_not_of("0123456789") != std::string::npos)
            return false;
        sides[i] = std::stoll(parts[i]);
    }
    try {
        Engine::Picture::CheckSize(sides[0], sides[1]);
    } catch (const Engine::Error&) {
        return false;
    }
    width = static_cast<int>(sides[0]);
    height = static_cast<int>(sides[1]);
    return true;
}

CLI::App* AddPackCommand(CLI::App& app, XFramework::PackOptions& pack) {
    CLI::App* command = app.add_subcommand("pack", "Checks a content folder and makes a package of it.");
    command->add_option("SOURCE", pack.source, "the content folder")->required();
    command->add_option("--key", pack.key, "PEM file of the 1024-bit RSA key that signs the scripts")->required();
    command->add_option("--out", pack.out, "the package to write")->required();
    command->add_option("--update", pack.update, "also write what an update server offers to this folder");
    return command;
}

CLI::App* AddPlayCommand(CLI::App& app, XFramework::PlayOptions& play) {
    CLI::App* command = app.add_subcommand("play", "Plays a package as the Android player does.");
    command->add_option("PACKAGE", play.package, "the package")->required();
    command->add_option("--data", play.data, "the persistent-data folder");
    command
        ->add_option_function<std::string>(
            "--size",
            [&play](const std::string& text) {
                if (!ReadSize(text, play.width, play.height))
                    throw CLI::ValidationError("--size", text + " is no screen size WxH");
            },
            "the screen in pixels, WxH (default 540x960)")
        ->type_name("WxH");
    command->add_flag("--headless", play.headless, "no window: pixels are drawn only when read");
    command->add_option("--step", play.step, "every frame lasts this many seconds; frames run back to back")
        ->check(Above("0", 0));
    command->add_option("--frames", play.frames, "quit after this many frames")->check(Above("-1", -1));
    command->add_option("--input", play.input, "pointer and touch events to replay, by frame");
    command->add_option("--screenshot", play.screenshot, "write the last frame to this PNG file");
    command->add_option("--java", play.java, "the host application's Java classes, as a class path");
    return command;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("The native shell of the game: packs a content folder, and plays a package.", "xframework");
    app.require_subcommand(1);
    XFramework::PackOptions pack;
    CLI::App* packCommand = AddPackCommand(app, pack);
    XFramework::PlayOptions play;
    AddPlayCommand(app, play);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return Fail(error.what(), WrongArguments);
    }

    try {
        XFramework::RegisterAllTypes();
        if (packCommand->parsed()) {
            XFramework::Packer::Run(pack);
            return 0;
        }
        return XFramework::Player::Run(play);
    } catch (const std::exception& error) {
        return Fail(error.what(), 1);
    }
}

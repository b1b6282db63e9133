#pragma once

#include <string>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "play/Program.h"
#include "support/Testing.h"

namespace Play {

/// A copy of the sample game to change, a key of its own, and the two commands of the program on them.
class ContentTest : public testing::Test {
protected:
    void SetUp() override;

    /// The content folder.
    static std::string Source();
    static std::string Key();
    /// A path in the scratch folder.
    static std::string Scratch(const std::string& name);
    /// Where the content is packed to, and the device's persistent data when it plays.
    static std::string Package() { return Scratch("game.zip"); }
    static std::string Data() { return Scratch("device"); }

    /// Puts the sample back as it was.
    static void ResetSource();
    /// Writes a file of the content folder.
    static void Write(const std::string& path, const std::string& text);
    /// Adds a packaged setting of the content folder.
    static void AddSetting(const std::string& key, const std::string& value);

    static Outcome Pack(const std::string& package, const std::vector<std::string>& more = {});
    /// Plays headless with a fixed step of 20 ms.
    static std::vector<std::string> PlayArguments(const std::string& package, const std::string& data,
                                                  const std::vector<std::string>& more = {});

    static Engine::ContentFiles ReadPackage(const std::string& package);
    /// The files below a folder, by their paths from it.
    static Engine::ContentFiles ReadFolder(const std::string& folder);
};

/// The sample, packed before each test.
class PackedTest : public ContentTest {
protected:
    void SetUp() override;
};

}  // namespace Play

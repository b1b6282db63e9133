/*
 * Prepares a scratch copy of the sample and a key, and builds the command lines that pack and play
 * it. Tests change the copy first, then pack it, and read the result back as a map from path to
 * bytes.
 */
#include "play/ContentTest.h"

#include <filesystem>

#include "engine/assets/Zip.h"
#include "engine/base/Files.h"

namespace Play {
namespace {

namespace fs = std::filesystem;

}  // namespace

void ContentTest::SetUp() {
    ResetSource();
    const Outcome made = Play::Run({"openssl", "genrsa", "-out", Key(), "1024"});
    ASSERT_EQ(made.status, 0) << made.text();
}

void PackedTest::SetUp() {
    ContentTest::SetUp();
    // A failed ASSERT leaves only the function it stands in, so without this check the pack would
    // run without its key.
    if (HasFatalFailure()) return;
    const Outcome packed = Pack(Package());
    ASSERT_EQ(packed.status, 0) << packed.text();
}

std::string ContentTest::Source() { return Scratch("source"); }
std::string ContentTest::Key() { return Scratch("key.pem"); }
std::string ContentTest::Scratch(const std::string& name) { return Testing::ScratchFolder() + "/" + name; }

void ContentTest::ResetSource() {
    // Copying alone would leave behind the files that a test has added.
    fs::remove_all(Source());
    fs::copy(SampleFolder(), Source(), fs::copy_options::recursive);
}

void ContentTest::Write(const std::string& path, const std::string& text) {
    Engine::CreateFolderOf(Source() + "/" + path);
    Engine::WriteFile(Source() + "/" + path, text);
}

Outcome ContentTest::Pack(const std::string& package, const std::vector<std::string>& more) {
    std::vector<std::string> arguments{PlayerProgram(), "pack", Source(), "--key", Key(), "--out", package};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Play::Run(arguments);
}

void ContentTest::AddSetting(const std::string& key, const std::string& value) {
    std::string settings = Engine::ReadFile(Source() + "/resources/Settings.json");
    const std::string list = "\"m_list\": [";
    // The new setting goes first and ends in a comma, so the list must already hold one. The text
    // must match to the space: if it is not found, replace throws std::out_of_range. Key and value
    // are not escaped.
    settings.replace(settings.find(list), list.size(),
                     list + "\n    {\"key\": \"" + key + "\", \"value\": \"" + value + "\"},");
    Write("resources/Settings.json", settings);
}

std::vector<std::string> ContentTest::PlayArguments(const std::string& package, const std::string& data,
                                                    const std::vector<std::string>& more) {
    std::vector<std::string> arguments{PlayerProgram(), "play",   package, "--data", data,
                                       "--headless",    "--step", "0.02"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

Engine::ContentFiles ContentTest::ReadPackage(const std::string& package) {
    return Engine::ReadZip(Engine::ReadFile(package));
}

Engine::ContentFiles ContentTest::ReadFolder(const std::string& folder) {
    Engine::ContentFiles files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Folders get no entry, so an empty one leaves no trace. Paths use forward slashes, as in
        // "Bundles_en/en".
        if (entry.is_regular_file())
            files.emplace(fs::relative(entry.path(), folder).generic_string(), Engine::ReadFile(entry.path()));
    }
    return files;
}

}  // namespace Play

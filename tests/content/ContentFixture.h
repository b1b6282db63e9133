#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "support/LuaTest.h"

namespace Testing {

/// A package with bundles, a manifest and a bundle-hash table, and a downloaded-bundle folder beside it, for tests
/// of the content layer. Besides the helpers of `LuaTest`, its scripts have:
///   waitfor(f)                  steps frames until f() is true
///   A, M                        the asset service's type and, once `Start` has run, its instance
class ContentTest : public LuaTest {
protected:
    using Dependencies = std::map<std::string, std::vector<std::string>>;

    ContentTest();

    /// A bundle of the package; its file is named by the hash of its bytes.
    void Bundle(const std::string& name, Engine::ContentFiles files, std::vector<std::string> dependencies = {});
    /// Writes and opens the package, with the versions and the table of the bundles given so far.
    void Package(const std::string& version = "1.202.3.0", const std::string& showVersion = "2.5");
    /// Starts the asset service and, when it has a table, loads the manifest.
    void Start();

    // The downloaded-bundle folder.
    static std::string DownloadedFolder();
    /// A bundle file there; gives its hash name.
    std::string Download(const std::string& name, const Engine::ContentFiles& files);
    void DownloadManifest(int main, int sub, const Dependencies& dependencies);
    void DownloadTable(const std::map<std::string, std::string>& table);
    void DownloadVersion(const std::string& text);

    static std::string HashName(const std::string& bytes);
    static std::string TableJson(const std::map<std::string, std::string>& table);

    /// The table of the package: bundle name to hash name.
    std::map<std::string, std::string> packaged;
    Dependencies dependencies;
    /// The scenes of the package, by file name.
    Engine::ContentFiles scenes;

private:
    Engine::ContentFiles m_assets;
};

}  // namespace Testing

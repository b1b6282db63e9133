/*
 * Builds bundles and packages in memory, writes them to the scratch folder and opens them through
 * the engine's own loaders. Opening runs over frames, so the tests step frames until a request is
 * done and then read either its bundle or its error. Open bundles are registered by the name given
 * to Build, whatever their file is called, and two of one name cannot be open together. That is
 * why several tests watch closely when a bundle closes and which of its objects outlive it.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Package.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace {

/// A 1x1 PNG.
std::string Pixel() { return Texture(1, 1).picture().EncodePng(); }

// Returns the full path, so that the call can be nested in Open.
std::string WriteScratch(const std::string& name, std::string_view bytes) {
    const std::string path = Testing::ScratchFolder() + "/" + name;
    WriteFile(path, bytes);
    return path;
}

/// Opens a bundle file as the bundle registry does, over frames.
Ref<AssetBundleRequest> Open(const std::string& path) {
    Ref<AssetBundleRequest> request = AssetBundle::LoadFromFileAsync(path);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void. If
    // the wait fails, the caller still gets the unfinished request.
    EXPECT_TRUE(Testing::StepUntil([&] { return request->isDone(); }));
    return request;
}

TEST(Bundles, TheSameFilesGiveTheSameBytesAndOpenAsTheirAssets) {
    const ContentFiles files{{"Notes/Help.txt", "help"},
                             {"Icon.png", Pixel()},
                             {"Main.lua", "return 1"},
                             {"Button.json", R"({"name": "Button", "children": [{"name": "Label"}]})"},
                             {"Town.json", R"({"roots": [{"name": "Street"}]})"}};
    const std::string bytes = AssetBundle::Build("ui", files);
    EXPECT_EQ(bytes, AssetBundle::Build("ui", files));

    // The request is a temporary here; the bundle stays open without it.
    const Ref<AssetBundle> bundle = Open(WriteScratch("ui.bundle", bytes))->assetBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "ui");
    EXPECT_EQ(AssetBundle::FindOpen("ui"), bundle.Get());
    // Folders and most extensions are dropped, so "Notes/Help.txt" is listed as "Help", while a
    // Lua file keeps its extension. Town.json has "roots" and counts as a scene, listed apart and
    // in lower case; Button.json describes a single object and counts as an asset.
    EXPECT_THAT(bundle->GetAllAssetNames(), UnorderedElementsAre("Button", "Help", "Icon", "Main.lua"));
    EXPECT_THAT(bundle->GetAllScenePaths(), ElementsAre("town"));

    // By name in any letter case, the same object while it lives, and by the type that is asked for.
    const Ref<TextAsset> help = bundle->LoadAsset<TextAsset>("HELP");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(), "help");
    EXPECT_EQ(bundle->LoadAsset("help"), help);
    EXPECT_EQ(bundle->LoadAsset("Help.TXT"), help);
    // A name that exists but holds another type gives an empty reference.
    EXPECT_FALSE(bundle->LoadAsset<Texture>("help"));
    EXPECT_TRUE(bundle->LoadAsset<Texture>("Icon"));
    // One picture serves both types: the sprite wraps the very texture that is loaded under the
    // same name.
    EXPECT_EQ(bundle->LoadAsset<Sprite>("Icon")->texture, bundle->LoadAsset<Texture>("Icon"));
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("main.lua")->text(), "return 1");
    const Ref<SceneObject> button = bundle->LoadAsset<SceneObject>("Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->transform().GetChild(0).sceneObject().name(), "Label");
    EXPECT_EQ(bundle->LoadAllAssets(&TypeOf<TextAsset>()).size(), 2u);

    // Unloading without the objects leaves them to their holders; with them, destroys them.
    bundle->Unload(false);
    // The reference reads as empty once its bundle is destroyed, even though this variable still
    // exists.
    EXPECT_FALSE(bundle);
    EXPECT_EQ(help->text(), "help");
    // The same bytes carry the same name "ui", which is free again because the first bundle was
    // unloaded.
    const Ref<AssetBundle> again = Open(WriteScratch("ui2.bundle", bytes))->assetBundle();
    const Ref<TextAsset> second = again->LoadAsset<TextAsset>("Help");
    // The new bundle makes its own object and does not pick up the one left over from the first,
    // which is still alive in help.
    EXPECT_NE(second, help);
    again->Unload(true);
    EXPECT_FALSE(second);
}

TEST(Bundles, ADamagedFileIsNoValidBundleAndNeverACrash) {
    const std::string good = AssetBundle::Build("b", {{"a.txt", std::string(5000, 'x')}, {"b.txt", "y"}});
    std::vector<std::string> damaged{good.substr(0, good.size() / 2), good.substr(0, good.size() - 1), "PK\3\4 no zip",
                                     ""};
    // The casts give every element the type size_t, which the braced list needs to deduce its
    // type.
    for (const size_t at : {size_t(0), size_t(30), good.size() / 2, good.size() - 30, good.size() - 1}) {
        std::string flipped = good;
        // Flips one bit. XOR with a nonzero mask changes the byte whatever its value was, so each
        // copy really differs from the good file.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        damaged.push_back(flipped);
    }
    // A plain zip archive is no bundle either.
    damaged.push_back(Package::Build({{"a.txt", "x"}}, {}, {}));
    for (size_t i = 0; i < damaged.size(); ++i) {
        const Ref<AssetBundleRequest> request = Open(WriteScratch(fmt::format("damaged{}", i), damaged[i]));
        EXPECT_FALSE(request->assetBundle()) << i;
        // All kinds of damage share one message; the index printed on failure tells which file it
        // was.
        EXPECT_EQ(request->error(), "not a valid asset bundle") << i;
    }
    // A file that is not there gets a different error, one that mentions its path.
    EXPECT_THAT(Open(Testing::ScratchFolder() + "/missing")->error(), HasSubstr("missing"));

    // Two bundles of one name cannot both be open.
    const Ref<AssetBundle> first = Open(WriteScratch("b1", good))->assetBundle();
    ASSERT_TRUE(first);
    // The files b1 and b2 differ only in their path; the name "b" inside them is what clashes.
    EXPECT_THAT(Open(WriteScratch("b2", good))->error(), HasSubstr("another asset bundle named \"b\" is open"));
}

TEST(Bundles, AnAbandonedRequestOpensNothingAndClosesWhatItHasOpened) {
    const std::string path = WriteScratch("b", AssetBundle::Build("b", {{"a.txt", "x"}}));
    const Ref<AssetBundleRequest> abandoned = AssetBundle::LoadFromFileAsync(path);
    abandoned->Abandon();
    // Another request for the same bundle is not refused because of it, even when both finish in one frame.
    const Ref<AssetBundleRequest> replacement = AssetBundle::LoadFromFileAsync(path);
    // An abandoned request still finishes, with an error in place of a bundle, so waiting on it
    // does not hang.
    ASSERT_TRUE(Testing::StepUntil([&] { return abandoned->isDone() && replacement->isDone(); }));
    EXPECT_FALSE(abandoned->assetBundle());
    EXPECT_EQ(abandoned->error(), "the request was abandoned");
    ASSERT_TRUE(replacement->assetBundle());

    const Ref<TextAsset> loaded = replacement->assetBundle()->LoadAsset<TextAsset>("a");
    // Abandoning a finished request closes its bundle and destroys what was loaded from it, as the
    // empty reference to the text shows.
    replacement->Abandon();
    EXPECT_FALSE(replacement->assetBundle());
    EXPECT_FALSE(AssetBundle::FindOpen("b"));
    EXPECT_FALSE(loaded);
}

TEST(Bundles, ReferencesReachOtherOpenBundlesAndDependenciesAreKnown) {
    const Ref<AssetBundle> shared =
        Open(WriteScratch("shared", AssetBundle::Build("shared", {{"Font.txt", "font"}})))->assetBundle();
    const Ref<AssetBundle> menu =
        Open(WriteScratch(
                 "menu", AssetBundle::Build(
                             "menu",
                             {
                                 {"Menu.json", R"({"name": "Menu", "components": [{"type": "Engine.RectTransform"}]})"},
                                 {"Broken.json", R"({"name": "Broken", "components": [{"type": "No.Such"}]})"},
                             })))
            ->assetBundle();
    // A component of an unknown type makes only its own asset fail to load; the other asset of the
    // bundle is unaffected.
    EXPECT_TRUE(menu->LoadAsset("Menu"));
    EXPECT_FALSE(menu->LoadAsset("Broken"));
    // The logged error names the file and the place within it, here the type of the first
    // component.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("Broken.json: components[0].type: there is no type No.Such")));
    ASSERT_TRUE(shared);

    const Ref<AssetBundle> manifestBundle =
        Open(WriteScratch("manifest", AssetBundleManifest::BuildBundle(
                                          "Bundles_1", {{"a", {"b", "c"}}, {"b", {"c", "d"}}, {"d", {"a"}}})))
            ->assetBundle();
    const Ref<AssetBundleManifest> manifest =
        manifestBundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::AssetName);
    ASSERT_TRUE(manifest);
    // Dependencies are followed through: a needs b and c, b adds d, and d leads back to a. The
    // cycle ends there, a is not listed as its own dependency, and c appears once although two
    // bundles need it.
    EXPECT_THAT(manifest->GetAllDependencies("a"), ElementsAre("b", "c", "d"));
    // A bundle that is only named as a dependency and one that is not known at all both give an
    // empty list.
    EXPECT_THAT(manifest->GetAllDependencies("c"), ElementsAre());
    EXPECT_THAT(manifest->GetAllDependencies("unknown"), ElementsAre());
}

TEST(Bundles, ThePackageHoldsResourcesScenesAndFilesOpenedByPath) {
    // The three lists passed to Build are kept apart: resources, scenes, and files that are
    // reached by their path within the package.
    const std::string package = WriteScratch(
        "game.apk", Package::Build({{"Version.txt", "1.202.3"},
                                    {"Lua/Basic/Main.lua", "print(1)"},
                                    {"Settings.json", R"({"type": "Engine.TextAsset"})"}},
                                   {{"First.json", R"({"roots": [{"name": "Launcher"}, {"name": "Camera"}]})"}},
                                   {{"bundles/ui", AssetBundle::Build("ui", {{"Hello.txt", "hi"}})}}));
    Package::Open(package);
    EXPECT_EQ(Application::dataPath, package);

    EXPECT_EQ(Resources::LoadText("Version"), "1.202.3");
    EXPECT_EQ(Resources::LoadText("Lua/Basic/Main.lua"), "print(1)");
    // A resource in a folder is found by its whole path, not by its bare file name.
    EXPECT_FALSE(Resources::LoadText("Main"));

    Scene* first = SceneLoader::Load("First", LoadSceneMode::Single);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->roots().size(), 2u);
    EXPECT_TRUE(SceneObject::Find("Launcher"));
    // A scene that cannot be found gives null and a logged error, not an exception.
    EXPECT_FALSE(SceneLoader::Load("Nowhere", LoadSceneMode::Additive));
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("Scene 'Nowhere' cannot be loaded")));

    // What follows "!/assets/" is the path that was given to Build, so a bundle can be opened from
    // inside the package without being unpacked first.
    const Ref<AssetBundle> ui = Open("jar:file://" + package + "!/assets/bundles/ui")->assetBundle();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->LoadAsset<TextAsset>("hello")->text(), "hi");
    // Reading a missing entry throws, unlike the loaders above, which return something empty.
    EXPECT_THROW(Package::Read("jar:file://" + package + "!/assets/bundles/none"), Error);
}

TEST(Bundles, UnusedAssetsAreReleasedAndScenesLoadOverFrames) {
    const Ref<AssetBundle> bundle =
        Open(WriteScratch("b", AssetBundle::Build("b", {{"Kept.txt", "k"},
                                                        {"Dropped.txt", "d"},
                                                        {"Yard.json", R"({"roots": [{"name": "Yard"}]})"}})))
            ->assetBundle();
    const Ref<TextAsset> kept = bundle->LoadAsset<TextAsset>("Kept");
    // A mark on the dropped one shows whether a later load made it afresh.
    bundle->LoadAsset("Dropped")->SetName("marked");
    kept->SetName("marked");
    const Ref<LoadRequest> unload = Resources::UnloadUnusedAssets();
    Testing::StepFrames(1);
    EXPECT_TRUE(unload->isDone());
    // The mark survives on the held asset because the load returns the same object. The other has
    // its file's name again, so it was released and then made anew from the bundle, which stayed
    // open.
    EXPECT_EQ(bundle->LoadAsset("Kept")->name(), "marked");
    EXPECT_EQ(bundle->LoadAsset("Dropped")->name(), "Dropped");

    // The scene comes from the open bundle and is asked for by name alone. Its objects appear only
    // with the next frame, so code that needs them must wait for the request.
    const Ref<LoadRequest> load = SceneLoader::LoadAsync("Yard", LoadSceneMode::Additive);
    EXPECT_FALSE(SceneObject::Find("Yard"));
    Testing::StepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(SceneObject::Find("Yard"));
    // Unloading is also checked one frame later, after which the scene's objects can no longer be
    // found.
    SceneLoader::UnloadAsync("Yard");
    Testing::StepFrames(1);
    EXPECT_FALSE(SceneObject::Find("Yard"));
}

}  // namespace

/*
 * Feeds JSON texts to ReadSavedFile and checks the three kinds of result, a template tree, a scene
 * with several roots and a data asset, as well as the place named by each error. The fixture
 * registers small types under names that begin with "Test.", and its Read passes a lookup for
 * assets that needs no disk: the asset's name decides whether it is found, absent or fails. Each
 * lookup is noted in asked, so a test can check what the reader requested beside what it built.
 * The last test covers ReadJson, which turns a document into plain values without any registered
 * type.
 */
#include "engine/assets/SavedObjects.h"

#include "engine/assets/TextAsset.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Instantiate.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

using namespace Engine;
using testing::HasSubstr;

namespace {

// A file holds the name and not the number: "Dark" has to come back as Shade::Dark through the
// names registered in SetUpTestSuite.
enum class Shade { Light = 1, Dark = 2 };

/// Saved inside its holder.
struct Step : Object {
    // In a file a step is a bare object such as {"length": 1.5}, with no "type" key; the type of
    // the field that holds it tells the reader what to build.
    static void Describe(TypeBuilder<Step>& type) { type.Record().Saved("length", &Step::length); }
    float length = 0;
};

// Has one field for each shape of saved data: plain numbers, an enum, a vector, references to a
// component, an object and an asset, a list of steps and a map of assets.
struct Marker : Component {
    static void Describe(TypeBuilder<Marker>& type) {
        type.Saved("count", &Marker::count)
            .Saved("big", &Marker::big)
            .Saved("shade", &Marker::shade)
            .Saved("offset", &Marker::offset)
            .Saved("partner", &Marker::partner)
            .Saved("holder", &Marker::holder)
            .Saved("notes", &Marker::notes)
            .Saved("steps", &Marker::steps)
            .Saved("texts", &Marker::texts)
            .Field("unsaved", &Marker::unsaved);
    }
    int count = 0;
    int64_t big = 0;
    Shade shade = Shade::Light;
    Vector3 offset;
    // A file names a partner by the path of its object, and the reader then has to find the Marker
    // on that object. A path to an object without one is an error.
    Ref<Marker> partner;
    Ref<SceneObject> holder;
    Ref<TextAsset> notes;
    std::vector<Ref<Step>> steps;
    std::map<std::string, Ref<TextAsset>> texts;
    // Described with Field and not with Saved, so the type knows it but a file that sets it is
    // refused.
    int unsaved = 0;
};

// Serves twice: as the top level of a data file, and as a registered type that must be refused in
// a list of components.
struct Tally : Asset {
    static void Describe(TypeBuilder<Tally>& type) { type.Saved("scores", &Tally::scores); }
    std::vector<int> scores;
};

class SavedObjects : public testing::Test {
public:
    // Runs once, before the first test of the suite. The names given here are the ones that the
    // "type" keys in the JSON texts use, and the base types let the reader tell a component from
    // an asset.
    static void SetUpTestSuite() {
        RegisterEnum<Shade>("Test.Shade", {{"Light", Shade::Light}, {"Dark", Shade::Dark}});
        Register<Step>("Test.Step");
        Register<Marker, Component>("Test.Marker");
        Register<Tally, Asset>("Test.Tally");
    }

    // Reads the text as if it lay at ui/Menu.json. That path opens the error messages and also
    // gives a data asset its name, "Menu".
    SavedFile Read(std::string_view json) {
        return ReadSavedFile(json, "ui/Menu.json", [this](const AssetAddress& address) -> Ref<NamedObject> {
            // Noted as bundle:name:type, for example "texts:help:Engine.TextAsset". A reference
            // without a bundle starts with a bare colon, and an address without a type ends with
            // one.
            asked.push_back(address.bundle + ":" + address.name + ":" + (address.type ? address.type->fullName() : ""));
            // Null means "not found", for which the reader words its own error; the exception of
            // the next line keeps its own text and only gets the file and the place put in front.
            if (address.name == "missing") return nullptr;
            if (address.name == "unreadable") throw Error("bundle \"{}\" cannot be read", address.bundle);
            // The text is the asset's own name, so that a test can tell from text() which asset
            // arrived in a field.
            const Ref<TextAsset> text = New<TextAsset>(address.name);
            text->SetName(address.name);
            return text;
        });
    }

    // Returns "no error" when the text reads well. That contains none of the expected fragments,
    // so a mistake that goes unnoticed fails its check.
    std::string ErrorOf(std::string_view json) {
        try {
            Read(json);
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    }

    // The framework makes a new fixture for each test, so the list starts empty.
    std::vector<std::string> asked;
};

// The references run both ways: Menu's marker names Label, which comes later in the text, and
// Label's marker names Menu. A reader that looked up each path as soon as it met it would not find
// Label yet.
TEST_F(SavedObjects, ATemplateGetsItsTreeFieldsAndReferencesWhichCopiesRepoint) {
    const SavedFile file = Read(R"({
        "name": "Menu", "layer": "UI",
        "components": [
            {"type": "Engine.RectTransform", "sizeDelta": {"x": 10, "y": 20}},
            {"type": "Test.Marker", "count": 3, "big": 9007199254740993, "shade": "Dark", "offset": [1, 2, 3],
             "partner": {"ref": "Menu/Panel/Label"}, "holder": {"ref": "Menu/Panel"},
             "notes": {"asset": "help", "bundle": "texts"},
             "steps": [{"length": 1.5}, {"length": 2}], "texts": {"a": {"asset": "first"}}}
        ],
        "children": [{"name": "Panel", "active": false, "children": [
            {"name": "Label", "components": [{"type": "Test.Marker", "partner": {"ref": "Menu"}}]}
        ]}]
    })");

    ASSERT_EQ(file.kind, SavedFile::Kind::Template);
    ASSERT_EQ(file.roots.size(), 1u);
    SceneObject& menu = *file.roots[0];
    EXPECT_EQ(menu.layer(), 5);
    // A vector may be written with named parts, as here, or as a list, as offset is.
    EXPECT_EQ(menu.rectTransform().sizeDelta(), Vector2(10, 20));
    const Marker& marker = *menu.GetComponent<Marker>();
    // A path starts with the name of the root itself, so "Menu/Panel" is the root's child. Panel
    // and Label are reached through this reference, which tests it on the way.
    SceneObject& panel = *marker.holder;
    SceneObject& label = panel.transform().GetChild(0).sceneObject();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(marker.count, 3);
    // This is 2^53 + 1, which a double cannot hold; a reader that went through one would give
    // 9007199254740992.
    EXPECT_EQ(marker.big, 9007199254740993);
    EXPECT_EQ(marker.shade, Shade::Dark);
    EXPECT_EQ(marker.offset, Vector3(1, 2, 3));
    EXPECT_EQ(marker.partner.Get(), label.GetComponent<Marker>());
    EXPECT_EQ(label.GetComponent<Marker>()->partner.Get(), &marker);
    EXPECT_EQ(marker.notes->text(), "help");
    ASSERT_EQ(marker.steps.size(), 2u);
    EXPECT_EQ(marker.steps[1]->length, 2);
    EXPECT_EQ(marker.texts.at("a")->name(), "first");
    // Exactly two lookups, notes before texts. The type in each comes from the field's
    // declaration, since the file does not state it.
    EXPECT_THAT(asked, testing::ElementsAre("texts:help:Engine.TextAsset", ":first:Engine.TextAsset"));

    // A copy points inside itself, and shares the assets.
    const Ref<SceneObject> copy = InstantiateDormant(menu);
    const Marker& copied = *copy->GetComponent<Marker>();
    EXPECT_EQ(copied.holder->transform().parent(), &copy->transform());
    // Goes from the copied Menu to the copied Label and back. If either reference still led into
    // the original tree, the way would end at marker instead.
    EXPECT_EQ(copied.partner->partner.Get(), &copied);
    EXPECT_EQ(copied.notes, marker.notes);
    // Steps belong to their holder, so the copy needs its own; a shared one would let a change in
    // the copy show in the template.
    EXPECT_NE(copied.steps[0], marker.steps[0]);
}

// The top-level keys decide the kind: "roots" makes a scene and "type" a data asset, while the
// template above has neither.
TEST_F(SavedObjects, ScenesAndDataAssets) {
    const SavedFile scene = Read(R"({"roots": [{"name": "A"}, {"name": "B", "components": [
        {"type": "Test.Marker", "holder": {"ref": "A"}}]}]})");
    ASSERT_EQ(scene.kind, SavedFile::Kind::Scene);
    ASSERT_EQ(scene.roots.size(), 2u);
    // The first part of a path picks the root, so a component under one root can refer to another
    // root.
    EXPECT_EQ(scene.roots[1]->GetComponent<Marker>()->holder, scene.roots[0]);

    const SavedFile data = Read(R"({"type": "Test.Tally", "scores": [3, 1, 2]})");
    ASSERT_EQ(data.kind, SavedFile::Kind::Asset);
    EXPECT_EQ(data.asset->name(), "Menu");
    EXPECT_THAT(data.asset.As<Tally>()->scores, testing::ElementsAre(3, 1, 2));
}

// Places are built from keys and indexes that count from zero, as in
// children[0].components[0].holder. Expected texts that begin with "ui/Menu.json" check the file's
// name too; the others check only the place and the message.
TEST_F(SavedObjects, MistakesNameTheFileAndThePlace) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"name": "M", "components": [{"type": "Test.Nothing"}]})",
         "ui/Menu.json: components[0].type: there is no type Test.Nothing"},
        {R"({"name": "M", "components": [{"type": "Test.Tally"}]})",
         "components[0].type: Test.Tally is no Engine.Component"},
        {R"({"name": "M", "components": [{"type": "Test.Marker", "unsaved": 1}]})",
         "components[0].unsaved: Test.Marker has no saved field \"unsaved\""},
        {R"({"name": "M", "components": [{"type": "Test.Marker", "count": "three"}]})",
         "components[0].count: Marker.count: expected integer, got string"},
        {R"({"name": "M", "children": [{"name": "C", "components": [{"type": "Test.Marker", "holder": {"ref": "M/X"}}]}]})",
         "children[0].components[0].holder: there is no object \"M/X\" in this file"},
        {R"({"name": "M", "components": [{"type": "Test.Marker", "notes": {"asset": "missing", "bundle": "b"}}]})",
         "components[0].notes: there is no asset \"missing\" in bundle \"b\""},
        {R"({"name": "M", "components": [{"type": "Test.Marker", "notes": {"asset": "unreadable", "bundle": "b"}}]})",
         "ui/Menu.json: components[0].notes: bundle \"b\" cannot be read"},
        {R"({"name": "M", "children": [{"name": "C"}], "components": [{"type": "Test.Marker", "partner": {"ref": "M/C"}}]})",
         "components[0].partner: \"M/C\" has no Test.Marker"},
        {R"({"name": "M", "colour": 1})", "ui/Menu.json: colour: this key has no meaning here"},
        {R"({"name": 3})", "name: expected a text"},
        {R"({"name": "M", "layer": "Sky"})", "layer: expected the name or the number of a layer"},
        {R"({"name": "M" )", "ui/Menu.json: not valid JSON: parse error"},
        {R"([1, 2])", "a file of saved data holds one JSON object"},
    };
    // The JSON text is printed with a failure, since all cases share this one line.
    for (const auto& [json, expected] : cases) EXPECT_THAT(ErrorOf(json), HasSubstr(expected)) << json;
}

TEST_F(SavedObjects, HostileNestingIsAnErrorAndNotACrash) {
    std::string deepValue = R"({"type": "Test.Tally", "scores": )";
    // The text also breaks off, so it is invalid at any depth; what matters is that 100000 open
    // brackets end in an Error and do not exhaust the stack.
    for (int i = 0; i < 100000; ++i) deepValue += "[";
    EXPECT_THAT(ErrorOf(deepValue), HasSubstr("not valid JSON"));
    // Here the brackets balance and the JSON is well formed, so only its depth can be the reason
    // to refuse it.
    std::string nested = R"({"type": "Test.Tally", "scores": )" + std::string(500, '[') + std::string(500, ']') + "}";
    EXPECT_THAT(ErrorOf(nested), HasSubstr("nested too deeply"));

    std::string deepObjects;
    // Each round opens an object and its list of children, which makes 401 levels with the leaf.
    // The error has to speak of objects, unlike the one for plain nested lists.
    for (int i = 0; i < 200; ++i) deepObjects += R"({"name": "x", "children": [)";
    deepObjects += R"({"name": "leaf"})";
    for (int i = 0; i < 200; ++i) deepObjects += "]}";
    EXPECT_THAT(ErrorOf(deepObjects), HasSubstr("objects are nested too deeply"));
}

TEST(Json, AnyDocumentReadsAsPlainValues) {
    const Value read = ReadJson(R"({"list": [3, 3.0, "x", true, null], "inner": {"ref": "kept as a table"}})", "f");
    // Entries are pairs whose keys are Values themselves, so the key is wrapped before it is
    // compared. An absent key gives nil.
    const auto member = [&](std::string_view key) {
        for (const auto& [name, value] : read.Entries()) {
            if (name == Value(std::string(key))) return value;
        }
        return Value();
    };
    const Value::List list = member("list").Items();
    ASSERT_EQ(list.size(), 5u);
    // The way a number is written decides its kind: 3 is an integer, 3.0 is not.
    EXPECT_EQ(list[0].kind(), Value::Kind::Integer);
    EXPECT_EQ(list[1].kind(), Value::Kind::Number);
    EXPECT_EQ(list[2], Value("x"));
    EXPECT_EQ(list[3], Value(true));
    EXPECT_TRUE(list[4].IsNil());
    // In saved objects {"ref": ...} is a reference; here it has to stay an ordinary table with one
    // entry.
    EXPECT_EQ(member("inner").Entries().at(0).second, Value("kept as a table"));

    // EXPECT_THROW alone checks only the type, so the inner catch looks at the message and throws
    // the error on.
    EXPECT_THROW(
        {
            try {
                ReadJson("{\"a\": ", "downloads/table.txt");
            } catch (const Error& error) {
                EXPECT_THAT(error.what(), HasSubstr("downloads/table.txt: not valid JSON"));
                throw;
            }
        },
        Error);
    EXPECT_THROW(ReadJson(std::string(500, '[') + std::string(500, ']'), "f"), Error);
}

}  // namespace

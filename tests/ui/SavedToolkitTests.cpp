/*
 * Reads one JSON hierarchy of guide, gradient, depth, hole, image corner and grid components and
 * checks that the saved values reach them. Nothing is instantiated, so the checks run on the root
 * of the SavedFile itself. The hierarchy names no asset, so the lookup can return an empty Ref.
 */
#include "engine/assets/SavedObjects.h"
#include "support/Testing.h"
#include "ui/GuideImage.h"
#include "ui/LoopGridLayoutGroup.h"
#include "ui/MeshModifiers.h"
#include "ui/UIDepth.h"

using namespace Engine;
using namespace XFramework;

namespace {

TEST(SavedToolkit, ContentSetsTheSavedFieldsOfGuidesEffectsGridsAndDepths) {
    const SavedFile file = ReadSavedFile(R"({
        "name": "Guide",
        "components": [
            {"type": "XFramework.UI.GuideImage", "target": {"ref": "Guide/Hole"}, "forceTarget": false,
             "through": true},
            {"type": "XFramework.UI.GradientModifier", "m_TopColor": {"r": 1, "g": 0, "b": 0, "a": 1},
             "m_BottomColor": {"r": 0, "g": 0, "b": 1, "a": 0.2}},
            {"type": "XFramework.UIDepth", "order": 4, "isUI": true, "includeSelf": false}
        ],
        "children": [{"name": "Hole", "components": [
            {"type": "XFramework.UI.HoleMaskImage"},
            {"type": "XFramework.UI.ImageModifier", "m_Offset0": {"x": -10, "y": 0}, "m_Offset2": {"x": 0, "y": 5}}
        ]}, {"name": "List", "components": [
            {"type": "LoopGridLayoutGroup", "maxCount": 10, "startIndex": 4, "constraint": "FixedColumnCount"}
        ]}]
    })",
                                         "ui/Guide.json", [](const AssetAddress&) { return Ref<NamedObject>(); });
    ASSERT_EQ(file.roots.size(), 1u);
    const SceneObject& guide = *file.roots[0];
    const SceneObject& hole = guide.transform().GetChild(0).sceneObject();

    const auto& image = *guide.GetComponent<UI::GuideImage>();
    // The saved reference is a path that begins with the root's name, and this field resolves it
    // to the RectTransform of the child.
    EXPECT_EQ(image.target.Get(), &hole.transform().rectTransform());
    EXPECT_FALSE(image.forceTarget);
    EXPECT_TRUE(image.through);
    const auto& gradient = *guide.GetComponent<UI::GradientModifier>();
    // Saved channels run from 0 to 1 and come back as bytes: the bottom colour's alpha of 0.2 is
    // 0.2 * 255 = 51.
    EXPECT_EQ(gradient.topColor(), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(gradient.bottomColor(), (Color32{0, 0, 255, 51}));
    const auto& depth = *guide.GetComponent<UIDepth>();
    EXPECT_EQ(depth.order, 4);
    EXPECT_TRUE(depth.isUI);
    EXPECT_FALSE(depth.includeSelf);
    const auto& corners = *hole.GetComponent<UI::ImageModifier>();
    EXPECT_EQ(corners.offset(0), Vector2(-10, 0));
    // Offset 1 isn't in the JSON, so it stays zero while 0 and 2 are set.
    EXPECT_EQ(corners.offset(1), Vector2(0, 0));
    EXPECT_EQ(corners.offset(2), Vector2(0, 5));
    const auto& grid = *guide.transform().GetChild(1).GetComponent<LoopGridLayoutGroup>();
    EXPECT_EQ(grid.maxCount, 10);
    EXPECT_EQ(grid.startIndex, 4);
    // The enum is saved by its name, not as a number.
    EXPECT_EQ(grid.constraint(), GridLayoutGroup::Constraint::FixedColumnCount);
}

}  // namespace

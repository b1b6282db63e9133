/*
 * Reads a UI window from JSON text and checks that the values written there arrive in its
 * components, both in the template that the reader builds and in a dormant copy instantiated from
 * it. One loop runs the same checks on the two, so a field that is read but lost in copying fails
 * on the second pass. The sprite comes through the reader's asset callback, not from a bundle.
 */
#include "UiFixture.h"
#include "engine/assets/SavedObjects.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/Instantiate.h"

using namespace Engine;

namespace {

TEST(SavedUi, ATemplateSetsTheSavedFieldsOfCanvasesImagesAndTexts) {
    const Ref<Sprite> sprite = Testing::UiTest::BorderedSprite();
    // The last argument turns an asset address into an object. This one answers with the same
    // sprite whatever the address, which lets the check below compare pointers.
    const SavedFile file =
        ReadSavedFile(R"({
        "name": "Window",
        "components": [
            {"type": "Engine.Canvas", "overrideSorting": true, "sortingOrder": 7},
            {"type": "Engine.CanvasScaler", "referenceResolution": {"x": 1080, "y": 1920}, "match": 1},
            {"type": "Engine.CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}
        ],
        "children": [
            {"name": "Frame", "components": [{"type": "Engine.Image", "sprite": {"asset": "frame", "bundle": "ui"},
                                              "imageType": "Filled", "fillMethod": "Radial", "fillAmount": 0.75,
                                              "fillOrigin": 2, "fillClockwise": false, "raycastTarget": false}]},
            {"name": "Title", "components": [{"type": "Engine.Text", "text": "<b>标题</b>", "fontSize": 32,
                                              "fontStyle": "Italic", "alignment": "MiddleCenter", "bestFit": true,
                                              "minSize": 12, "maxSize": 48, "wrap": false, "maskable": false}]}
        ]
    })",
                      "ui/Window.json", [&](const AssetAddress&) -> Ref<NamedObject> { return sprite; });
    // An ASSERT, as roots[0] is read next and must exist.
    ASSERT_EQ(file.roots.size(), 1u);
    const Ref<SceneObject> copy = InstantiateDormant(*file.roots[0]);

    for (const SceneObject* window : {file.roots[0].Get(), copy.Get()}) {
        const auto& canvas = *window->GetComponent<Canvas>();
        EXPECT_TRUE(canvas.overrideSorting());
        EXPECT_EQ(canvas.sortingOrder(), 7);
        // 540 / 1080 and 960 / 1920 are both 0.5, so the scale is 0.5 on either axis and this
        // check does not depend on match.
        EXPECT_EQ(window->GetComponent<CanvasScaler>()->ScaleFor({540, 960}), 0.5f);
        const auto& group = *window->GetComponent<CanvasGroup>();
        EXPECT_EQ(group.alpha(), 0.5f);
        EXPECT_FALSE(group.interactable());
        EXPECT_FALSE(group.blocksRaycasts);

        // Children keep the order of the JSON array: Frame is 0 and Title is 1.
        const auto& image = *window->transform().GetChild(0).sceneObject().GetComponent<Image>();
        EXPECT_EQ(image.sprite(), sprite.Get());
        EXPECT_EQ(image.type(), ImageType::Filled);
        EXPECT_EQ(image.fillMethod(), FillMethod::Radial);
        EXPECT_EQ(image.fillAmount(), 0.75f);
        EXPECT_EQ(image.fillOrigin(), 2);
        EXPECT_FALSE(image.fillClockwise());
        EXPECT_FALSE(image.raycastTarget);

        const auto& text = *window->transform().GetChild(1).sceneObject().GetComponent<Text>();
        // The tags stay part of the stored text.
        EXPECT_EQ(text.text(), "<b>标题</b>");
        EXPECT_EQ(text.fontSize(), 32);
        EXPECT_EQ(text.fontStyle(), FontStyle::Italic);
        EXPECT_EQ(text.alignment(), Alignment::MiddleCenter);
        EXPECT_TRUE(text.bestFit());
        EXPECT_EQ(text.minSize(), 12);
        EXPECT_EQ(text.maxSize(), 48);
        EXPECT_FALSE(text.wrap());
        EXPECT_FALSE(text.maskable());
    }
}

}  // namespace

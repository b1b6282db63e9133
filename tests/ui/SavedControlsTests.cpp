/*
 * Reads a one-root panel from JSON, copies it twice and checks that references and counts belong
 * to the copies. A button on the root saves a transition that points at the child "Panel/Icon",
 * and that child's image names an atlas which the asset lookup passed to ReadSavedFile hands back.
 */
#include "engine/assets/SavedObjects.h"
#include "engine/ui/Image.h"
#include "engine/world/Instantiate.h"
#include "support/Testing.h"
#include "ui/NButton.h"
#include "ui/NImage.h"
#include "ui/SpriteAtlas.h"

using namespace Engine;
using XFramework::UI::NButton;
using XFramework::UI::NImage;
using XFramework::UI::SpriteAtlas;

namespace {

TEST(SavedControls, CopiesOfATemplateRepointTheirTargetsAndEachCountOnTheAtlas) {
    const Ref<SpriteAtlas> atlas = New<SpriteAtlas>();
    atlas->add(New<Sprite>(New<Texture>(2, 2)).Get());
    const SavedFile file =
        ReadSavedFile(R"({
        "name": "Panel",
        "components": [{"type": "XFramework.UI.NButton", "disableState": true, "m_transitions": [
            {"m_transition": "Gray", "m_targetGraphic": {"ref": "Panel/Icon"}}]}],
        "children": [{"name": "Icon", "components": [{"type": "XFramework.UI.NImage",
                                                     "atlas": {"asset": "icons", "bundle": "ui"}}]}]
    })",
                      "ui/Panel.json", [&](const AssetAddress&) -> Ref<NamedObject> { return atlas; });
    ASSERT_EQ(file.roots.size(), 1u);
    EXPECT_EQ(atlas->refCount(), 0) << "a template uses nothing";

    SceneObject& copy = Instantiate(*file.roots[0]);
    Instantiate(*file.roots[0]);
    // Each copy has an image that uses the atlas, so the two Instantiate calls bring the count
    // from 0 to 2.
    EXPECT_EQ(atlas->refCount(), 2);
    NButton& button = *copy.GetComponent<NButton>();
    ASSERT_EQ(button.transitions().size(), 1u);
    EXPECT_EQ(button.transitions()[0].transition(), NButton::NTransition::Gray);
    // The target must be the image under this copy, not the template's icon.
    EXPECT_EQ(button.transitions()[0].targetGraphic(),
              copy.transform().GetChild(0).sceneObject().GetComponent<NImage>());
    EXPECT_TRUE(button.disableState);
}

}  // namespace

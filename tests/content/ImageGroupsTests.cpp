/*
 * Checks image groups: named entries with an atlas and a current sprite, which push sprite changes
 * to the items bound to them. Most tests build the groups in memory and bind items to UI images or
 * sprite renderers, then compare the shown sprite and the number of bound items. They also cover
 * the lookup tables by name and id, which can lag behind the group list until they are rebuilt.
 * The last test loads the groups from a bundle and drives them from Lua.
 */
#include "ContentFixture.h"
#include "content/ImageGroups.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/world/SceneObject.h"

#include <limits>

namespace {

using namespace XFramework::UI;
using Engine::Ref;

// The name is what matters, since atlases are searched by it; the texture is a blank 4 by 4 one.
Ref<Engine::Sprite> NamedSprite(const std::string& name) {
    auto sprite = Engine::New<Engine::Sprite>(Engine::New<Engine::Texture>(4, 4));
    sprite->SetName(name);
    return sprite;
}

Ref<Engine::Atlas> AtlasOf(std::initializer_list<const char*> names) {
    auto atlas = Engine::New<Engine::Atlas>();
    for (const char* name : names) atlas->sprites.push_back(NamedSprite(name));
    return atlas;
}

/// Three groups with ids 3, 5 and 6 over two atlases, and items on UI images and sprite renderers.
class ImageGroupsTest : public testing::Test {
protected:
    // The atlases and groups are initialised with the members, before this body runs, so it can
    // already use them. Ids 3, 5 and 6 differ from the list positions 0, 1 and 2, so mixing up the
    // two would show. The next id to give out is 7.
    ImageGroupsTest() : canvas(Engine::SceneObject::Create("Canvas")) {
        canvas.AddComponent<Engine::Canvas>();
        groups->mGroupAllocIndex = 7;
        groups->mGroupsList = {
            {3, "hat", blue, "hat_a", {}, {}}, {5, "coat", red, "coat_a", {}, {}}, {6, "shoe", blue, "", {}, {}}};
        groups->Initialize(true);
    }

    /// Started, so that it has found its image.
    ImageGroupItem& Item(int group, bool renderer = false) {
        // UI images go under the canvas, while sprite renderers stand at the root.
        Engine::SceneObject& object = Engine::SceneObject::Create("item", renderer ? nullptr : &canvas.transform());
        if (renderer)
            object.AddComponent<Engine::SpriteRenderer>();
        else
            object.AddComponent<Engine::Image>();
        // Added after the image or renderer, and given its group before the frame step, so that
        // both are in place when the item starts.
        ImageGroupItem& item = object.AddComponent<ImageGroupItem>();
        item.mGroupIndex = group;
        item.SetImageGroups(groups.Get());
        Testing::StepFrames();
        return item;
    }

    // Null means that no sprite has been pushed to the item. For an image this is the override
    // sprite, not the one it may have of its own.
    static Engine::Sprite* Shown(const ImageGroupItem& item) {
        if (auto* image = item.GetComponent<Engine::Image>()) return image->overrideSprite();
        return item.GetComponent<Engine::SpriteRenderer>()->sprite.Get();
    }
    // The group has to exist, because the lookup result is dereferenced without a check.
    size_t Bound(int id) { return groups->GetGroup(id)->images->size(); }

    Engine::SceneObject& canvas;
    Ref<Engine::Atlas> blue = AtlasOf({"hat_a", "hat_b", "shoe"});
    Ref<Engine::Atlas> red = AtlasOf({"coat_a", "coat_b"});
    Ref<ImageGroups> groups = Engine::New<ImageGroups>();
};

TEST_F(ImageGroupsTest, ASpriteChangeReachesEveryBoundImageAndRendererAndAMissingSpriteChangesNothing) {
    ImageGroupItem& image = Item(3);
    ImageGroupItem& renderer = Item(3, true);
    ImageGroupItem& other = Item(5);
    groups->SetGroupSprite("hat", "hat_b");
    EXPECT_EQ(Shown(image), blue->GetSprite("hat_b"));
    EXPECT_EQ(Shown(renderer), blue->GetSprite("hat_b"));
    // Binding alone pushes nothing here: coat names coat_a, but its sprite has not been set yet.
    EXPECT_EQ(Shown(other), nullptr);
    EXPECT_EQ(*groups->GetGroupSpriteName("hat"), "hat_b");

    // coat_a exists, but in the red atlas, and hat looks in the blue one. The failed change must
    // leave both the sprite and the stored name at hat_b.
    groups->SetGroupSprite("hat", "coat_a");
    groups->SetGroupSprite("nothing", "hat_a");
    EXPECT_EQ(Shown(image), blue->GetSprite("hat_b"));
    EXPECT_EQ(*groups->GetGroupSpriteName("hat"), "hat_b");
    EXPECT_EQ(groups->GetGroupSprite("nothing"), nullptr);
    EXPECT_FALSE(groups->GetGroupSpriteName("nothing"));
}

TEST_F(ImageGroupsTest, AnItemIsBoundWhileEnabledAndSwitchingGroupsMovesItAndShowsTheNewSprite) {
    // Set before the item exists, so coat_b can reach the item later through the switch alone, not
    // through this change.
    groups->SetGroupSprite("coat", "coat_b");
    ImageGroupItem& item = Item(3);
    EXPECT_EQ(Bound(3), 1u);
    // Registering twice keeps one entry.
    item.RegisterItem();
    EXPECT_EQ(Bound(3), 1u);

    item.SwitchGroup("coat");
    EXPECT_EQ(item.groupIndex(), 5);
    EXPECT_EQ(Bound(3), 0u);
    EXPECT_EQ(Bound(5), 1u);
    EXPECT_EQ(Shown(item), red->GetSprite("coat_b"));
    // An unknown group name leaves the item in the group it had.
    item.SwitchGroup("nothing");
    EXPECT_EQ(item.groupIndex(), 5);

    // Disabling takes the item out of its group's set and enabling puts it back, without a change
    // of its group index.
    item.SetEnabled(false);
    EXPECT_EQ(Bound(5), 0u);
    item.SetEnabled(true);
    EXPECT_EQ(Bound(5), 1u);
    Engine::Destroy(item.sceneObject());
    // The frame step lets the destruction take effect before the count is read.
    Testing::StepFrames();
    EXPECT_EQ(Bound(5), 0u);
}

// The second asset has a group with the same id and name but the red atlas, so an item still bound
// to the first would show hat_b. The item must leave the first asset's set when it moves.
TEST_F(ImageGroupsTest, AnItemMovedToAnotherAssetNoLongerFollowsTheFirst) {
    ImageGroupItem& item = Item(3);
    auto second = Engine::New<ImageGroups>();
    second->mGroupsList = {{3, "hat", red, "", {}, {}}};
    // The new asset's tables are still empty and so miss the group, which is why a rebuild that is
    // not forced is enough.
    second->Initialize(false);
    item.SetImageGroups(second.Get());
    EXPECT_EQ(Bound(3), 0u);
    EXPECT_EQ(second->GetGroup(3)->images->size(), 1u);
    groups->SetGroupSprite("hat", "hat_b");
    EXPECT_EQ(Shown(item), nullptr);
    second->SetGroupSprite("hat", "coat_a");
    EXPECT_EQ(Shown(item), red->GetSprite("coat_a"));
}

TEST_F(ImageGroupsTest, TablesAreRebuiltWhenTheyMissAGroupAndRenamingKeepsNamesUnique) {
    // The tables hold every group, so a rebuild that is not forced leaves them, even when stale.
    groups->mGroupsList[0].name = "cap";
    groups->Initialize(false);
    EXPECT_NE(groups->GetGroup("hat"), nullptr);
    EXPECT_EQ(groups->GetGroup("cap"), nullptr);

    // The new group goes into the list with id 7 and the counter moves to 8, but the tables do not
    // know it until the next Initialize.
    groups->InsertGroup("scarf", red.Get());
    EXPECT_EQ(groups->GetGroup("scarf"), nullptr);
    EXPECT_EQ(groups->mGroupsList.back().id, 7);
    EXPECT_EQ(groups->mGroupAllocIndex, 8);
    // The tables now miss id 7, so they are rebuilt as a whole, which also picks up the earlier
    // change from hat to cap.
    groups->Initialize(false);
    EXPECT_EQ(groups->GetGroup("scarf")->id, 7);
    EXPECT_EQ(groups->GetGroup("cap")->id, 3);
    EXPECT_EQ(groups->GetGroup("hat"), nullptr);
    // With the ids used up, adding is an error that adds nothing.
    groups->mGroupAllocIndex = std::numeric_limits<int>::max();
    // The counter has no room to go up from the largest int. The check must come before the list
    // grows, so the size stays at 4.
    EXPECT_THROW(groups->InsertGroup("glove", red.Get()), Engine::Error);
    EXPECT_EQ(groups->mGroupsList.size(), 4u);

    // A rename to the group's own name succeeds and must not drop its table entry. A name held by
    // another group, or an unknown old name, is refused. A real rename shows in the tables at
    // once, with no Initialize between.
    EXPECT_TRUE(groups->RenameGroup("cap", "cap"));
    EXPECT_EQ(groups->lookupByName().size(), 4u);
    EXPECT_FALSE(groups->RenameGroup("cap", "coat"));
    EXPECT_FALSE(groups->RenameGroup("nothing", "hood"));
    EXPECT_TRUE(groups->RenameGroup("cap", "hood"));
    EXPECT_EQ(groups->GetGroup("hood")->id, 3);
    EXPECT_EQ(groups->GetGroup("cap"), nullptr);
}

TEST_F(ImageGroupsTest, InsertingAnExistingGroupTakesTheSpriteNamedLikeItAndRemovingKeepsTheOthersFound) {
    ImageGroupItem& item = Item(6);
    groups->InsertGroup("shoe", blue.Get());
    EXPECT_EQ(Shown(item), blue->GetSprite("shoe"));
    // The red atlas has no sprite named shoe. Unlike SetGroupSprite, which keeps the old sprite on
    // a miss, this takes the new atlas and clears the sprite, also on the bound item.
    groups->InsertGroup("shoe", red.Get());
    EXPECT_EQ(groups->GetGroupSprite("shoe"), nullptr);
    EXPECT_EQ(groups->GetGroupSpriteAtlas("shoe"), red.Get());
    EXPECT_EQ(Shown(item), nullptr);

    // Removing the first entry moves coat and shoe from positions 1 and 2 to 0 and 1, and both
    // must still be found by name and by id.
    groups->RemoveGroup(*groups->GetGroup("hat"));
    EXPECT_EQ(groups->mGroupsList.size(), 2u);
    EXPECT_EQ(groups->GetGroup("hat"), nullptr);
    EXPECT_EQ(groups->GetGroup(3), nullptr);
    EXPECT_EQ(groups->GetGroup("coat")->id, 5);
    EXPECT_EQ(groups->GetGroup(6)->name, "shoe");
}

TEST_F(ImageGroupsTest, TheTablesFindGroupsByIdWhenTheListChangesBehindThem) {
    // As a script may do through the list: coat leaves it, and the others change places.
    groups->mGroupsList = {groups->mGroupsList[2], groups->mGroupsList[0]};
    // hat was at position 0 and is now at 1, with shoe in its old place, so a remembered position
    // would give the wrong group. The tables must also drop coat, though Initialize is not called
    // here.
    EXPECT_EQ(groups->GetGroup("hat")->id, 3);
    EXPECT_EQ(groups->GetGroup(6)->name, "shoe");
    EXPECT_EQ(groups->GetGroup("coat"), nullptr);
    EXPECT_EQ(groups->GetGroupSpriteAtlas("coat"), nullptr);
    EXPECT_FALSE(groups->RenameGroup("coat", "cape"));
    EXPECT_EQ(groups->lookupByName().size(), 2u);
    EXPECT_EQ(groups->lookupById().at(6).name, "shoe");
}

// The item is still alive when the groups are destroyed. The list entries stay, but their item
// sets and sprites are released and the tables find nothing.
TEST_F(ImageGroupsTest, DestroyLetsGoOfItemsAndSprites) {
    Item(3);
    groups->SetGroupSprite("hat", "hat_b");
    groups->Destroy();
    EXPECT_EQ(groups->GetGroup(3), nullptr);
    EXPECT_FALSE(groups->mGroupsList[0].images);
    EXPECT_FALSE(groups->mGroupsList[0].sprite);
}

class ImageGroupsLoad : public Testing::ContentTest {};

TEST_F(ImageGroupsLoad, ScriptsLoadAnAssetThroughTheManagerAndReSkinABoundImage) {
    const std::string png = Engine::Picture::Filled(2, 2, {255, 0, 0, 255}).EncodePng();
    // Groups refers to the atlas Skins, which refers to Red and Green, and both of these use the
    // same picture. The sprites therefore differ by name, which is what the script compares.
    Bundle("skins", {{"Pic.png", png},
                     {"Red.json", R"({"type": "Engine.Sprite", "texture": {"asset": "pic"}})"},
                     {"Green.json", R"({"type": "Engine.Sprite", "texture": {"asset": "pic"}})"},
                     {"Skins.json", R"({"type": "Engine.Atlas", "sprites": [{"asset": "red"}, {"asset": "green"}]})"},
                     {"Groups.json", R"({"type": "XFramework.UI.ImageGroups", "mGroupAllocIndex": 2,
                        "mGroupsList": [{"id": 1, "name": "button", "atlas": {"asset": "skins"}, "spriteName": "Red"}]})"},
                     {"Text.txt", "not groups"}});
    Package();
    Start();
    // The manager and the script load the same Groups asset, so a change made through the manager
    // reaches the item bound to the script's copy of the reference. In the last part, done is
    // still true from the first load; the callback would set it to false, so after ten frames true
    // shows that a failed load does not call back.
    Run(R"(
        local G = XFramework.UI.ImageGroupsManager
        same(G.Instance, nil)
        G.Initialize()
        local m = G.Instance
        same(m:GetGroupSprite("button"), nil)
        local done = false
        m:LoadImageGroups("skins", "Groups", function() done = true end)
        waitfor(function() return done end)
        same(m:GetGroupSpriteName("button"), "Red")
        same(m:GetGroupSpriteAtlas("button").name, "Skins")

        local o = Engine.SceneObject("item")
        local image = o:AddComponent(Engine.Image)
        local item = o:AddComponent(XFramework.UI.ImageGroupItem)
        item.GroupIndex = 1
        local groups
        M:LoadAsset("skins", "Groups", function(o) groups = o end, true)
        waitfor(function() return groups ~= nil end)
        item.ImageGroups = groups
        step()
        m:SetGroupSprite("button", "Green")
        same(image.overrideSprite.name, "Green")
        same(groups:GetGroup("button").id, 1)
        same(#groups:GetGroups(), 1)
        same(groups.mGroupsLookupTable.button.id, 1)
        same(m.mImageGroups, groups)

        -- An item that scripts unbind keeps its sprite until it is bound again.
        item:UnregisterItem()
        m:SetGroupSprite("button", "Red")
        same(image.overrideSprite.name, "Green")
        item:RegisterItem()
        same(image.overrideSprite.name, "Red")

        m:LoadImageGroups("skins", "Text", function() done = false end)
        step(10)
        same(done, true)
    )");
    EXPECT_THAT(Testing::TakeErrors(), testing::ElementsAre("*** Load Image Groups Failed ! [skins] , [Text]"));
}

}  // namespace

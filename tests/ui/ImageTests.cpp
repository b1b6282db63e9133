/*
 * Checks sprite atlases, the images that draw from them, the flip-book animation and the filled
 * bar with borders. Images count themselves in and out of an atlas, and that count decides when
 * the atlas gives up its sprites, so several tests watch it while images are destroyed or
 * switched. The animation tests step frames of a chosen length and read which sprite is shown. The
 * bar tests compare mesh rectangles and texture coordinates with worked numbers, and with a plain
 * Image where the two should agree.
 */
#include "engine/render/Display.h"
#include "engine/ui/UiFixture.h"
#include "ui/FillImage.h"
#include "ui/NImage.h"
#include "ui/SpriteAtlas.h"

using namespace Engine;
using Testing::Rects;
using XFramework::UI::NImage;
using XFramework::UI::NImageAnimation;
using XFramework::UI::SpriteAtlas;

namespace {

// Each call makes a new sprite, so two sprites of the same name can be told apart by pointer.
Ref<Sprite> Named(const std::string& name) {
    Ref<Sprite> sprite = New<Sprite>(New<Texture>(4, 4));
    sprite->SetName(name);
    return sprite;
}

/// An atlas of the sprites "a", "b" and "c".
Ref<SpriteAtlas> ThreeSprites() {
    Ref<SpriteAtlas> atlas = New<SpriteAtlas>();
    atlas->add({Named("a"), Named("b"), Named("c")});
    return atlas;
}

TEST(SpriteAtlas, FindsByTrimmedNameAndByPositionAndReplacesSameNames) {
    const Ref<SpriteAtlas> atlas = ThreeSprites();
    EXPECT_EQ(atlas->get(" b\t")->name(), "b");
    EXPECT_EQ(atlas->get(2)->name(), "c");
    EXPECT_EQ(atlas->get(3), nullptr);
    EXPECT_EQ(atlas->get(-1), nullptr);
    EXPECT_EQ(atlas->get("d"), nullptr);

    // A second "b" takes the place of the first at position 1, so the count stays at 3. Adding
    // null changes nothing.
    const Ref<Sprite> newB = Named("b");
    atlas->add(newB.Get());
    atlas->add(nullptr);
    EXPECT_EQ(atlas->count(), 3);
    EXPECT_EQ(atlas->get(1), newB.Get());
    atlas->add(Named(" b").Get());
    EXPECT_EQ(atlas->count(), 4) << "names are compared untrimmed when adding";

    // Deleting closes the gap: with "a" gone the new "b" moves from position 1 to 0. A name that
    // is not there is ignored.
    atlas->delete_("a");
    atlas->delete_("missing");
    EXPECT_EQ(atlas->count(), 3);
    EXPECT_EQ(atlas->get(0), newB.Get());

    // Writing to the list directly skips the check for equal names, which gives newB, c, " b",
    // newB. Deleting "b" takes the first match only, so the last entry moves to position 2.
    atlas->getList().emplace_back(newB);
    atlas->delete_("b");
    EXPECT_EQ(atlas->count(), 3) << "only the entry found goes";
    EXPECT_EQ(atlas->get(2), newB.Get());
}

class Images : public Testing::UiTest {};

TEST_F(Images, AnAtlasKeepsItsSpritesUntilItsLastImageIsDestroyed) {
    const Ref<SpriteAtlas> atlas = ThreeSprites();
    NImage& first = Add<NImage>("first", {0, 0, 10, 10});
    NImage& second = Add<NImage>("second", {20, 0, 10, 10});
    first.SetAtlas(atlas.Get());
    second.SetAtlas(atlas.Get());
    // Clear does nothing while an image uses the atlas. When the last image goes the sprites are
    // dropped, even though this test still holds the atlas itself.
    atlas->Clear();
    EXPECT_EQ(atlas->count(), 3) << "images still use it";

    Destroy(first);
    Testing::StepFrames();
    EXPECT_EQ(atlas->count(), 3) << "the second image still uses it";
    second.SetSprite("c");
    EXPECT_EQ(second.overrideSprite(), atlas->get(2));

    Destroy(second);
    Testing::StepFrames();
    EXPECT_EQ(atlas->count(), 0);
}

TEST_F(Images, SwitchingAtlasesGivesTheOldOneBackWithItsSprites) {
    const Ref<SpriteAtlas> one = ThreeSprites();
    const Ref<SpriteAtlas> two = ThreeSprites();
    NImageAnimation& image = Add<NImageAnimation>("image", {0, 0, 10, 10});
    image.SetAtlas(one.Get());
    image.SetAtlas(two.Get());
    // refCount counts the images that use the atlas, not the references to it: it is 0 here while
    // the test still holds one.
    EXPECT_EQ(one->refCount(), 0);
    EXPECT_EQ(one->count(), 3) << "a script may switch back to it";
    EXPECT_EQ(two->refCount(), 1);
    image.SetAtlas(one.Get());
    EXPECT_EQ(one->refCount(), 1);

    Destroy(image);
    Testing::StepFrames();
    // Only the atlas in use when the image is destroyed is emptied. The other was given back
    // earlier by a switch, which leaves its sprites alone.
    EXPECT_EQ(one->count(), 0);
    EXPECT_EQ(two->count(), 3);
}

TEST_F(Images, AnUnknownSpriteNameIsLoggedAndShowsTheImagesOwn) {
    NImage& image = Add<NImage>("image", {0, 0, 10, 10});
    // No atlas is set yet, and this call logs nothing: the one error taken at the end comes from
    // the unknown name.
    image.SetSprite("a");
    const Ref<SpriteAtlas> atlas = ThreeSprites();
    image.SetAtlas(atlas.Get());
    image.SetSprite("a");
    EXPECT_EQ(image.overrideSprite(), atlas->get(0));
    image.SetSprite("nothing");
    EXPECT_EQ(image.overrideSprite(), nullptr);
    EXPECT_EQ(Testing::TakeErrors(), std::vector<std::string>{"sprite not found. name=[nothing]"});
}

TEST_F(Images, AnAnimationLoopsOverItsAtlasAndStopsWhereItCannotGoOn) {
    const Ref<SpriteAtlas> atlas = ThreeSprites();
    NImageAnimation& image = Add<NImageAnimation>("image", {0, 0, 10, 10});
    image.SetAtlas(atlas.Get());
    image.m_Speed = 0.1f;
    // Reset shows the first sprite and leaves the animation switched off, so Play has to start it.
    image.Reset();
    EXPECT_FALSE(image.enabled());
    EXPECT_EQ(image.overrideSprite(), atlas->get(0));
    image.Play();
    std::vector<std::string> shown;
    for (int frame = 0; frame < 8; ++frame) {
        Testing::StepFrames(1, 0.06);
        shown.push_back(image.overrideSprite()->name());
    }
    // A picture lasts two frames of 0.06 s: the excess over 0.1 s is dropped.
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "b", "c", "c", "a", "a", "b"}));
    image.Pause();
    Testing::StepFrames(3, 0.06);
    EXPECT_EQ(image.overrideSprite()->name(), "b");

    // The animation was paused just after a flip. Its first frame of 0.06 s is still short of 0.1
    // s; the second passes it, and the flip that is due finds no other sprite and switches the
    // animation off.
    const Ref<SpriteAtlas> single = New<SpriteAtlas>();
    single->add(Named("only").Get());
    image.SetAtlas(single.Get());
    image.Resume();
    Testing::StepFrames(1, 0.06);
    EXPECT_TRUE(image.enabled());
    Testing::StepFrames(1, 0.06);
    EXPECT_FALSE(image.enabled()) << "one sprite has nothing to flip to";

    image.Play();
    image.m_Speed = 0;
    Testing::StepFrames();
    EXPECT_FALSE(image.enabled());

    image.SetAtlas(New<SpriteAtlas>().Get());
    image.Play();
    // Checked straight after Play with no frame between, so the refusal comes from Play itself and
    // not from a later update.
    EXPECT_FALSE(image.enabled()) << "an empty atlas does not play";
}

TEST_F(Images, AnAnimationPlaysOnAwakeOnlyWhenAsked) {
    const Ref<SpriteAtlas> atlas = ThreeSprites();
    auto make = [&](bool playOnAwake) -> NImageAnimation& {
        SceneObject& object = SceneObject::Create("animation", &canvasObject.transform());
        // The settings are made in the callback so that they are in place when the component
        // wakes; set on the returned reference, m_PlayOnAwake would come too late. The second
        // image is switched off by hand, which shows that waking does not switch it on.
        return object.AddComponent<NImageAnimation>([&](NImageAnimation& image) {
            image.SetAtlas(atlas.Get());
            image.m_PlayOnAwake = playOnAwake;
            image.m_Speed = 0.1f;
            if (!playOnAwake) image.SetEnabled(false);
        });
    };
    EXPECT_TRUE(make(true).enabled());
    EXPECT_FALSE(make(false).enabled());
    EXPECT_EQ(atlas->refCount(), 2);
}

/// A bar twice as wide as its sprite, whose left and right borders are each a fifth of it.
class FilledBar : public Testing::UiTest {
protected:
    FilledBar() {
        // The texture is red for x below 40, green from 40 to 59 and blue from 60 on, so each
        // colour marks one band between the borders.
        Picture picture = Picture::Filled(100, 20, {0, 0, 255, 255});
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 60; ++x) picture.At(x, y) = x < 40 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
        }
        sprite = New<Sprite>(New<Texture>(std::move(picture)));
        sprite->border = {40, 5, 40, 5};
        bar.SetSprite(sprite.Get());
        bar.SetType(ImageType::Filled);
        bar.SetFillAmount(0.5f);
    }

    Ref<Sprite> sprite;
    FillImage& bar = Add<FillImage>("bar", {-270, -480, 200, 20});
};

TEST_F(FilledBar, AtOneHalfShowsTheFirstBorderWholeAndTheMiddleSqueezed) {
    Testing::StepFrames();
    // Half of 200 is 100, so the first border keeps its 40 and the middle gets the other 60.
    // Rectangles run upwards within a band, and the bands from left to right.
    const std::vector<Rect> expected{{0, 0, 40, 5},  {0, 5, 40, 10},  {0, 15, 40, 5},
                                     {40, 0, 60, 5}, {40, 5, 60, 10}, {40, 15, 60, 5}};
    EXPECT_EQ(Rects(bar.mesh(), false), expected);
    const std::vector<Rect> uvs = Rects(bar.mesh(), true);
    // The borders of 5 in a height of 20 put the middle row at 0.25 to 0.75, and the border of 40
    // in a width of 100 ends at 0.4.
    EXPECT_EQ(uvs[1], Rect::Between({0, 0.25f}, {0.4f, 0.75f}));
    EXPECT_EQ(uvs[4], Rect::Between({0.4f, 0.25f}, {0.6f, 0.75f})) << "the whole middle of the texture";

    const Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(20, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(screen.At(70, 10), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(screen.At(150, 10), (Color32{0, 0, 0, 255})) << "nothing past one half";
}

TEST_F(FilledBar, CutsTheBandThatTheFillEndsIn) {
    struct Case {
        float fill;
        float end;
        size_t quads;
    };
    // The first border ends at 40 and the last begins at 160, of 200.
    for (const Case& c : {Case{0.1f, 20, 3}, Case{0.2f, 40, 6}, Case{0.9f, 180, 9}, Case{1, 200, 9}}) {
        bar.SetFillAmount(c.fill);
        Testing::StepFrames();
        const std::vector<Rect> rects = Rects(bar.mesh(), false);
        ASSERT_EQ(rects.size(), c.quads) << c.fill;
        EXPECT_FLOAT_EQ(rects.back().xMax(), c.end) << c.fill;
    }
    const std::vector<Rect> uvs = Rects(bar.mesh(), true);
    EXPECT_FLOAT_EQ(uvs.back().xMax(), 1);
    bar.SetFillAmount(0.9f);
    Testing::StepFrames();
    // A fill of 0.9 ends at 180, halfway through the last band from 160 to 200. Its texture runs
    // from 0.6 to 1, so it is cut at 0.8: this band is cut, where the middle one is squeezed.
    EXPECT_FLOAT_EQ(Rects(bar.mesh(), true).back().xMax(), 0.8f) << "half the last border's texture";
}

TEST_F(FilledBar, OtherFillsAndPlainSpritesAreDrawnAsAnyImage) {
    Image& plain = Add<Image>("plain", {-270, -400, 200, 20});
    plain.SetSprite(sprite.Get());
    plain.SetType(ImageType::Filled);
    plain.SetFillAmount(0.5f);
    auto same = [&] {
        Testing::StepFrames();
        return Rects(bar.mesh(), false) == Rects(plain.mesh(), false) &&
               Rects(bar.mesh(), true) == Rects(plain.mesh(), true);
    };
    // The two must differ first, or the matches below would say nothing about when the bar falls
    // back to the ordinary drawing.
    EXPECT_FALSE(same());
    bar.SetFillMethod(FillMethod::Radial);
    plain.SetFillMethod(FillMethod::Radial);
    EXPECT_TRUE(same());
    bar.SetFillMethod(FillMethod::Horizontal);
    plain.SetFillMethod(FillMethod::Horizontal);
    // The border is changed on the sprite that both images share, and neither is told of it, so
    // both meshes have to be marked for a rebuild.
    sprite->border = {};
    bar.MarkMeshDirty();
    plain.MarkMeshDirty();
    EXPECT_TRUE(same());
}

}  // namespace

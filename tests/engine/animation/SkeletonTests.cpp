/*
 * Tests skeletal animation from its data to the pixels on a canvas. A state moves its clocks and
 * announces events in Update, writes the pose of its tracks into a skeleton in Apply, and the
 * skeleton then works out its world positions. Figure bundles these steps for most tests, while
 * the tests of events call Update alone. Further tests cover skins, mistakes in the data, the
 * repacking of a skin into one texture and the component that draws a skeleton.
 */
#include <cmath>
#include <limits>

#include "SkeletonFixture.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkinRepacker.h"
#include "engine/base/Screen.h"
#include "engine/render/Display.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/SceneObject.h"
#include "support/Testing.h"

namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

/// A skeleton of the figure and a state to play it.
struct Figure {
    // Skeleton and state come from the same asset, since a state refuses to pose a skeleton of
    // other data. The asset is declared first among the members because both are made from it.
    Figure()
        : skeleton(New<Skeleton>(asset->GetSkeletonData())),
          state(New<AnimationState>(asset->GetAnimationStateData())) {}

    // Returning to the setup pose first means that a bone without keys in the current animations
    // cannot keep an old value. The result then depends on the state alone.
    void Play(float seconds) {
        skeleton->SetToSetupPose();
        Carry(seconds);
    }
    /// As the skeleton components play: from the pose that the last frame left.
    void Carry(float seconds) {
        // The order matters: the time moves first, the local pose is written for that time, and
        // the world positions are derived from the pose last.
        state->Update(seconds);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }
    const Bone& bone(const char* name) const { return skeleton->bones()[skeleton->data().FindBone(name)]; }
    // Gives the name of the picture for an attachment that has one, so that skins can be told
    // apart. A point has no picture and gives its own name.
    std::string Shown(const char* slot) const {
        const Attachment* attachment = skeleton->slots()[skeleton->data().FindSlot(slot)].attachment.Get();
        return !attachment ? "" : attachment->sprite ? attachment->sprite->name() : attachment->name;
    }

    Ref<SkeletonDataAsset> asset = Testing::FigureAsset();
    Ref<Skeleton> skeleton;
    Ref<AnimationState> state;
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Skeleton, PosesItsBonesFromTheSetupPoseTheKeysAndItsFacing) {
    Figure figure;
    const Bone& arm = figure.bone("arm");
    ExpectNear({arm.worldX, arm.worldY}, {10, 10});
    ExpectNear(arm.ToSkeleton({10, 0}), {20, 10});

    figure.state->SetAnimation(0, "wave", false);
    figure.Play(0.5f);
    // Half of the wave is 45 degrees, so the tip lies 10 * sqrt(0.5), about 7.07, to the right of
    // and above the arm's start at (10, 10).
    ExpectNear(arm.ToSkeleton({10, 0}), {10 + 10 * std::sqrt(0.5f), 10 + 10 * std::sqrt(0.5f)});
    figure.Play(5);  // held on the last key once it has ended
    ExpectNear(arm.ToSkeleton({10, 0}), {10, 20});

    // The facing mirrors x around the root, and bones show it only after their world positions are
    // worked out again.
    figure.skeleton->scaleX = -1;
    figure.skeleton->UpdateWorldTransform();
    ExpectNear(arm.ToSkeleton({10, 0}), {-10, 20});

    // The body and the arm draw; the hat is in no skin worn yet and the grip is a point.
    const std::vector<SkeletonQuad> quads = SkeletonQuads(*figure.skeleton);
    ASSERT_EQ(quads.size(), 2u);
    // The body reaches from (-10, 0) to (10, 20), and mirroring swaps the signs of x. Its picture
    // is 4 by 4 pixels of 16 by 8, so the far corner has the texture coordinates 0.25 and 0.5.
    ExpectNear(quads[0].corners[0], {10, 0});
    ExpectNear(quads[0].corners[2], {-10, 20});
    ExpectNear(quads[0].uv[2], {0.25f, 0.5f});
}

TEST(Skeleton, SkinsDressTheSlotsOverTheDefaultSkin) {
    Figure figure;
    Skeleton& skeleton = *figure.skeleton;
    skeleton.SetSkin("blue");
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(figure.Shown("hat"), "hat-blue");
    // The blue skin holds a hat and nothing else, so the body and the grip come from the default
    // skin.
    EXPECT_EQ(figure.Shown("body"), "body");
    EXPECT_EQ(figure.Shown("hand"), "grip");

    // A new skin changes what the slots show by name, without going back to the setup pose.
    skeleton.SetSkin("gold");
    EXPECT_EQ(figure.Shown("hat"), "hat-gold");
    // The gold skin has a body of its own, which goes before the one in the default skin.
    EXPECT_EQ(figure.Shown("body"), "head");

    skeleton.SetAttachment("hat", "");
    EXPECT_EQ(figure.Shown("hat"), "");
    EXPECT_THAT([&] { skeleton.SetAttachment("tail", "hat"); }, testing::ThrowsMessage<Error>(HasSubstr("no slot")));
    EXPECT_THAT([&] { skeleton.SetAttachment("hat", "crown"); },
                testing::ThrowsMessage<Error>(HasSubstr("no attachment \"crown\"")));
    EXPECT_THAT([&] { skeleton.SetSkin("green"); }, testing::ThrowsMessage<Error>(HasSubstr("no skin \"green\"")));
}

TEST(SkeletonData, AMistakeInTheFileNamesItsPlace) {
    // Each pair is a faulty file and a part of the message that it must cause. Most messages give
    // the path to the faulty value, with places in lists counted from 0, so the second bone is
    // .bones[1].
    const std::pair<const char*, const char*> cases[]{
        {"[1, 2", "not JSON"},
        {R"({"bones": []})", "has no bones"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "x"}]})", ".bones[1].parent: names no bone"},
        {R"({"bones": [{"name": "a"}, {"name": "b"}]})", ".bones[1]: has no parent"},
        {R"({"bones": [{"name": "a", "x": "far"}]})", ".bones[0].x: is not a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", ".slots[0].bone: names no bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"picture": "nope"}}}}})",
         ".skins.default.s.x: shows the picture \"nope\", which no atlas holds"},
        {R"({"bones": [{"name": "a"}],
             "animations": {"m": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         ".animations.m.bones.a.rotate[1].time: comes before the key ahead of it"},
        {R"({"bones": [{"name": "a"}], "animations": {"m": {"events": [{"time": 0, "name": "boom"}]}}})",
         ".animations.m.events[0].name: names no event"},
        {R"({"bones": [{"name": "a"}], "events": {"e": {"int": 1.5}}})", ".events.e.int: is not a whole number"},
    };
    const Ref<SkeletonDataAsset> mixed = Testing::FigureAsset();
    // A mix that names an unknown animation is found when the state data is asked for.
    mixed->mixes = {{.from = "wave", .to = "dance", .duration = 1}};
    EXPECT_THAT(
        [&] { mixed->GetAnimationStateData(); },
        testing::ThrowsMessage<Error>(HasSubstr("the skeleton \"Figure\": the skeleton has no animation \"dance\"")));
    for (const auto& [json, message] : cases) {
        // Each case has its own asset, whose text is replaced before its skeleton data is first
        // asked for.
        const Ref<SkeletonDataAsset> asset = Testing::FigureAsset();
        asset->skeletonJson = New<TextAsset>(json);
        EXPECT_THAT([&] { asset->GetSkeletonData(); },
                    testing::ThrowsMessage<Error>(AllOf(HasSubstr("the skeleton \"Figure\""), HasSubstr(message))))
            << json;
    }
}

TEST(AnimationState, AnnouncesEventsAndCompletionsInTheOrderThatTheyArePassed) {
    Figure figure;
    std::vector<std::string> heard;
    figure.state->event.AddListener([&](TrackEntry*, SkeletonEvent event) { heard.push_back(event.name); });
    figure.state->complete.AddListener([&](TrackEntry* entry) { heard.push_back(entry->animation().name + " done"); });

    figure.state->SetAnimation(0, "wave", true);
    // Nothing is applied here: Update alone announces. The first step passes 0.25 and the second,
    // to 0.8, passes 0.5 and 0.75, so the events come by time and not in the order of the file.
    figure.state->Update(0.3f);
    figure.state->Update(0.5f);
    EXPECT_THAT(heard, ElementsAre("quiet", "step", "loud"));
    heard.clear();
    figure.state->Update(0.5f);  // to 1.3, over the end of the first lap
    EXPECT_THAT(heard, ElementsAre("wave done", "quiet"));
    heard.clear();
    // The step passes the ends of laps at 2 and at 3 but announces one completion: first the rest
    // of the lap that was under way, then one end, then the newest lap up to 3.3.
    figure.state->Update(2);  // to 3.3: the whole laps between are left out
    EXPECT_THAT(heard, ElementsAre("step", "loud", "wave done", "quiet"));

    // Once only when it does not loop, and the time scales multiply.
    heard.clear();
    // The two scales make 2 * 0.5 = 1, so the steps lead to 0.6, 1.2 and 4.2. The last one is far
    // past the end and announces nothing more.
    figure.state->SetAnimation(0, "wave", false).timeScale = 2;
    figure.state->timeScale = 0.5f;
    figure.state->Update(0.6f);
    figure.state->Update(0.6f);
    figure.state->Update(3);
    EXPECT_THAT(heard, ElementsAre("quiet", "step", "loud", "wave done"));
}

TEST(AnimationState, AnEntryThatAListenerReplacesAnnouncesNothingMore) {
    Figure figure;
    std::vector<std::string> heard;
    figure.state->event.AddListener(
        [&](TrackEntry* entry, SkeletonEvent event) { heard.push_back(entry->animation().name + " " + event.name); });
    figure.state->complete.AddListener([&](TrackEntry* entry) {
        heard.push_back(entry->animation().name + " done");
        // This replaces the entry while Update is still announcing for it.
        if (entry->animation().name == "wave") figure.state->SetAnimation(0, "lift", false);
    });
    // A step over the end of a lap and into the next: the wave is replaced at its end, so the events of its next lap
    // are not heard.
    figure.state->SetAnimation(0, "wave", true);
    figure.state->Update(0.9f);
    heard.clear();
    // From 0.9 to 1.3 the wave passes its end at 1 and "quiet" at 1.25. The listener acts on the
    // first, so the second is not heard.
    figure.state->Update(0.4f);
    EXPECT_THAT(heard, ElementsAre("wave done"));
    EXPECT_EQ(figure.state->GetCurrent(0)->animation().name, "lift");
}

TEST(AnimationState, ATimeThatIsNoNumberOrOutOfRangeIsNotStepped) {
    Figure figure;
    int completions = 0;
    figure.state->complete.AddListener([&](TrackEntry*) { ++completions; });
    TrackEntry& entry = figure.state->SetAnimation(0, "wave", true);
    figure.Play(0.5f);
    // Both scales are tried, one with a value that is no number and one with an endless one. Such
    // a step is left out as a whole, so the track time can be compared exactly and the arm stays
    // at 45 degrees.
    figure.state->timeScale = std::numeric_limits<float>::quiet_NaN();
    figure.Play(1);
    figure.state->timeScale = 1;
    entry.timeScale = std::numeric_limits<float>::infinity();
    figure.Play(1);
    EXPECT_EQ(entry.trackTime, 0.5f);
    EXPECT_NEAR(figure.bone("arm").rotation, 45, 1e-3f);
    // Far more laps than a count can hold: one step still announces one end of a lap, and the pose is a number.
    entry.timeScale = 1;
    entry.trackTime = 1e30f;
    figure.Play(1e29f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(std::isfinite(figure.bone("arm").rotation));
}

TEST(AnimationState, FadesFromOneAnimationToTheNextAndBackToTheSetupPose) {
    Figure figure;
    // The mix time belongs to this pair of animations in this direction and is set before the
    // change that uses it.
    figure.asset->GetAnimationStateData().SetMix("wave", "lift", 1);
    figure.state->SetAnimation(0, "wave", false);
    figure.Play(1);
    figure.state->SetAnimation(0, "lift", false);
    figure.Play(0.5f);
    // Halfway: the arm is half way back from 90 degrees to none, as lift keys no rotation; the body half lifts.
    EXPECT_NEAR(figure.bone("arm").rotation, 45, 1e-3f);
    // Lift has played 0.5 s of its 2, which is a rise of 5, and counts by half: 2.5 above the
    // setup height of 10.
    EXPECT_NEAR(figure.bone("body").y, 10 + 2.5f, 1e-3f);
    figure.Play(0.5f);
    EXPECT_NEAR(figure.bone("arm").rotation, 0, 1e-3f);
    EXPECT_EQ(figure.state->GetCurrent(0)->mixingFrom(), nullptr);

    // An animation goes on playing while it fades out. After this second lift is at its end, a
    // rise of 20, and half of that on top of 10 gives 20.
    figure.state->SetEmptyAnimation(0, 2);
    figure.Play(1);
    EXPECT_NEAR(figure.bone("body").y, 20, 1e-3f);  // half way from a lift of 20 down to none
    figure.Play(1);
    EXPECT_NEAR(figure.bone("body").y, 10, 1e-3f);

    // An entry replaced before it was ever applied is not faded from.
    figure.state->data().defaultMix = 0.5f;
    figure.state->SetAnimation(0, "wave", false);
    figure.state->SetAnimation(0, "blink", false);
    EXPECT_EQ(figure.state->GetCurrent(0)->mixingFrom()->animation().name, "<empty>");
    // Changes faster than their fades keep only the latest few fading.
    figure.state->data().defaultMix = 10;
    for (int i = 0; i < 100; ++i) {
        // Each turn passes 0.01 s of a fade that takes 10, so no fade ends by itself during the
        // loop. Without a limit the chain would grow with each change.
        figure.state->SetAnimation(0, i % 2 ? "wave" : "lift", true);
        figure.Play(0.01f);
    }
    int fading = 0;
    for (const TrackEntry* entry = figure.state->GetCurrent(0)->mixingFrom(); entry; entry = entry->mixingFrom())
        ++fading;
    EXPECT_EQ(fading, 4);
    EXPECT_THAT([&] { figure.state->SetEmptyAnimation(1 << 30, 0); },
                testing::ThrowsMessage<Error>(HasSubstr("tracks count from 0 to 255")));
    EXPECT_THAT([&] { figure.state->SetAnimation(0, "dance", true); },
                testing::ThrowsMessage<Error>(HasSubstr("no animation \"dance\"")));
    // Another skeleton's keys name bones and slots by places that this one may not have.
    const Ref<SkeletonDataAsset> other = Testing::FigureAsset();
    EXPECT_THAT([&] { figure.state->SetAnimation(0, *other->GetSkeletonData().FindAnimation("wave"), true); },
                testing::ThrowsMessage<Error>(HasSubstr("\"wave\" belongs to another skeleton")));
    const Ref<Skeleton> stranger = New<Skeleton>(other->GetSkeletonData());
    EXPECT_THAT([&] { figure.state->Apply(*stranger); },
                testing::ThrowsMessage<Error>(HasSubstr("poses only skeletons of the data that it plays")));
}

TEST(AnimationState, AChangeWithoutAFadeLeavesNothingOfTheOldAnimationInThePose) {
    Figure figure;  // its data fades nothing
    figure.state->SetAnimation(0, "wave", false);
    // Carry is needed here, because Play would return to the setup pose and hide anything that the
    // old animation left behind.
    figure.Carry(1);
    ASSERT_NEAR(figure.bone("arm").rotation, 90, 1e-3f);
    figure.state->SetAnimation(0, "lift", false);
    figure.Carry(1);
    EXPECT_NEAR(figure.bone("arm").rotation, 0, 1e-3f);  // lift keys no rotation
    EXPECT_NEAR(figure.bone("body").y, 10 + 10, 1e-3f);
    figure.state->SetEmptyAnimation(0, 0);
    figure.Carry(0.1f);
    EXPECT_NEAR(figure.bone("body").y, 10, 1e-3f);
    EXPECT_EQ(figure.state->GetCurrent(0)->mixingFrom(), nullptr);

    // A picture that the old animation hid comes back.
    figure.skeleton->SetSkin("blue");
    figure.skeleton->SetSlotsToSetupPose();
    figure.state->SetAnimation(0, "blink", false);
    // At 0.1 s blink has set the hat to nothing. Wave has no keys for slots, so the hat can come
    // back only by undoing what blink did.
    figure.Carry(0.1f);
    ASSERT_EQ(figure.Shown("hat"), "");
    figure.state->SetAnimation(0, "wave", false);
    figure.Carry(0.01f);
    EXPECT_EQ(figure.Shown("hat"), "hat-blue");
}

TEST(AnimationState, AHigherTrackFadesOutToWhatTheTracksBelowItMake) {
    Figure figure;
    figure.state->SetAnimation(0, "wave", false);
    // Point holds the arm at -90 degrees throughout and lies above the wave, which has reached 90
    // after one second.
    figure.state->SetAnimation(1, "point", true);
    figure.Play(1);
    ASSERT_NEAR(figure.bone("arm").rotation, -90, 1e-3f);
    figure.state->SetEmptyAnimation(1, 1);
    figure.Play(0.5f);
    EXPECT_NEAR(figure.bone("arm").rotation, 0, 1e-3f);  // half way from -90 to the wave's 90
    figure.Play(0.5f);
    EXPECT_NEAR(figure.bone("arm").rotation, 90, 1e-3f);
    // Once the fade is over, the empty animation left on the higher track must change nothing in
    // the pose below it.
    figure.Play(0.5f);
    EXPECT_NEAR(figure.bone("arm").rotation, 90, 1e-3f);
}

TEST(AnimationState, HigherTracksApplyOverLowerOnesAndSlotKeysChangePictures) {
    Figure figure;
    figure.skeleton->SetSkin("blue");
    figure.state->SetAnimation(0, "wave", true);
    figure.state->SetAnimation(1, "blink", true);
    figure.Play(0.1f);
    EXPECT_EQ(figure.Shown("hat"), "");
    // At 0.3 s blink has passed its key at 0.25, which shows the hat again, and the wave has
    // turned the arm by 0.3 * 90 = 27 degrees.
    figure.Play(0.2f);
    EXPECT_EQ(figure.Shown("hat"), "hat-blue");
    EXPECT_NEAR(figure.bone("arm").rotation, 27, 1e-3f);
    figure.state->ClearTrack(1);
    figure.state->ClearTracks();
    EXPECT_EQ(figure.state->GetCurrent(0), nullptr);
}

TEST(SkinRepacker, CopiesEveryPictureOfASkinIntoOneTextureAndKeepsWhatDrawsNothing) {
    Figure figure;
    Skin combined("combined");
    // The default skin gives the body, the arm and the grip, and the blue skin gives the hat.
    // Three of them have a picture to copy.
    combined.AddSkin(*figure.skeleton->data().defaultSkin());
    combined.AddSkin(*figure.skeleton->data().FindSkin("blue"));
    const Ref<Material> model = New<Material>();
    // A value set on the model shows whether the new material takes over its properties along with
    // the new texture.
    model->SetFloat("_Shine", 3);
    const SkinRepacker::Result made = SkinRepacker::Repack(combined, "Repacked skin", *model, {});

    EXPECT_EQ(made.skin->name(), "Repacked skin");
    EXPECT_EQ(made.material->texture, made.atlas);
    EXPECT_EQ(made.material->GetFloat("_Shine"), 3);
    EXPECT_LE(made.atlas->width(), 1024);
    int rendering = 0;
    for (const auto& [key, attachment] : made.skin->attachments()) {
        const Attachment& source = *combined.GetAttachment(key.first, key.second);
        if (!attachment->rendering()) {
            // An attachment that draws nothing is shared with the source skin and not copied.
            EXPECT_EQ(attachment.Get(), &source);
            continue;
        }
        ++rendering;
        EXPECT_EQ(attachment->sprite->texture, made.atlas);
        EXPECT_EQ(attachment->material, made.material);
        // The size in the skeleton stays the same, although the picture now lies elsewhere.
        EXPECT_EQ(attachment->width, source.width);
        // Every pixel came along, and the padding around it repeats its edges.
        const Rect from = source.sprite->rect(), to = attachment->sprite->rect();
        // The sprites are 4 by 4, so -1 and 4 are the padding next to them, and clamping leads to
        // the nearest edge pixel. The repeated edges keep filtering from mixing in a neighbouring
        // picture.
        for (int y = -1; y <= 4; ++y) {
            for (int x = -1; x <= 4; ++x) {
                const int sx = std::clamp(x, 0, 3), sy = std::clamp(y, 0, 3);
                EXPECT_EQ(
                    made.atlas->picture().At(static_cast<int>(to.x) + x, static_cast<int>(to.y) + y),
                    source.sprite->texture->picture().At(static_cast<int>(from.x) + sx, static_cast<int>(from.y) + sy));
            }
        }
    }
    EXPECT_EQ(rendering, 3);

    SkinRepacker::Settings tiny;
    // With a pixel of padding on each side a sprite takes 6 by 6, so a texture of 8 by 8 has room
    // for one of the three.
    tiny.maxAtlasSize = 8;
    EXPECT_THAT([&] { SkinRepacker::Repack(combined, "x", *model, tiny); },
                testing::ThrowsMessage<Error>(HasSubstr("do not fit")));
}

class SkeletonGraphicTest : public Testing::UiTest {};

TEST_F(SkeletonGraphicTest, DrawsTheSkeletonOnACanvasAndHoldsItsPoseWhileFrozen) {
    // The graphic's pivot stands 16 pixels below the middle of the screen, at (270, 464).
    SkeletonGraphic& graphic = Add<SkeletonGraphic>("Figure", {0, -16, 1, 1});
    // Heights are counted from 448, which puts the pivot at 16. The hat spans 20 to 30 in the
    // skeleton, so it shows from 36 to 46, with the body right below it.
    const auto at = [](const Picture& screen, int y) { return screen.At(270, 448 + y); };
    graphic.skeletonDataAsset = Testing::FigureAsset();
    graphic.initialSkinName = "blue";
    graphic.startingAnimation = "lift";
    graphic.startingLoop = false;
    // A frame of no length sets up the skeleton from the fields above and draws it without moving
    // the animation on.
    Testing::StepFrames(1, 0);

    Picture screen = Display::ReadPixels();
    EXPECT_EQ(at(screen, 30), (Color32{255, 0, 0, 255}));  // the body, from y 26 to 46 (its bone stands at 10)
    EXPECT_EQ(at(screen, 45), (Color32{0, 0, 255, 255}));  // the hat
    EXPECT_EQ(at(screen, 50), (Color32{0, 0, 0, 255}));

    // Lifted by 10 over a second; frozen, it stays where it was.
    Testing::StepFrames(1, 1);
    screen = Display::ReadPixels();
    // Lifted by 10, the hat covers 46 to 56, so 50 is blue and 58 is still empty.
    EXPECT_EQ(at(screen, 50), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(screen, 58), (Color32{0, 0, 0, 255}));
    graphic.freeze = true;
    Testing::StepFrames(1, 1);
    // If time had gone on, the hat would have risen over this pixel.
    EXPECT_EQ(at(Display::ReadPixels(), 58), (Color32{0, 0, 0, 255}));
    graphic.freeze = false;
    Testing::StepFrames(1, 1);
    screen = Display::ReadPixels();
    // At the full lift of 20 the hat covers 56 to 66 and the body 36 to 56.
    EXPECT_EQ(at(screen, 58), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(at(screen, 50), (Color32{255, 0, 0, 255}));
}

}  // namespace

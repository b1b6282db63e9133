/*
 * Plays a small skeletal figure and checks its pose, its skins and its pixels. Actor puts the
 * figure into a scene, and Cut adds a director whose single track is bound to it. The timeline
 * tests step frames of a fixed length and compare bones at known times, the Character tests drive
 * the same figure from Lua, and the repacking tests compare whole pictures from before and after.
 * Expected failures are logged rather than thrown in most places, so tests collect them with
 * TakeErrors.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/PlayableDirector.h"
#include "engine/animation/SkeletonFixture.h"
#include "engine/assets/SavedObjects.h"
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "scene/SpineInstance.h"
#include "scene/SpineTimelineMarker.h"
#include "scene/SpineTrack.h"
#include "support/LuaTest.h"

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using MarkerAction = SpineTimelineMarker::SpineTimelineAction;

namespace {

/// A figure in the scene, played by a skeleton component.
struct Actor {
    // An empty skin name leaves the dressing to a SpineAnimationInstance, as the fixtures below
    // do.
    explicit Actor(const std::string& skin = "blue") {
        animation.skeletonDataAsset = asset;
        animation.initialSkinName = skin;
    }

    Ref<AnimationReferenceAsset> Reference(const std::string& name) const {
        const Ref<AnimationReferenceAsset> reference = New<AnimationReferenceAsset>();
        reference->skeletonDataAsset = asset;
        reference->animationName = name;
        return reference;
    }
    // FindBone gives an index into the bones list, so the name has to be one of the figure's
    // bones.
    const Bone& bone(const char* name) { return skeleton().bones()[skeleton().data().FindBone(name)]; }
    Skeleton& skeleton() { return *animation.skeleton(); }
    // Gives the name of the picture in the slot, or an empty string if the slot is empty or its
    // attachment has no picture.
    std::string Shown(const char* slot) {
        const Attachment* attachment = skeleton().slots()[skeleton().data().FindSlot(slot)].attachment.Get();
        return attachment && attachment->sprite ? attachment->sprite->name() : "";
    }

    // Members are initialised in the order of declaration, and the component needs the object
    // declared before it.
    Ref<SkeletonDataAsset> asset = Testing::FigureAsset();
    SceneObject& object = SceneObject::Create("Actor");
    SkeletonAnimation& animation = object.AddComponent<SkeletonAnimation>();
};

/// A director with one skeletal track bound to the actor.
struct Cut {
    // The binding is looked up by the track's name, so the name given here and the one passed to
    // SetBinding have to agree.
    explicit Cut(Actor& actor) {
        track->name = "track";
        timeline->tracks = {track};
        director.SetPlayableAsset(timeline.Get());
        director.SetBinding("track", &actor.animation);
    }

    // Clips may overlap. They are kept in the order of the calls, and times are in seconds on the
    // timeline.
    void Clip(const Actor& actor, const std::string& animation, double start, double duration) {
        const Ref<SpineTimelineClip> clip = New<SpineTimelineClip>();
        clip->template_ = New<SpineTimelineClipBehaviour>();
        clip->template_->animationReference = actor.Reference(animation);
        track->clips.push_back({.start = start, .duration = duration, .asset = clip});
    }

    Ref<SkeletonAnimationTrack> track = New<SkeletonAnimationTrack>();
    Ref<TimelineAsset> timeline = New<TimelineAsset>();
    SceneObject& object = SceneObject::Create("Cut");
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
};

TEST(SpineTrack, FadesFromTheFirstOverlappingClipToTheSecondByItsLocalTimeAndIgnoresAThird) {
    Actor actor;
    Cut cut(actor);
    cut.Clip(actor, "wave", 0, 2);
    cut.Clip(actor, "lift", 1, 2);
    cut.Clip(actor, "blink", 1.25, 2);
    // The first frame shows the timeline at 0 and each later one is a step further on, so three
    // frames of 0.25 end at 0.5. The expected poses in the tests below follow from this.
    Testing::StepFrames(1, 0.25);
    // The track switches the component off while it drives the skeleton, so that the component
    // does not play its own animation over it.
    EXPECT_FALSE(actor.animation.enabled());
    EXPECT_NEAR(actor.bone("arm").rotation, 0, 1e-3f);

    // At 1.5 all three clips are running, since the blink began at 1.25. The wave and the lift
    // overlap from 1 to 2, so the fade is at one half.
    cut.director.SetTime(1.5);
    Testing::StepFrames(1, 0.25);
    // The wave is held at 90 degrees; half a second into the lift it is half faded out, and the body half lifted.
    EXPECT_NEAR(actor.bone("arm").rotation, 45, 1e-3f);
    EXPECT_NEAR(actor.bone("body").y, 10 + 2.5f, 1e-3f);
    EXPECT_EQ(actor.Shown("hat"), "hat-blue");  // the third clip would have hidden it

    // Handed back, the component plays by itself again.
    cut.director.Stop();
    EXPECT_TRUE(actor.animation.enabled());
    EXPECT_THAT(Testing::TakeErrors(), IsEmpty());
}

TEST(SpineTrack, GivesBackTheEnabledFlagThatTheComponentHadAndDrivesAFrozenCanvasGraphic) {
    Actor actor;
    // The flag is off before the track takes over, so Stop has to restore the old value and not
    // simply switch the component on.
    actor.animation.SetEnabled(false);
    Cut cut(actor);
    cut.Clip(actor, "lift", 0, 2);
    // Three frames reach 0.5, where the lift has raised the body by its full 5 units.
    Testing::StepFrames(3, 0.25);
    EXPECT_NEAR(actor.bone("body").y, 10 + 5, 1e-3f);
    cut.director.Stop();
    EXPECT_FALSE(actor.animation.enabled());

    // The director lists the property that its track changes: the enabled flag for a skeleton
    // component, and freeze for a canvas graphic.
    PropertyCollector collected = cut.director.GatherProperties();
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].name, "m_Enabled");

    SkeletonGraphic& graphic = SceneObject::Create("Graphic").AddComponent<SkeletonGraphic>();
    graphic.skeletonDataAsset = actor.asset;
    const Ref<SkeletonGraphicTrack> track = New<SkeletonGraphicTrack>();
    track->name = "track";
    track->clips = cut.track->clips;
    // The new track has the same name as the old one, so the SetBinding below replaces the actor
    // with the graphic.
    cut.timeline->tracks = {track};
    cut.director.SetBinding("track", &graphic);
    // The director was stopped above and has to be started again for the new track.
    cut.director.Play();
    Testing::StepFrames(3, 0.25);
    EXPECT_TRUE(graphic.freeze);
    EXPECT_NEAR(graphic.skeleton()->bones()[1].y, 10 + 5, 1e-3f);
    EXPECT_EQ(cut.director.GatherProperties()[0].name, "freeze");
    cut.director.Stop();
    EXPECT_FALSE(graphic.freeze);
}

TEST(SpineTrack, IsWrittenInATimelineFileWithItsTrackIndexClipsAndMarkers) {
    Actor actor;
    const Ref<AnimationReferenceAsset> wave = actor.Reference("wave");
    // The resolver answers with the wave for whatever address it is asked, so the file needs no
    // real asset behind "Wave".
    const Ref<TimelineAsset> timeline =
        ReadSavedFile(R"({"type": "Engine.TimelineAsset", "tracks": [
            {"type": "SkeletonAnimationTrack", "name": "track", "template": {"trackIndex": 2},
             "clips": [{"start": 0, "duration": 2,
                        "content": {"type": "SpineTimelineClip", "template": {"animationReference": {"asset": "Wave"},
                                                                              "loop": true}}}],
             "markers": [{"type": "SpineTimelineMarker", "time": 0.5, "action": "FlipX"}]}]})",
                      "Cut.json", [&](const AssetAddress&) -> Ref<NamedObject> { return wave; })
            .asset.As<TimelineAsset>();
    ASSERT_TRUE(timeline);
    const TimelineClip& clip = timeline->tracks[0]->clips[0];
    EXPECT_EQ(clip.asset->clipCaps(), 31);
    // This is the length of the wave animation itself, not the 2 seconds that the clip takes up on
    // the track. A clip without an animation has length 0.
    EXPECT_EQ(clip.asset->duration(), 1);
    clip.asset.As<SpineTimelineClip>()->template_->loop = false;
    // Only the lowest bit depends on looping: 31 without it is 30.
    EXPECT_EQ(clip.asset->clipCaps(), 30);
    EXPECT_EQ(New<SpineTimelineClip>()->duration(), 0);

    actor.object.AddComponent<SpineTimelineNotificationReceiver>();
    SceneObject& object = SceneObject::Create("Cut");
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(timeline.Get());
    // The track accepts the object in place of its skeleton component. The receiver on that object
    // is what acts on the markers.
    director.SetBinding("track", &actor.object);
    Testing::StepFrames(3, 0.25);
    // After three frames the time is 0.5, halfway through the wave's turn to 90 degrees, and the
    // marker at 0.5 has been reached and has flipped the skeleton.
    EXPECT_NEAR(actor.bone("arm").rotation, 45, 1e-3f);
    EXPECT_EQ(actor.skeleton().scaleX, -1);
    // The track's own state plays on its track 2, and leaves the component's alone.
    EXPECT_EQ(actor.animation.animationState()->GetCurrent(2), nullptr);
}

TEST(SpineTimelineMarker, SetsAnimationsFlipsAndChangesTheTimeScaleOfTheBoundSkeleton) {
    Actor actor;
    actor.object.AddComponent<SpineTimelineNotificationReceiver>();
    Cut cut(actor);
    // Returns the marker so that the caller can fill in the fields that only some actions use.
    const auto mark = [&](double time, MarkerAction action) {
        const Ref<SpineTimelineMarker> marker = New<SpineTimelineMarker>();
        marker->time = time;
        marker->action = action;
        cut.track->markers.push_back(marker);
        return marker;
    };
    mark(0.25, MarkerAction::FlipX);
    // The second flip on the same axis undoes the first, so scaleX goes from 1 to -1 at 0.25 and
    // back to 1 at 0.5.
    mark(0.5, MarkerAction::FlipX);
    mark(0.5, MarkerAction::FlipY);
    const Ref<SpineTimelineMarker> wave = mark(0.75, MarkerAction::SetAnimation);
    wave->trackIndex = 1;
    wave->animationReference = actor.Reference("wave");
    wave->loop = true;
    wave->changeTimeScale = true;
    wave->timeScale = 2;
    mark(1.5, MarkerAction::SetEmptyAnimation)->trackIndex = 1;
    // Something to keep the timeline playing past its last marker.
    cut.Clip(actor, "blink", 0, 3);

    Testing::StepFrames(2, 0.25);
    EXPECT_EQ(actor.skeleton().scaleX, -1);
    // Four frames in total reach 0.75, past the markers at 0.5 and onto the one that sets the
    // wave.
    Testing::StepFrames(2, 0.25);
    EXPECT_EQ(actor.skeleton().scaleX, 1);
    EXPECT_EQ(actor.skeleton().scaleY, -1);
    const TrackEntry* entry = actor.animation.animationState()->GetCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation().name, "wave");
    EXPECT_TRUE(entry->loop);
    EXPECT_EQ(actor.animation.timeScale, 2);
    // Seven frames in total reach 1.5, where the last marker replaces the wave on track 1 with the
    // empty animation.
    Testing::StepFrames(3, 0.25);
    EXPECT_EQ(actor.animation.animationState()->GetCurrent(1)->animation().name, "<empty>");
}

TEST(SkelteonGraphicRefresh, GivesTheGraphicItsMaterialHalfAScaledSecondLater) {
    SceneObject& object = SceneObject::Create("Graphic");
    SkeletonGraphic& graphic = object.AddComponent<SkeletonGraphic>();
    const Ref<Material> material = New<Material>();
    SkelteonGraphicRefresh& refresh = object.AddComponent<SkelteonGraphicRefresh>();
    refresh.myMaterial = material;
    // Two steps of 0.2 make 0.4 seconds, short of the half second; the third makes 0.6 and passes
    // it.
    Testing::StepFrames(2, 0.2);
    EXPECT_NE(&graphic.material(), material.Get());
    Testing::StepFrames(1, 0.2);
    EXPECT_EQ(&graphic.material(), material.Get());
}

/// A character in the scene, dressed by Lua as `character`.
class Character : public Testing::LuaTest {
protected:
    Character() {
        instance = &actor.object.AddComponent<SpineAnimationInstance>();
        Set("character", instance);
    }

    Actor actor{""};
    SpineAnimationInstance* instance;
};

TEST_F(Character, LuaDressesItFromNamedSkinsAndSetsItsAttachments) {
    // The empty name is skipped without a word and the unknown one is reported, and neither keeps
    // the blue skin from being put on.
    instance->defaultSkines = {"blue", "", "cape"};
    Testing::StepFrames(1);
    EXPECT_THAT(Testing::TakeErrors(), ElementsAre(HasSubstr("\"cape\" of \"Actor\" was not found.")));
    EXPECT_EQ(actor.Shown("hat"), "hat-blue");
    EXPECT_EQ(actor.skeleton().skin()->name(), "character-base");

    // SetAttachment with an empty name clears the slot. Flip uses only the sign of its argument,
    // so -3 gives a scale of -1, and 0 leaves the direction as it is.
    Run(R"(
        character:CombineSkin({"gold"})
        same(character.characterSkin.name, "character-base")
        character:SetAttachment("hat", "")
        character:CombineSkin({})
        character:Flip(-3)
        same(character.skeleton.scaleX, -1)
        character:Flip(0)
        same(character.skeleton.scaleX, -1)
        fails("no attachment", function() character:SetAttachment("hat", "crown") end)
    )");
    // An empty list keeps the skin as it was.
    EXPECT_EQ(actor.Shown("hat"), "");
    EXPECT_EQ(actor.Shown("body"), "head");
}

TEST_F(Character, CallsBackByAnimationNameOnCompletionAndOnEventsOfValueOne) {
    // The wave lasts one second and fires three events with the values 0, 1 and 2, of which only
    // value 1 reaches the second callback. That callback outlives the later call for the blink, so
    // every four steps of 0.25 add one more "step" until a new skin is combined.
    Run(R"(
        local heard = {}
        character:PlayAnimation(0, "wave", true, function() heard[#heard + 1] = "done" end,
                                function() heard[#heard + 1] = "step" end)
        step(5, 0.25)
        -- The quiet and loud events, of values 0 and 2, reach nobody.
        same(heard, {"step", "done"})

        -- A call without a completion callback silences completions of every animation.
        heard = {}
        character:PlayAnimation(1, "blink", true)
        step(4, 0.25)
        same(heard, {"step"})

        -- Dressing in nothing changes nothing; dressing clears the callbacks.
        character:CombineSkin({})
        step(4, 0.25)
        same(heard, {"step", "step"})
        character:CombineSkin({"blue"})
        step(4, 0.25)
        same(heard, {"step", "step"})
        character:PlayAnimation(0, "dance", true)
        character:SetEmptyAnimation(-1, 0.2)

        -- The runtime's own state speaks to Lua too, with every event.
        local events = {}
        character.animationState.event:AddListener(function(entry, event)
            events[#events + 1] = entry.animation.name .. " " .. event.name .. " " .. event.intValue
        end)
        character.animationState:SetAnimation(0, "wave", false)
        step(5, 0.25)
        same(events, {"wave quiet 0", "wave step 1", "wave loud 2"})
    )");
    // An unknown animation and a negative track are logged and do not raise a Lua error, so the
    // script runs on past them.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("no animation \"dance\""), HasSubstr("track -1 does not exist")));
}

TEST_F(Character, LuaReadsTheBonesSlotsAndEventsAndPlaysAnAnimationThatItFound) {
    // The Find functions give indices from 0 while Lua lists start at 1, hence the + 1. The arm
    // sits at x 10 without rotation, so the point (10, 0) in its own space is at x 20 in the
    // skeleton's. A new entry counts as applied only after a frame has been stepped.
    Run(R"(
        local skeleton = character.skeleton
        local data = skeleton.data
        local arm = data:FindBone("arm")
        same(data.bones[arm + 1].name, "arm")
        same(data.bones[arm + 1].parent, data:FindBone("body"))
        same(skeleton.bones[arm + 1].worldX, 10)
        same(skeleton.bones[arm + 1]:ToSkeleton(Engine.Vector2(10, 0)).x, 20)
        local hand = data:FindSlot("hand")
        same(data.slots[hand + 1].attachment, "grip")
        same(skeleton.slots[hand + 1].attachment.name, "grip")
        same(skeleton:GetAttachment(hand, "grip"):Copy().x, 10)
        same(#data.events, 3)
        local wave = data:FindAnimation("wave")
        same(#wave.events, 3)
        local entry = character.animationState:SetAnimation(0, wave, false)
        same(entry.applied, false)
        same(character.animationState.data:GetMix(wave, wave), 0)
        step()
        same(entry.applied, true)
    )");
}

TEST_F(Character, AnswersDurationsAndPlaysATrackThroughInAGivenTime) {
    // SetCurrentTimeScale takes a duration, not a factor: to play the one-second wave through in 2
    // seconds its scale becomes 1 / 2 = 0.5. A duration of 0 is refused and the scale stays 0.5.
    Run(R"(
        same(character:GetAnimationDuration("wave"), 1)
        same(character:GetAnimationDuration("blink"), 0.5)
        same(character:GetAnimationDuration("dance"), 0)
        same(character:GetCurrentDuration(0), 0)
        character:SetAnimation(0, "wave", true)
        same(character:GetCurrentDuration(0), 1)
        character:SetCurrentTimeScale(0, 2)
        same(character.animationState:GetCurrent(0).timeScale, 0.5)
        character:SetCurrentTimeScale(0, 0)
        same(character.animationState:GetCurrent(0).timeScale, 0.5)
        character:SetCurrentTimeScale(3, 2)
        character:SetTimeScale(3)
        step()
        character:SetAnimation(0, "", true)
        same(character.animationState:GetCurrent(0).mixDuration, 0.1)
        character:ClearTracks()
        same(character.animationState:GetCurrent(0), nil)
    )");
    // SetTimeScale changes the speed of the whole component, apart from the scale of a single
    // track entry.
    EXPECT_EQ(actor.animation.timeScale, 3);
    // The call for track 3, which plays nothing, adds no error, while asking for the duration on
    // an empty track does.
    EXPECT_THAT(Testing::TakeErrors(),
                ElementsAre(HasSubstr("no animation \"dance\""), HasSubstr("plays nothing on track 0"),
                            HasSubstr("cannot play track 0 through in 0 seconds")));
}

/// Every picture of the figure shows whole, one unit to a pixel: the red body, the blue skin's part and the white arm.
void ExpectTheFigure(const Picture& drawn) {
    // Only pixels of exactly these colours count, so blended edges, a shifted picture that is cut
    // off or one covering another would change the numbers.
    EXPECT_EQ(std::ranges::count(drawn.pixels, (Color32{255, 0, 0, 255})), 20 * 20);
    EXPECT_EQ(std::ranges::count(drawn.pixels, (Color32{0, 0, 255, 255})), 20 * 10);
    EXPECT_EQ(std::ranges::count(drawn.pixels, (Color32{255, 255, 255, 255})), 10 * 4);
}

/// Draws the actor through a camera that shows one skeleton unit as one pixel.
class Repacking : public testing::Test {
protected:
    Repacking() {
        Screen::Resize(64, 64);
        Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
        camera.transform().SetPosition({0, 16, -10});
        camera.orthographic = true;
        // This is half the height of the view: 64 units over 64 pixels gives one unit per pixel.
        // With the camera at y 16 the view reaches from -16 to 48.
        camera.orthographicSize = 32;
        camera.clear = CameraClear::Color;
        instance = &actor.object.AddComponent<SpineAnimationInstance>();
        instance->defaultSkines = {"default", "blue"};
        actor.animation.animationName = "wave";
        // Initialising again makes the component take up the animation name that was just set.
        actor.animation.Initialize();
    }

    /// A frame that takes no time, so that the pose stays as it is.
    static Picture Drawn() {
        Testing::StepFrames(1, 0);
        return Display::ReadPixels();
    }

    Actor actor{""};
    SpineAnimationInstance* instance;
};

TEST_F(Repacking, ARepackedSkinDrawsAsItDidBeforeAndASecondRepackingReadsTheFirstAtlas) {
    const Picture before = Drawn();
    ExpectTheFigure(before);

    instance->OptimizeSkin();
    // This Ref does not keep the texture alive. It turns empty when the texture is destroyed,
    // which is how the end of the test sees that the first atlas is gone.
    const Ref<Texture> first = instance->runtimeAtlas;
    const Ref<Material> firstMaterial = instance->runtimeMaterial;
    ASSERT_TRUE(first);
    EXPECT_EQ(actor.skeleton().skin()->name(), "Repacked skin");
    // Its attachments have been repacked into the new skin, so the combined skin is emptied.
    EXPECT_TRUE(instance->characterSkin->attachments().empty());
    EXPECT_EQ(Drawn(), before);

    // The second repacks from the first atlas, which goes only once the new one stands.
    instance->OptimizeSkin();
    EXPECT_NE(instance->runtimeAtlas, first);
    EXPECT_EQ(Drawn(), before);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstMaterial);
    EXPECT_TRUE(instance->runtimeAtlas);
}

TEST_F(Repacking, PicturesWithoutAMaterialOfTheirOwnKeepDrawingWithTheRenderersAfterRepacking) {
    actor.asset->materials.clear();
    // The asset and the component are both reset after the change, so that the skeleton is built
    // again without the materials.
    actor.asset->Clear();
    actor.animation.Initialize();
    const Ref<Material> tint = New<Material>();
    // Magenta times the white of the arm gives magenta, so its 10 by 4 pixels show that the
    // renderer's own material is in use.
    tint->SetColor("_Color", Color{1, 0, 1, 1});
    actor.object.GetComponent<SkeletonRenderer>()->SetSharedMaterial(tint);
    const Picture before = Drawn();
    EXPECT_EQ(std::ranges::count(before.pixels, (Color32{255, 0, 255, 255})), 10 * 4);  // the arm, tinted
    instance->OptimizeSkin();
    EXPECT_EQ(Drawn(), before);
    EXPECT_EQ(instance->runtimeMaterial->texture, instance->runtimeAtlas);
}

TEST_F(Repacking, ASkinOfTheSharedDataIsRepackedButNeverCleared) {
    // Without skins to combine, the actor wears a skin that belongs to the shared skeleton data.
    // Clearing that one after repacking would undress other figures made from the same asset.
    instance->defaultSkines.clear();
    actor.animation.initialSkinName = "blue";
    actor.animation.Initialize();
    const Picture before = Drawn();
    instance->OptimizeSkin();
    EXPECT_EQ(Drawn(), before);
    const SkeletonData& data = actor.skeleton().data();
    EXPECT_EQ(data.FindSkin("blue")->attachments().size(), 1u);

    // Wearing no skin of its own, it repacks the data's default skin, which others may wear too.
    actor.animation.initialSkinName.clear();
    actor.animation.Initialize();
    instance->OptimizeSkin();
    // The data's skin still has its three attachments, and the repacked skin worn now has three as
    // well.
    EXPECT_EQ(data.defaultSkin()->attachments().size(), 3u);
    EXPECT_EQ(actor.skeleton().skin()->attachments().size(), 3u);
}

class CanvasRepacking : public Testing::UiTest {};

TEST_F(CanvasRepacking, ASkinRepackedFromSeveralPicturesDrawsOnACanvasAsItDidBefore) {
    // The offset of -16 puts the figure where the camera at height 16 shows it in the tests above,
    // so that it fits on the screen whole.
    SkeletonGraphic& graphic = Add<SkeletonGraphic>("Figure", {0, -16, 1, 1});
    graphic.skeletonDataAsset = Testing::FigureAsset();
    graphic.startingAnimation = "wave";
    SpineGraphicInstance& instance = graphic.sceneObject().AddComponent<SpineGraphicInstance>();
    // Every picture is worn from the combined skin, so that all of them move to the new texture.
    instance.defaultSkines = {"default", "blue"};
    Testing::StepFrames(1, 0);
    const Picture before = Display::ReadPixels();
    ExpectTheFigure(before);

    instance.OptimizeSkin();
    // A frame of no length lets the graphic draw with its new skin without moving the pose.
    Testing::StepFrames(1, 0);
    // The graphic now draws from the new atlas alone, although its pictures came from several
    // textures before.
    EXPECT_EQ(graphic.mainTexture(), instance.runtimeAtlas.Get());
    EXPECT_EQ(Display::ReadPixels(), before);
}

}  // namespace

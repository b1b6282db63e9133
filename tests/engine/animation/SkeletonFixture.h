/*
 * Builds a complete skeleton asset in memory: a painted picture, an atlas of sprites cut from it,
 * and JSON for bones, slots, skins, events and animations. The names of the sprites tie the parts
 * together, as an attachment finds its picture in the atlas by name. Each call makes new objects,
 * so a test may change its asset freely, and the data of two calls count as different skeletons.
 */
#pragma once

#include "engine/animation/SkeletonDataAsset.h"

namespace Testing {

/// A small figure on a 16 x 8 picture: a red body, a white arm that waves, a hat in two colours and a point that
/// draws nothing. One skeleton unit is one pixel of the picture.
inline Engine::Ref<Engine::SkeletonDataAsset> FigureAsset(Engine::TextureFilter filter = Engine::TextureFilter::Point) {
    using namespace Engine;
    constexpr Color32 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Yellow{255, 255, 0, 255},
        White{255, 255, 255, 255};
    Picture picture = Picture::Filled(16, 8, White);
    // The four colours fill the rows from 0 to 3. The rows from 4 to 7 stay white, and the arm is
    // cut from there.
    const std::pair<int, Color32> columns[]{{0, Red}, {4, Green}, {8, Blue}, {12, Yellow}};
    for (const auto& [left, color] : columns) {
        for (int y = 0; y < 4; ++y) {
            for (int x = left; x < left + 4; ++x) picture.At(x, y) = color;
        }
    }
    const Ref<Texture> texture = New<Texture>(picture);
    texture->filter = filter;
    const Ref<Atlas> atlas = New<Atlas>();
    const std::pair<const char*, Rect> regions[]{{"body", {0, 0, 4, 4}},
                                                 {"head", {4, 0, 4, 4}},
                                                 {"hat-blue", {8, 0, 4, 4}},
                                                 {"hat-gold", {12, 0, 4, 4}},
                                                 {"arm", {0, 4, 4, 4}}};
    for (const auto& [name, rect] : regions) {
        const Ref<Sprite> sprite = New<Sprite>(texture, rect);
        sprite->SetName(name);
        atlas->sprites.push_back(sprite);
    }
    const Ref<SkeletonDataAsset> asset = New<SkeletonDataAsset>();
    asset->SetName("Figure");
    asset->atlases = {atlas};
    asset->materials = {New<Material>()};
    // Without a mix time, a change of animation takes effect at once. Tests that need a fade set
    // its length themselves.
    asset->defaultMix = 0;
    // The arm's bone starts at (10, 10) and its tip is at (20, 10) in the setup pose. The default
    // skin has no hat, so that slot shows nothing until another skin is worn. In "wave" the events
    // are deliberately out of order, and "blink" hides the hat for the first 0.25 s of its 0.5.
    asset->skeletonJson = New<TextAsset>(R"({
      "bones": [{"name": "root"},
                {"name": "body", "parent": "root", "y": 10},
                {"name": "arm", "parent": "body", "x": 10, "length": 10}],
      "slots": [{"name": "body", "bone": "body", "attachment": "body"},
                {"name": "arm", "bone": "arm", "attachment": "arm"},
                {"name": "hat", "bone": "body", "attachment": "hat"},
                {"name": "hand", "bone": "arm", "attachment": "grip"}],
      "skins": {
        "default": {"body": {"body": {"width": 20, "height": 20}},
                    "arm": {"arm": {"x": 5, "width": 10, "height": 4}},
                    "hand": {"grip": {"type": "point", "x": 10}}},
        "blue": {"hat": {"hat": {"picture": "hat-blue", "y": 15, "width": 20, "height": 10}}},
        "gold": {"hat": {"hat": {"picture": "hat-gold", "y": 15, "width": 20, "height": 10}},
                 "body": {"body": {"picture": "head", "width": 20, "height": 20}}}
      },
      "events": {"step": {"int": 1}, "quiet": {"int": 0}, "loud": {"int": 2}},
      "animations": {
        "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
                 "events": [{"time": 0.5, "name": "step"}, {"time": 0.25, "name": "quiet"},
                            {"time": 0.75, "name": "loud"}]},
        "lift": {"bones": {"body": {"translate": [{"time": 0, "y": 0}, {"time": 2, "y": 20}]}}},
        "blink": {"slots": {"hat": {"attachment": [{"time": 0, "name": ""}, {"time": 0.25, "name": "hat"}]}},
                  "duration": 0.5},
        "point": {"bones": {"arm": {"rotate": [{"time": 0, "angle": -90}]}}, "duration": 1}
      }
    })");
    return asset;
}

}  // namespace Testing

/*
 * Checks two canvas helpers: one picks the scaler's match from the shape of the screen, the other
 * gives a nested canvas a sorting order of its own.
 */
#include "engine/base/Screen.h"
#include "support/Testing.h"
#include "util/CanvasExtension.h"

using namespace Engine;
using XFramework::Extension::CanvasExtension;
using XFramework::Extension::CanvasScalerExtension;

namespace {

TEST(CanvasScalerExtension, MatchesTheHeightOnlyOnScreensWiderThanTheReference) {
    struct Case {
        int width, height;
        float match;
    };
    CanvasScaler& scaler = SceneObject::Create("scaler").AddComponent<CanvasScaler>();
    // The reference ratio is 1.78: 2400x1080 has 2.22 and matches the height, the equal ratio and
    // the upright 0.56 match the width.
    for (const Case& c : {Case{2400, 1080, 1}, Case{1920, 1080, 0}, Case{1080, 1920, 0}}) {
        Screen::Resize(c.width, c.height);
        // A value that is never expected, so the helper has to write the match in each round.
        scaler.match = 0.5f;
        CanvasScalerExtension::Match(scaler, {1920, 1080});
        EXPECT_EQ(scaler.match, c.match) << c.width << "x" << c.height;
    }
    CanvasScalerExtension::Match(scaler, {1920, 0});
    EXPECT_EQ(scaler.match, 0) << "a reference without height is never exceeded";
}

TEST(CanvasExtension, SortingOrderSortsTheCanvasOnItsOwn) {
    Canvas& outer = SceneObject::Create("outer").AddComponent<Canvas>();
    Canvas& inner = SceneObject::Create("inner", &outer.transform()).AddComponent<Canvas>();
    CanvasExtension::SortingOrder(inner, 12);
    EXPECT_TRUE(inner.overrideSorting());
    EXPECT_EQ(inner.sortingOrder(), 12);
}

}  // namespace

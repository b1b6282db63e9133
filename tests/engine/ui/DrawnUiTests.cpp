/*
 * Draws a full canvas for real and reads the pixels back, checking both the number of draw calls
 * and the colours that reach the screen.
 */
#include "UiFixture.h"
#include "engine/render/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

class DrawnUi : public Testing::UiTest {};

TEST_F(DrawnUi, AThousandImagesOfOneAtlasAndATextTakeTwoDrawCalls) {
    const Ref<Texture> atlas = New<Texture>(Picture::Filled(64, 64, {255, 0, 0, 255}));
    const Ref<Sprite> left = New<Sprite>(atlas, Rect{0, 0, 32, 64});
    const Ref<Sprite> right = New<Sprite>(atlas, Rect{32, 0, 32, 64});
    for (int i = 0; i < 1000; ++i) {
        const int row = i / 40;
        // Forty columns and 25 rows, 6 units apart, start at the bottom left corner and end at
        // (-30, -330), well short of the text at the middle.
        Add<Image>("cell", {float(i % 40) * 6 - 270, float(row) * 6 - 480, 5, 5})
            .SetSprite((i % 2 ? left : right).Get());
    }
    Text& text = Add<Text>("label", {0, 0, 200, 60});
    text.SetText("XFramework");
    text.SetFontSize(40);
    Testing::StepFrames();

    const Picture screen = Display::ReadPixels();
    EXPECT_LE(Display::drawCalls(), 2);
    // The first cell, at the screen's bottom left, is red; the text leaves white ink beside the middle.
    EXPECT_EQ(screen.At(2, 2), (Color32{255, 0, 0, 255}));
    // Counts pixels in the text's 200 by 60 rectangle. Testing green as well as red keeps the red
    // cells from passing as white ink.
    int ink = 0;
    for (int y = 480; y < 540; ++y)
        for (int x = 270; x < 470; ++x) ink += screen.At(x, y).r > 200 && screen.At(x, y).g > 200;
    EXPECT_GT(ink, 200);
}

}  // namespace

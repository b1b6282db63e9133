/*
 * Checks the geometry that an image builds for its sliced, filled and aspect-preserving forms. The
 * tests share one image of 200 by 100, change its settings, step a frame to rebuild the mesh, and
 * then compare positions and texture coordinates. Nothing is read from the screen.
 */
#include "UiFixture.h"
#include "engine/ui/Image.h"

using namespace Engine;
using Testing::Rects;

namespace {

class Images : public Testing::UiTest {
protected:
    // Made anew for every test, after the base fixture is constructed. Its pivot is in the corner,
    // so the mesh runs from (0, 0) to (200, 100).
    Image& image = Add<Image>("image", {0, 0, 200, 100});
};

/// The area that the triangles cover.
float Area(const GraphicMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector2 a(mesh.vertices[mesh.indices[i]].position);
        const Vector2 b(mesh.vertices[mesh.indices[i + 1]].position);
        const Vector2 c(mesh.vertices[mesh.indices[i + 2]].position);
        // Half the cross product of two edges, made positive so that the winding does not matter.
        // Triangles that overlap would be counted twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST_F(Images, SlicedKeepsItsBordersAndStretchesTheMiddle) {
    const Ref<Sprite> sprite = BorderedSprite();
    image.SetSprite(sprite.Get());
    image.SetType(ImageType::Sliced);
    Testing::StepFrames();

    // Column by column from the bottom left; left 10, bottom 20, right 30, top 40.
    const std::vector<Rect> expected{{0, 0, 10, 20},   {0, 20, 10, 40},   {0, 60, 10, 40},
                                     {10, 0, 160, 20}, {10, 20, 160, 40}, {10, 60, 160, 40},
                                     {170, 0, 30, 20}, {170, 20, 30, 40}, {170, 60, 30, 40}};
    EXPECT_EQ(Rects(image.mesh(), false), expected);
    // The borders of 10, 20, 30 and 40 on a sprite of 100 by 100 cut the texture at 0.1 and 1 -
    // 0.3 = 0.7 across, and at 0.2 and 1 - 0.4 = 0.6 up. Entry 4 is the middle piece, entry 8 the
    // top right.
    const std::vector<Rect> uvs = Rects(image.mesh(), true);
    EXPECT_EQ(uvs[4], Rect::Between({0.1f, 0.2f}, {0.7f, 0.6f}));
    EXPECT_EQ(uvs[8], Rect::Between({0.7f, 0.6f}, {1, 1}));

    image.SetFillCenter(false);
    Testing::StepFrames();
    // Without the middle piece the later ones move down one place, so what was entry 5 is now
    // entry 4.
    EXPECT_EQ(Rects(image.mesh(), false).size(), 8u);
    EXPECT_EQ(Rects(image.mesh(), false)[4], expected[5]);
}

TEST_F(Images, SlicedBordersThatDoNotFitShrinkTogether) {
    const Ref<Sprite> sprite = BorderedSprite();
    image.SetSprite(sprite.Get());
    image.SetType(ImageType::Sliced);
    image.rectTransform().SetSizeDelta({20, 30});
    Testing::StepFrames();
    // Left and right, 10 and 30, share 20; bottom and top, 20 and 40, share 30.
    const std::vector<Rect> rects = Rects(image.mesh(), false);
    // Across, 10 + 30 = 40 has to fit in 20, and up, 20 + 40 = 60 in 30. Both halve the borders,
    // so the bottom left piece is 5 by 10, the top right 15 by 20, and no room is left for the
    // middle.
    EXPECT_EQ(rects.front(), (Rect{0, 0, 5, 10}));
    EXPECT_EQ(rects.back(), (Rect{5, 10, 15, 20}));
}

TEST_F(Images, StraightFillsShowTheirShareFromTheOrigin) {
    const Ref<Sprite> sprite = BorderedSprite();
    image.SetSprite(sprite.Get());
    image.SetType(ImageType::Filled);
    image.SetFillAmount(0.25f);
    const struct {
        FillMethod method;
        int origin;
        Rect place;
        Rect uv;
    } cases[] = {
        {FillMethod::Horizontal, 0, {0, 0, 50, 100}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, {150, 0, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, {0, 0, 200, 25}, {0, 0, 1, 0.25f}},
        {FillMethod::Vertical, 1, {0, 75, 200, 25}, {0, 0.75f, 1, 0.25f}},
    };
    // Place and texture are cut by the same share, so the picture is uncovered and not squeezed:
    // from the right, a quarter shows 150 to 200 with u from 0.75 to 1. The method and origin are
    // printed to tell which case failed.
    for (const auto& [method, origin, place, uv] : cases) {
        image.SetFillMethod(method);
        image.SetFillOrigin(origin);
        Testing::StepFrames();
        EXPECT_THAT(Rects(image.mesh(), false), testing::ElementsAre(place)) << int(method) << " " << origin;
        EXPECT_THAT(Rects(image.mesh(), true), testing::ElementsAre(uv)) << int(method) << " " << origin;
    }
    image.SetFillAmount(0);
    Testing::StepFrames();
    // An amount of zero builds no triangles, rather than a quad without width.
    EXPECT_TRUE(image.mesh().IsEmpty());
}

TEST_F(Images, RadialFillsCoverTheirShareOfTheRectangle) {
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial);
    for (const float amount : {0.1f, 0.25f, 0.6f, 1.0f}) {
        for (const bool clockwise : {true, false}) {
            image.SetFillAmount(amount);
            image.SetFillClockwise(clockwise);
            image.SetFillOrigin(clockwise ? 0 : 3);
            Testing::StepFrames();
            // On the square that the angles are worked out on, each eighth of a turn covers an eighth.
            if (amount == 0.25f || amount == 1.0f) {
                // Other amounts do not match exactly, since equal angles do not cut equal areas
                // from a square: a tenth of a turn covers about 0.091 of it. A quarter covers 5000
                // of the 20000.
                EXPECT_NEAR(Area(image.mesh()), 20000 * amount, 1) << amount;
            }
            // A hundredth of a unit of slack on every side allows for rounding at the edges.
            const Rect inside{-0.01f, -0.01f, 200.02f, 100.02f};
            for (const GraphicVertex& vertex : image.mesh().vertices) {
                EXPECT_TRUE(inside.Contains(Vector2(vertex.position)));
                // The texture follows the position, so the picture stays in place while the fill
                // grows.
                EXPECT_NEAR(vertex.uv.x, vertex.position.x / 200, 1e-5);
            }
        }
    }
    // A quarter clockwise from the top ends at the middle of the right edge.
    image.SetFillAmount(0.25f);
    image.SetFillClockwise(true);
    image.SetFillOrigin(0);
    Testing::StepFrames();
    const std::vector<GraphicVertex>& fan = image.mesh().vertices;
    ASSERT_EQ(fan.size(), 4u);
    // The fan starts at the centre, then goes from the top middle over the corner to the right
    // middle: two triangles of 2500 each.
    const Vector2 expected[] = {{100, 50}, {100, 100}, {200, 100}, {200, 50}};
    for (size_t i = 0; i < fan.size(); ++i) EXPECT_LT(glm::distance(Vector2(fan[i].position), expected[i]), 1e-3) << i;
}

TEST_F(Images, PreserveAspectShrinksAroundThePivot) {
    const Ref<Sprite> sprite = BorderedSprite();
    image.SetSprite(sprite.Get());
    image.rectTransform().SetPivot({0.5f, 0.5f});
    image.SetPreserveAspect(true);
    Testing::StepFrames();
    // The square sprite is limited by the height of 100, so the width drops from 200 to 100. With
    // the pivot in the middle, both sides reach from -50 to 50.
    EXPECT_THAT(Rects(image.mesh(), false), testing::ElementsAre(Rect{-50, -50, 100, 100}));
}

}  // namespace

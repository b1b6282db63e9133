/*
 * Checks effects that rewrite a graphic's mesh, and graphics that produce no mesh at all. An
 * effect is added to the graphic's object and configured, a frame rebuilds the mesh, and the
 * vertices are then compared with values worked out in the test. Vertex order matters for the
 * image cases, because corners are identified by their position in the list.
 */
#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "ui/EmptyGraphics.h"
#include "ui/MeshModifiers.h"

using namespace Engine;
using namespace XFramework::UI;

namespace {

class MeshEffects : public Testing::UiTest {
protected:
    // The channels run in different directions, red, green and alpha rising towards the top and
    // blue falling, so a swapped end or channel shows up.
    static constexpr Color32 Top{200, 100, 0, 255};
    static constexpr Color32 Bottom{0, 50, 255, 55};

    GradientModifier& GradientOn(Graphic& graphic) {
        auto& gradient = graphic.sceneObject().AddComponent<GradientModifier>();
        gradient.SetTopColor(Top);
        gradient.SetBottomColor(Bottom);
        return gradient;
    }
};

TEST_F(MeshEffects, AGradientColoursEveryGlyphByItsHeightWithoutTheGraphicsOwnColour) {
    Text& text = Add<Text>("text", {0, 0, 300, 200});
    text.SetText("Gradient\nover two lines");
    text.SetFontSize(30);
    text.SetColor({0, 1, 0, 1});
    GradientOn(text);
    Testing::StepFrames();

    const std::vector<GraphicVertex>& vertices = text.mesh().vertices;
    // The minimum and maximum below need at least one vertex, so an empty mesh has to end the test
    // here.
    ASSERT_GT(vertices.size(), 40u);
    const auto [low, high] =
        std::ranges::minmax(vertices, {}, [](const GraphicVertex& vertex) { return vertex.position.y; });
    int tops = 0;
    int bottoms = 0;
    for (const GraphicVertex& vertex : vertices) {
        // t is 0 at the lowest vertex and 1 at the highest. Halfway up, the colour is (100, 75,
        // 127, 155): the casts cut 127.5 down to 127, and the effect must round the same way to
        // match. The text's own green plays no part.
        const float t = (vertex.position.y - low.position.y) / (high.position.y - low.position.y);
        EXPECT_EQ(vertex.color.r, static_cast<uint8_t>(200 * t));
        EXPECT_EQ(vertex.color.g, static_cast<uint8_t>(50 + 50 * t));
        EXPECT_EQ(vertex.color.b, static_cast<uint8_t>(255 - 255 * t));
        EXPECT_EQ(vertex.color.a, static_cast<uint8_t>(55 + 200 * t));
        // Counting exact matches proves that both end colours are really reached.
        tops += vertex.color == Top;
        bottoms += vertex.color == Bottom;
    }
    EXPECT_GT(tops, 0);
    EXPECT_GT(bottoms, 0);
}

// With zero height, the highest and lowest vertex coincide and a height fraction would divide by
// zero; every vertex is expected to take the bottom colour.
TEST_F(MeshEffects, AGradientOverAFlatMeshTakesTheBottomColour) {
    Image& line = Add<Image>("flat", {0, 0, 100, 0});
    GradientOn(line);
    Testing::StepFrames();
    ASSERT_FALSE(line.mesh().IsEmpty());
    for (const GraphicVertex& vertex : line.mesh().vertices) EXPECT_EQ(vertex.color, Bottom);
}

TEST_F(MeshEffects, SettingAColourRebuildsTheMeshAndADisabledEffectLeavesIt) {
    Image& image = Add<Image>("image", {0, 0, 100, 100});
    GradientModifier& gradient = GradientOn(image);
    Testing::StepFrames();
    gradient.SetTopColor({1, 2, 3, 4});
    Testing::StepFrames();
    EXPECT_EQ(image.mesh().vertices[1].color, (Color32{1, 2, 3, 4})) << "the top-left corner";

    gradient.SetEnabled(false);
    Testing::StepFrames();
    // White is the image's own colour, which returns once the gradient no longer runs.
    for (const GraphicVertex& vertex : image.mesh().vertices) EXPECT_EQ(vertex.color, (Color32{255, 255, 255, 255}));
}

TEST_F(MeshEffects, EachOffsetMovesItsOwnCornerOfAnImage) {
    Image& image = Add<Image>("image", {0, 0, 100, 50});
    auto& modifier = image.sceneObject().AddComponent<ImageModifier>();
    Testing::StepFrames();
    // Triangles lists six corners, so the two on the shared diagonal appear twice. This copy is
    // taken while all offsets are still zero.
    const std::vector<GraphicVertex> before = image.mesh().Triangles();

    struct Case {
        int corner;
        // Of the six corners of the two triangles: bottom left, top left, top right, top right, bottom right, bottom
        // left.
        std::array<bool, 6> moved;
    };
    // Offsets run clockwise from the top left: 0 moves entry 1, 1 moves entries 2 and 3 (top
    // right), 2 moves entry 4, and 3 moves entries 0 and 5 (bottom left). Both copies of a
    // diagonal corner have to move, or the image would tear.
    for (const Case& c :
         {Case{0, {false, true, false, false, false, false}}, Case{1, {false, false, true, true, false, false}},
          Case{2, {false, false, false, false, true, false}}, Case{3, {true, false, false, false, false, true}}}) {
        // The modifier keeps its offsets between cases, so the previous one is cleared first.
        for (int corner = 0; corner < 4; ++corner) modifier.SetOffset(corner, {});
        modifier.SetOffset(c.corner, {-10, 0});
        Testing::StepFrames();
        const std::vector<GraphicVertex> after = image.mesh().Triangles();
        ASSERT_EQ(after.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            const Vector3 expected = before[i].position + (c.moved[i] ? Vector3(-10, 0, 0) : Vector3(0));
            EXPECT_EQ(after[i].position, expected) << "offset" << c.corner << ", corner " << i;
        }
    }
}

// ModifyMesh is called directly, because the object has no graphic to build a mesh. One triangle
// has three corners, short of the six that the corner offsets refer to.
TEST_F(MeshEffects, AnImageModifierLeavesAMeshOfFewerThanTwoTrianglesAlone) {
    auto& modifier = SceneObject::Create("lone").AddComponent<ImageModifier>();
    modifier.SetOffset(0, {5, 5});
    GraphicMesh triangle;
    triangle.SetTriangles({GraphicVertex{{0, 0, 0}}, GraphicVertex{{0, 1, 0}}, GraphicVertex{{1, 1, 0}}});
    const std::vector<GraphicVertex> before = triangle.vertices;
    modifier.ModifyMesh(triangle);
    ASSERT_EQ(triangle.vertices.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(triangle.vertices[i].position, before[i].position);

    GraphicMesh empty;
    modifier.ModifyMesh(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(MeshEffects, EmptyGraphicsDrawNothingButStillTakeThePointer) {
    auto& caster = Add<GraphicCaster>("caster", {0, 0, 50, 50});
    auto& empty = Add<EmptyRaycast>("empty", {-100, -100, 50, 50});
    Testing::StepFrames();
    EXPECT_TRUE(caster.mesh().IsEmpty());
    EXPECT_TRUE(empty.mesh().IsEmpty());
    std::vector<std::string> hit;
    // The points are the centres of the two rectangles: (270 + 25, 480 + 25) for the caster and
    // (270 - 75, 480 - 75) for the other. Each hits one graphic only, so the names come out in the
    // order of the points.
    for (const Vector2& at : {Vector2(295, 505), Vector2(195, 405)})
        for (const PointerHit& found : EventSystem::RaycastAll(at)) hit.push_back(found.sceneObject->name());
    EXPECT_EQ(hit, (std::vector<std::string>{"caster", "empty"}));
}

}  // namespace

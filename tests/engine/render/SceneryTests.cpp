/*
 * Draws small scenes and compares single pixels with the colours that one particular drawing order
 * or rule would leave there; the remaining tests check meshes, pooled textures and buffers, and
 * effect profiles without a scene. The scene tests set up a 64 by 64 screen and a camera, add
 * renderers with plain materials and then read the display, which draws the scene as it stands at
 * that moment. A test can therefore change one property and read again to see its effect. Screen
 * size and skybox are set globally rather than on a camera.
 */
#include "engine/base/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/world/SceneObject.h"
#include "engine/world/Transform.h"
#include "support/Testing.h"

namespace {

using namespace Engine;
using testing::HasSubstr;

constexpr Color32 Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};

Ref<Material> Plain(Color color) {
    const Ref<Material> material = New<Material>();
    material->blend = BlendMode::Opaque;
    material->SetColor("_Color", color);
    return material;
}

/// A quad in the plane z = 0 between two corners, as its own part.
void AddQuad(Mesh& mesh, Vector2 from, Vector2 to) {
    // The mesh is extended by copying its data, appending to the copies and setting them again.
    // Vertices go in before the triangles that name them, and triangles before the part that
    // covers them, because the mesh refuses indices and ranges that reach beyond its data.
    std::vector<Vector3> vertices = mesh.vertices();
    std::vector<int> triangles = mesh.triangles();
    const int first = static_cast<int>(vertices.size());
    for (const Vector2& corner : {from, Vector2(from.x, to.y), to, Vector2(to.x, from.y)})
        vertices.emplace_back(corner, 0);
    // The corners run lower left, upper left, upper right, lower right, so both triangles turn the
    // same way. For a second quad `first` is 4, which gives the indices 4, 5, 6, 6, 7, 4.
    for (const int index : {0, 1, 2, 2, 3, 0}) triangles.push_back(first + index);
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    std::vector<Mesh::Part> parts = mesh.parts;
    // A part is a start and a count within the indices: the second quad's part starts at 12 - 6 =
    // 6.
    parts.push_back({static_cast<uint32_t>(triangles.size() - 6), 6});
    mesh.SetParts(parts);
}

/// A camera over a 64 by 64 screen, a world unit to 32 pixels, at the origin's height and looking along z.
Camera& Overlooking() {
    Screen::Resize(64, 64);
    return Testing::OrthographicCamera(1);
}

TEST(MeshRenderers, AMeshIsDrawnPartByPartWithTheMaterialsInTheirOrderAndItsOwnMeshComesBeforeTheFilters) {
    Overlooking();
    const Ref<Mesh> halves = New<Mesh>();
    AddQuad(*halves, {-1, -1}, {0, 1});
    AddQuad(*halves, {0, -1}, {1, 1});
    SceneObject& object = SceneObject::Create("model");
    object.AddComponent<MeshFilter>().mesh = halves;
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterials({Plain(Color{1, 0, 0}), Plain(Color{0, 1, 0})});

    // Columns 16 and 48 lie at x = -0.5 and 0.5, the middles of the left and the right part.
    Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(16, 32), Red);
    EXPECT_EQ(screen.At(48, 32), Green);

    // The filter still holds the two halves, so a black column 16 shows that it is no longer
    // consulted. The new quad covers columns 48 to 64, and its single part takes the first
    // material, red.
    renderer.mesh = New<Mesh>();
    AddQuad(*renderer.mesh, {0.5f, -1}, {1, 1});
    screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(16, 32), Black);
    EXPECT_EQ(screen.At(56, 32), Red);
}

TEST(MeshRenderers, TransparentMeshesAreDrawnBySortingOrderThenFromFarToNear) {
    // Both squares cover the middle pixel and neither tests depth, so the one drawn last is seen.
    // The camera stands at z = -10, which puts them 10 and 15 units away. The far one is created
    // second, so drawing in order of creation would show blue in the first reading.
    Camera& camera = Overlooking();
    camera.orthographic = false;
    const auto square = [](const char* name, float z, Color color, int order) {
        SceneObject& object = SceneObject::Create(name);
        object.transform().SetPosition({0, 0, z});
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = New<Mesh>();
        AddQuad(*renderer.mesh, {-20, -20}, {20, 20});
        const Ref<Material> material = Plain(color);
        material->blend = BlendMode::Alpha;
        material->depthTest = false;
        renderer.SetSharedMaterial(material);
        renderer.sortingOrder = order;
        return &renderer;
    };
    square("near", 0, Color{1, 0, 0}, 0);
    MeshRenderer* far = square("far", 5, Color{0, 0, 1}, 0);
    EXPECT_EQ(Display::ReadPixels().At(32, 32), Red);
    far->sortingOrder = 1;
    EXPECT_EQ(Display::ReadPixels().At(32, 32), Blue);
}

TEST(MeshRenderers, MeshDataThatDoesNotFitItsCornersIsRefusedAndLeavesTheMeshAsItWas) {
    const Ref<Mesh> mesh = Mesh::Box({2, 4, 6});
    // Six faces with four corners each, as the normals differ from face to face, and two triangles
    // per face: 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(mesh->vertices().size(), 24u);
    EXPECT_EQ(mesh->triangles().size(), 36u);
    EXPECT_EQ(std::ranges::max(mesh->vertices(), {}, [](Vector3 v) { return v.z; }).z, 3);
    for (size_t corner = 0; corner < 24; ++corner)  // every face's normal points away from the middle
        EXPECT_GT(glm::dot(mesh->normals()[corner], mesh->vertices()[corner]), 0);

    // Each change runs against the same box, so a change that was partly applied could upset the
    // cases after it or the two checks at the end.
    const struct {
        std::function<void()> change;
        const char* error;
    } wrong[] = {
        {[&] {
             mesh->SetTriangles({0, 1});
         },
         "not whole triangles"},
        {[&] {
             // The 24 vertices are numbered 0 to 23, so 24 is the first number past the end.
             mesh->SetTriangles({0, 1, 24});
         },
         "names no vertex"},
        {[&] {
             mesh->SetTriangles({0, -1, 2});
         },
         "names no vertex"},
        {[&] {
             mesh->SetUV({{0, 0}});
         },
         "cannot take 1 texture coordinates"},
        {[&] { mesh->SetColors({Color::white()}); }, "cannot take 1 colours"},
        {[&] {
             // The range would end at 30 + 7 = 37, one past the last of the 36 indices.
             mesh->SetParts({{30, 7}});
         },
         "beyond its 36 indices"},
    };
    for (const auto& [change, error] : wrong) {
        try {
            change();
            ADD_FAILURE() << "no error for " << error;
        } catch (const Error& thrown) {
            EXPECT_THAT(thrown.what(), HasSubstr(error));
        }
    }
    EXPECT_EQ(mesh->triangles().size(), 36u);
    EXPECT_EQ(mesh->uv()[2], Vector2(1, 1));
}

TEST(Sky, ACameraThatClearsToTheSkyDrawsItByTheDirectionOfEachPixelWhereverTheCameraStands) {
    Camera& camera = Overlooking();
    camera.orthographic = false;
    camera.clear = CameraClear::Sky;
    camera.backgroundColor = Color{0, 1, 0};
    EXPECT_EQ(Display::ReadPixels().At(32, 32), Green);  // no sky yet

    // The vertex shader passes on a world position and the fragment shader divides it by w, so the
    // sign of y tells whether a pixel looks up or down: blue above the horizon, red below.
    const Ref<Material> sky = New<Material>(New<Shader>(R"(
#vertex
out vec4 v_direction;
void main() {
    gl_Position = _ObjectToClip * vec4(in_position, 1.0);
    v_direction = _ObjectToWorld * vec4(in_position.xy, 1.0, 1.0);
}
#fragment
in vec4 v_direction;
out vec4 color;
void main() {
    color = v_direction.y / v_direction.w > 0.0 ? vec4(0, 0, 1, 1) : vec4(1, 0, 0, 1);
}
)"));
    RenderSettings::SetSkybox(sky);
    Picture screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(32, 60), Blue);
    EXPECT_EQ(screen.At(32, 4), Red);

    // The camera now looks almost straight up from far below the origin. If its position counted,
    // y would be negative and both pixels red; by direction alone both are blue.
    camera.transform().SetPosition({0, -500, 0});
    camera.transform().SetRotation(LookRotation({0, 1, 0.01f}));
    screen = Display::ReadPixels();
    EXPECT_EQ(screen.At(32, 60), Blue);
    EXPECT_EQ(screen.At(32, 4), Blue);
}

TEST(TemporaryTextures, TheyAreHandedOutAgainByTheirSizeAndFormatAndAHalfFloatOneIsDrawnAndReadBack) {
    const RenderTextureDescriptor half{
        .width = 8, .height = 4, .format = RenderTextureFormat::ARGBHalf, .depthBufferBits = 0};
    const Ref<RenderTexture> first = RenderTexture::GetTemporary(half);
    EXPECT_EQ(first->descriptor(), half);
    RenderTexture::ReleaseTemporary(first);
    // Same size, but the format is left at its default, so the texture just given back does not
    // fit. The next request differs in its depth bits alone.
    EXPECT_NE(RenderTexture::GetTemporary({.width = 8, .height = 4}), first);
    RenderTextureDescriptor deep = half;
    deep.depthBufferBits = 16;
    EXPECT_NE(RenderTexture::GetTemporary(deep), first);
    EXPECT_EQ(RenderTexture::GetTemporary(half), first);
    // Sizes below one are raised to one.
    EXPECT_EQ(RenderTexture::GetTemporary({.width = 0, .height = -3})->size(), Vector2(1, 1));
    // One that was never lent, or is given back twice, is not handed out to somebody else.
    const Ref<RenderTexture> own = New<RenderTexture>(8, 4);
    RenderTexture::ReleaseTemporary(own);
    EXPECT_NE(RenderTexture::GetTemporary(own->descriptor()), own);
    // After two releases the texture may be lent once. If the pool held it twice, two borrowers
    // would draw into the same texture.
    RenderTexture::ReleaseTemporary(first);
    RenderTexture::ReleaseTemporary(first);
    EXPECT_EQ(RenderTexture::GetTemporary(half), first);
    EXPECT_NE(RenderTexture::GetTemporary(half), first);

    Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
    // Disabled, so the camera draws when Render is called and not as part of a frame.
    camera.SetEnabled(false);
    camera.targetTexture = first;
    camera.clear = CameraClear::Color;
    camera.backgroundColor = Color{0.25f, 0.5f, 1, 1};
    camera.Render();
    const Picture picture = first->ReadPixels();
    // The last column and row of the 8 by 4 texture. 0.25 * 255 = 63.75 and 0.5 * 255 = 127.5 are
    // rounded to 64 and 128.
    EXPECT_EQ(picture.At(7, 3), (Color32{64, 128, 255, 255}));
}

TEST(CommandBuffers, APooledBufferComesBackEmptyUnderItsNewName) {
    std::unique_ptr<CommandBuffer> buffer = CommandBufferPool::Get("first");
    buffer->SetGlobal("_Fade", 1.0f);
    // Kept for comparing addresses, since the release takes the buffer itself away.
    const CommandBuffer* kept = buffer.get();
    CommandBufferPool::Release(std::move(buffer));
    buffer = CommandBufferPool::Get("second");
    EXPECT_EQ(buffer.get(), kept);
    EXPECT_EQ(buffer->name, "second");
    EXPECT_TRUE(buffer->commands().empty());
}

TEST(PostProcessing, AProfileGivesItsDepthOfFieldWhoseFocusDistanceKeepsToItsFloor) {
    PostProcessProfile profile;
    EXPECT_EQ(profile.TryGet<DepthOfField>(), nullptr);
    // Adding a type that the profile already has gives the existing effect back, and asking for
    // the base class finds it too.
    auto& added = static_cast<DepthOfField&>(profile.Add(TypeOf<DepthOfField>()));
    EXPECT_EQ(profile.TryGet<DepthOfField>(), &added);
    EXPECT_EQ(&profile.Add(TypeOf<DepthOfField>()), &added);
    EXPECT_EQ(profile.TryGet<PostProcessEffect>(), &added);
    EXPECT_FALSE(added.focusDistance.overrideState);
    // Override stores the value and marks it as overridden; 0.01 is raised to the floor of 0.1,
    // while 7 passes unchanged.
    added.focusDistance.Override(0.01f);
    EXPECT_EQ(added.focusDistance.value, 0.1f);
    added.focusDistance.Override(7);
    EXPECT_EQ(added.focusDistance.value, 7);
    EXPECT_TRUE(added.focusDistance.overrideState);
}

}  // namespace

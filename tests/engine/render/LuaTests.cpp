#include "support/LuaTest.h"

namespace {

using LuaRendering = Testing::LuaTest;

TEST_F(LuaRendering, ScriptsSetUpCamerasAndMaterialsAndReadWhatWasDrawn) {
    Run(R"(
        local target = Engine.RenderTexture(8, 8)
        local camera = Engine.SceneObject("camera"):AddComponent(Engine.Camera)
        camera.targetTexture = target
        camera.clear = Engine.CameraClear.Color
        camera.backgroundColor = Engine.Color(1, 0, 0, 1)
        camera.enabled = false
        camera:Render()
        same(target:ReadPixels():GetPixel(3, 3).r, 1)

        local material = Engine.Material()
        material:SetKeyword("GRAY", true)
        same(material:HasKeyword("GRAY"), true)
        fails("cannot be a shader keyword", material.SetKeyword, material, "no good", true)
        Engine.Material.SetGlobalFloat("_Fade", 0.5)
    )");
}

}  // namespace

namespace {

TEST_F(LuaRendering, ScriptsBuildMeshesSetTheSkyTakeTemporaryTexturesAndReachTheFocusDistance) {
    Run(R"(
        local model = Engine.SceneObject("model")
        local filter = model:AddComponent(Engine.MeshFilter)
        filter.mesh = Engine.Mesh.Box(Engine.Vector3(1, 2, 3))
        local renderer = model:AddComponent(Engine.MeshRenderer)
        same(renderer.drawnMesh.vertexCount, 24)
        local mesh = Engine.Mesh()
        mesh.vertices = {Engine.Vector3(0, 0, 0), Engine.Vector3(0, 1, 0), Engine.Vector3(1, 0, 0)}
        mesh.triangles = {0, 1, 2}
        renderer.mesh = mesh
        same(renderer.drawnMesh.vertexCount, 3)
        fails("names no vertex", function() mesh.triangles = {0, 1, 3} end)

        Engine.RenderSettings.skybox = Engine.Material()
        same(Engine.IsAlive(Engine.RenderSettings.skybox), true)

        local half = Engine.RenderTexture.GetTemporary(4, 2, Engine.RenderTextureFormat.ARGBHalf, 0)
        same(half.format, Engine.RenderTextureFormat.ARGBHalf)
        same(half.descriptor.depthBufferBits, 0)
        Engine.RenderTexture.ReleaseTemporary(half)

        local profile = Engine.PostProcessProfile()
        same(profile:TryGet(Engine.DepthOfField), nil)
        local dof = profile:Add(Engine.DepthOfField)
        same(profile:TryGet(Engine.DepthOfField), dof)
        same(dof.focusDistance.value, 10)
    )");
}

}  // namespace

/*
 * Drives cameras, materials, meshes and render settings from Lua, with most checks made inside the
 * scripts and the camera's picture read back from C++.
 */
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/world/SceneObject.h"
#include "support/LuaTest.h"

namespace {

using LuaRendering = Testing::LuaTest;

TEST_F(LuaRendering, ScriptsSetUpCamerasAndMaterials) {
    // The camera is disabled so that the explicit Render call is what fills the texture. A keyword
    // with a space in it must be refused when the list is set.
    Run(R"(
        local target = Engine.RenderTexture(8, 8)
        local camera = Engine.SceneObject("camera"):AddComponent(Engine.Camera)
        camera.targetTexture = target
        camera.clear = Engine.CameraClear.Color
        camera.backgroundColor = Engine.Color(1, 0, 0, 1)
        camera.enabled = false
        camera:Render()

        local material = Engine.Material()
        material.keywords = {"GRAY"}
        same(material:HasKeyword("GRAY"), true)
        fails("cannot be a shader keyword", function() material.keywords = {"no good"} end)
        Engine.Material.SetGlobalFloat("_Fade", 0.5)
    )");
    Engine::Camera* camera = Engine::SceneObject::Find("camera")->GetComponent<Engine::Camera>();
    // Nothing is in view, so a pixel anywhere in the texture shows the red background.
    EXPECT_EQ(camera->targetTexture->ReadPixels().At(3, 3).r, 255);
}

TEST_F(LuaRendering, ScriptsBuildMeshesSetTheSkyAndReachTheFocusDistance) {
    // Three vertices allow the indices 0 to 2, so a triangle that names 3 fails. No script
    // variable holds the skybox material, so the settings must keep it alive. The focus distance
    // of 10 is the default, as nothing sets it.
    Run(R"(
        local model = Engine.SceneObject("model")
        local renderer = model:AddComponent(Engine.MeshRenderer)
        local mesh = Engine.Mesh()
        mesh.vertices = {Engine.Vector3(0, 0, 0), Engine.Vector3(0, 1, 0), Engine.Vector3(1, 0, 0)}
        mesh.triangles = {0, 1, 2}
        renderer.mesh = mesh
        same(renderer.mesh.vertexCount, 3)
        fails("names no vertex", function() mesh.triangles = {0, 1, 3} end)

        Engine.RenderSettings.skybox = Engine.Material()
        same(Engine.IsAlive(Engine.RenderSettings.skybox), true)

        local dof = Engine.PostProcessProfile():Add(Engine.DepthOfField)
        same(dof.focusDistance.value, 10)
    )");
}

}  // namespace

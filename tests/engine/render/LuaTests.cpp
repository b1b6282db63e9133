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

#include "engine/render/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/world/Frame.h"

namespace Engine {

void RegisterRenderTypes() {
    RegisterEnum<CameraClear>(
        "Engine.CameraClear",
        {{"Sky", CameraClear::Sky}, {"Color", CameraClear::Color}, {"DepthOnly", CameraClear::DepthOnly}});
    Register<Camera, Component>("Engine.Camera");
    Register<RenderTexture, Texture>("Engine.RenderTexture");
    Register<Mesh, Asset>("Engine.Mesh");
    Register<CommandBuffer>("Engine.CommandBuffer");
    Register<RenderFeature, Asset>("Engine.RenderFeature");
    Register<Renderer, Component>("Engine.Renderer");
    Register<SpriteRenderer, Renderer>("Engine.SpriteRenderer");
    Register<DebugLines>("Engine.DebugLines");
    Frame::On(Frame::Phase::Input, &DebugLines::Expire);
    Frame::On(Frame::Phase::Draw, &Display::DrawFrame);
}

}  // namespace Engine

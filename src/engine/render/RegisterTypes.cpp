/*
 * Makes the rendering types known to the engine's type system under their "Engine." names and
 * hooks two functions into the frame. RegisterRenderTypes is the entry point: it registers the
 * core types itself, then calls the two helpers for scenery and lighting, and last attaches the
 * frame handlers. The order puts a base registered here ahead of the types that derive from it, so
 * the helpers can rely on Renderer being there.
 */
#include "engine/render/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/Lightmapping.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

/// Meshes in the world, the sky, the formats of drawn-into textures and the post-processing settings.
void RegisterScenery() {
    Register<Mesh::Part>("Engine.Mesh.Part");
    // The second template argument names the C++ base class, here Component, and has to follow the
    // class declaration if that changes.
    Register<MeshFilter, Component>("Engine.MeshFilter");
    Register<MeshRenderer, Renderer>("Engine.MeshRenderer");
    Register<RenderSettings>("Engine.RenderSettings");
    RegisterEnum<RenderTextureFormat>("Engine.RenderTextureFormat", {{"ARGB32", RenderTextureFormat::ARGB32},
                                                                     {"ARGBHalf", RenderTextureFormat::ARGBHalf}});
    Register<RenderTextureDescriptor>("Engine.RenderTextureDescriptor");
    Register<MinFloatParameter>("Engine.MinFloatParameter");
    // The base effect comes before DepthOfField, which names it as its base. A new kind of effect
    // belongs after this line as well.
    Register<PostProcessEffect, Asset>("Engine.PostProcessEffect");
    Register<DepthOfField, PostProcessEffect>("Engine.DepthOfField");
    Register<PostProcessProfile, Asset>("Engine.PostProcessProfile");
}

void RegisterLightingTypes() {
    // Each name is paired with its value by hand, so an enumerator added to the C++ enum has no
    // name here until a pair is added too.
    RegisterEnum<LightmapMode>("Engine.LightmapMode", {{"NonDirectional", LightmapMode::NonDirectional},
                                                       {"CombinedDirectional", LightmapMode::CombinedDirectional}});
    Register<LightmapData>("Engine.LightmapData");
    Register<ProbeCoefficients>("Engine.ProbeCoefficients");
    Register<LightProbes, Asset>("Engine.LightProbes");
    Register<BakedLighting>("Engine.BakedLighting");

    RegisterEnum<LightType>(
        "Engine.LightType",
        {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    RegisterEnum<BakeKind>("Engine.BakeKind",
                           {{"Live", BakeKind::Live}, {"Baked", BakeKind::Baked}, {"Mixed", BakeKind::Mixed}});
    RegisterEnum<MixedLighting>("Engine.MixedLighting", {{"IndirectOnly", MixedLighting::IndirectOnly},
                                                         {"ShadowMask", MixedLighting::ShadowMask},
                                                         {"Subtractive", MixedLighting::Subtractive}});
    Register<BakeResult>("Engine.BakeResult");
    Register<Light, Component>("Engine.Light");
}

}  // namespace

void RegisterRenderTypes() {
    RegisterEnum<CameraClear>(
        "Engine.CameraClear",
        {{"Sky", CameraClear::Sky}, {"Color", CameraClear::Color}, {"DepthOnly", CameraClear::DepthOnly}});
    Register<Camera, Component>("Engine.Camera");
    Register<RenderTexture, Texture>("Engine.RenderTexture");
    Register<Mesh, Asset>("Engine.Mesh");
    Register<CommandBuffer>("Engine.CommandBuffer");
    Register<RenderFeature, Asset>("Engine.RenderFeature");
    // Renderer is registered before SpriteRenderer below and before MeshRenderer, which follows in
    // RegisterScenery.
    Register<Renderer, Component>("Engine.Renderer");
    Register<SpriteRenderer, Renderer>("Engine.SpriteRenderer");
    Register<DebugLines>("Engine.DebugLines");
    RegisterScenery();
    RegisterLightingTypes();
    // Both handlers are static functions tied to a phase of the frame: Expire runs in Input,
    // DrawFrame in Draw.
    Frame::On(Frame::Phase::Input, &DebugLines::Expire);
    Frame::On(Frame::Phase::Draw, &Display::DrawFrame);
}

}  // namespace Engine

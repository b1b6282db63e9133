/*
 * Registers textures, sprites, atlases, shaders and materials under their "Engine." names, with
 * the enums that belong to them. `Asset` is named as the base of the asset types, and
 * `RegisterAssetTypes` registers it before it calls in here. The settings that a material stores
 * are registered ahead of `Material` itself.
 */
#include "engine/assets/RegisterGraphicAssets.h"

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

// Covers the types behind the `blend` and `stencil` fields that `Material` saves.
void RegisterMaterialSettings() {
    // The texts are independent of the C++ names: renaming an enumerator leaves its text as it
    // was, and a new enumerator has no text until a pair is added here.
    RegisterEnum<BlendMode>("Engine.BlendMode", {{"Opaque", BlendMode::Opaque},
                                                 {"Alpha", BlendMode::Alpha},
                                                 {"Premultiplied", BlendMode::Premultiplied},
                                                 {"Additive", BlendMode::Additive},
                                                 {"Multiply", BlendMode::Multiply}});
    RegisterEnum<StencilTest>("Engine.StencilTest", {{"Always", StencilTest::Always},
                                                     {"Never", StencilTest::Never},
                                                     {"Equal", StencilTest::Equal},
                                                     {"NotEqual", StencilTest::NotEqual},
                                                     {"Less", StencilTest::Less},
                                                     {"LessOrEqual", StencilTest::LessOrEqual},
                                                     {"Greater", StencilTest::Greater},
                                                     {"GreaterOrEqual", StencilTest::GreaterOrEqual}});
    RegisterEnum<StencilOperation>("Engine.StencilOperation", {{"Keep", StencilOperation::Keep},
                                                               {"Zero", StencilOperation::Zero},
                                                               {"Replace", StencilOperation::Replace},
                                                               {"Increment", StencilOperation::Increment},
                                                               {"Decrement", StencilOperation::Decrement},
                                                               {"Invert", StencilOperation::Invert}});
    // Comes after the two enums that its `test` and `operation` fields use. It is a plain value
    // inside a material, so it has no base type here.
    Register<StencilState>("Engine.StencilState");
}

}  // namespace

void RegisterGraphicAssets() {
    RegisterEnum<TextureFilter>("Engine.TextureFilter",
                                {{"Point", TextureFilter::Point}, {"Bilinear", TextureFilter::Bilinear}});
    RegisterEnum<TextureWrap>("Engine.TextureWrap", {{"Repeat", TextureWrap::Repeat}, {"Clamp", TextureWrap::Clamp}});
    // The second template argument is the base, which lets a lookup that asks for an `Asset`
    // accept these types.
    Register<Texture, Asset>("Engine.Texture");
    Register<Sprite, Asset>("Engine.Sprite");
    Register<Atlas, Asset>("Engine.Atlas");
    Register<Shader, Asset>("Engine.Shader");
    RegisterMaterialSettings();
    Register<Material, Asset>("Engine.Material");
}

}  // namespace Engine

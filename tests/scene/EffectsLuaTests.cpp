#include "support/LuaTest.h"

namespace {

using ScriptedEffects = Testing::LuaTest;

// Scenes and templates set the blur and the dissolve up; scripts find neither by name.
TEST_F(ScriptedEffects, TheBlurAndTheDissolveHaveNoGlobalName) {
    Run(R"(
        assert(rawget(_G, "DissolveEffectGenerator") == nil)
        assert(rawget(_G, "BlurRendererFeature") == nil)
        assert(rawget(_G, "GrabBluredTextureRendererPass") == nil)
    )");
}

}  // namespace

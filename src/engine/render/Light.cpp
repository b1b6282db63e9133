/*
 * Ties the members of a light and of its bake result to the names they are saved under.
 */
#include "engine/render/Light.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void BakeResult::Describe(TypeBuilder<BakeResult>& type) {
    type.Constructor<>()
        .Saved("isBaked", &BakeResult::isBaked)
        .Saved("bakeKind", &BakeResult::bakeKind)
        .Saved("mixedLighting", &BakeResult::mixedLighting)
        .Saved("probeOcclusionLightIndex", &BakeResult::probeOcclusionLightIndex)
        .Saved("occlusionMaskChannel", &BakeResult::occlusionMaskChannel);
}

void Light::Describe(TypeBuilder<Light>& type) {
    // The strings are the saved names, so renaming a member leaves them as they are, but changing
    // a string changes the saved form.
    type.Saved("kind", &Light::kind)
        .Saved("color", &Light::color)
        .Saved("intensity", &Light::intensity)
        .Saved("range", &Light::range)
        .Saved("bakeResult", &Light::bakeResult);
}

}  // namespace Engine

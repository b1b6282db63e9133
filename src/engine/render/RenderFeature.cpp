/*
 * Lets an inactive feature skip its turn without being set up, and calls Create once, on its first
 * active turn.
 */
#include "engine/render/RenderFeature.h"

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void RenderFeature::Describe(TypeBuilder<RenderFeature>& type) { type.Saved("active", &RenderFeature::active); }

void RenderFeature::Contribute(PassQueue& renderer, const RenderingData& data) {
    if (!active) return;
    if (!std::exchange(m_created, true)) Create();
    AddRenderPasses(renderer, data);
}

}  // namespace Engine

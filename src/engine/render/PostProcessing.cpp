/*
 * Holds post-processing settings as a list of effects that are looked up by type. Add searches
 * with TryGet first, so asking twice for one type gives the same effect.
 */
#include "engine/render/PostProcessing.h"

#include <algorithm>
#include <cmath>

#include "engine/meta/TypeBuilder.h"

namespace Engine {

void MinFloatParameter::Describe(TypeBuilder<MinFloatParameter>& type) {
    type.Saved("value", &MinFloatParameter::value)
        .Saved("min", &MinFloatParameter::min)
        .Saved("overrideState", &MinFloatParameter::overrideState);
}

void MinFloatParameter::Override(float to) {
    // NaN has to be caught here, because std::max(NaN, min) would return the NaN. With a min of
    // 0.1, -3 is stored as 0.1.
    if (std::isnan(to)) return;
    value = std::max(to, min);
    overrideState = true;
}

void PostProcessEffect::Describe(TypeBuilder<PostProcessEffect>& type) {
    type.Saved("active", &PostProcessEffect::active);
}

void DepthOfField::Describe(TypeBuilder<DepthOfField>& type) {
    type.Constructor<>().Saved("focusDistance", &DepthOfField::focusDistance);
}

void PostProcessProfile::Describe(TypeBuilder<PostProcessProfile>& type) {
    type.Constructor<>()
        .Saved("components", &PostProcessProfile::components)
        .Method("Add", [](PostProcessProfile& self, const Type& of) -> PostProcessEffect& { return self.Add(of); });
}

PostProcessEffect* PostProcessProfile::TryGet(const Type& type) const {
    for (const Ref<PostProcessEffect>& effect : components) {
        // Empty entries are skipped. List order decides when several effects match, for instance
        // one of the type itself and one derived from it.
        if (effect && TypeOf(*effect).IsA(type)) return effect.Get();
    }
    return nullptr;
}

PostProcessEffect& PostProcessProfile::Add(const Type& type) {
    if (PostProcessEffect* found = TryGet(type)) return *found;
    if (!type.IsA(TypeOf<PostProcessEffect>())) throw Error("{} is not a post-processing effect", type.fullName());
    Ref<Object> made = type.Create();
    // Create gives a plain Object, so the cast confirms that an effect was really made before it
    // joins the list.
    auto* effect = dynamic_cast<PostProcessEffect*>(made.Get());
    if (!effect) throw Error("{} cannot be made", type.fullName());
    components.emplace_back(effect);
    return *effect;
}

}  // namespace Engine

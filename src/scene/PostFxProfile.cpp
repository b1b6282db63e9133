/*
 * Registers the saved fields of the screen effects and keeps a bounded setting at or above its
 * floor.
 */
#include "scene/PostFxProfile.h"

#include <cmath>

#include "engine/meta/TypeBuilder.h"

using namespace Engine;

void MinFloatParameter::Describe(TypeBuilder<MinFloatParameter>& type) {
    type.Saved("value", &MinFloatParameter::value).Saved("min", &MinFloatParameter::min);
}

void MinFloatParameter::Set(float wanted) {
    // With a floor of 0.1, 0.05 becomes 0.1 and 3 stays 3. NaN needs its own test, because
    // std::max would return it as the first argument.
    if (!std::isnan(wanted)) value = std::max(wanted, min);
}

void PostFxEffect::Describe(TypeBuilder<PostFxEffect>& type) { type.Saved("active", &PostFxEffect::active); }

void DepthOfField::Describe(TypeBuilder<DepthOfField>& type) {
    type.Saved("focusDistance", &DepthOfField::focusDistance);
}

void PostFxProfile::Describe(TypeBuilder<PostFxProfile>& type) { type.Saved("components", &PostFxProfile::components); }

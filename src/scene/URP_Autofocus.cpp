/*
 * Keeps the depth of field focused on whatever lies at the centre of the camera's view. `Start`
 * finds the effect and the camera; without either, `Update` does nothing. On the frames it acts,
 * `Goal` casts a ray to choose a distance and `Update` moves the focus part of the way there.
 */
#include "scene/URP_Autofocus.h"

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

using namespace Engine;

namespace {

/// The ray stops this short of the default distance.
constexpr float RayShortfall = 0.1f;

}  // namespace

void URP_Autofocus::Describe(TypeBuilder<URP_Autofocus>& type) {
    type.Saved("postFxProfile", &URP_Autofocus::postFxProfile)
        .Saved("mask", &URP_Autofocus::mask)
        .Saved("defaultDistance", &URP_Autofocus::defaultDistance)
        .Saved("minDistance", &URP_Autofocus::minDistance)
        .Saved("focusSpeed", &URP_Autofocus::focusSpeed)
        .Saved("updateFrequency", &URP_Autofocus::updateFrequency);
}

void URP_Autofocus::Awake() { thisTransform = &transform(); }

void URP_Autofocus::Start() {
    dof = postFxProfile ? postFxProfile->TryGet<DepthOfField>() : nullptr;
    viewportCenter = {0.5f, 0.5f, 0};
    cameraMain = GetComponent<Camera>();
}

void URP_Autofocus::Update() {
    // The effect may have gone with its profile since the start.
    if (!dof || !cameraMain) return;
    // The lower limit of 1 avoids a division by zero. With a frequency of 10, frames 10, 20 and 30
    // are used.
    if (Time::frameCount() % std::max(updateFrequency, 1) != 0) return;
    const std::optional<float> goal = Goal();
    if (!goal) return;
    MinFloatParameter& focus = *dofDistanceParametar();
    // Covers a fraction of the remaining gap in each pass: with a speed of 0.1, a focus of 10
    // heading for 20 goes to 11, then 11.9. A speed of 1 or more jumps straight to the goal.
    focus.Override(focus.value + (*goal - focus.value) * Clamp01(focusSpeed));
}

std::optional<float> URP_Autofocus::Goal() {
    ray = cameraMain->ViewportPointToRay(Vector2(viewportCenter));
    // A default distance of 10 gives a ray of 9.9; the limit keeps the length from going negative
    // for very small defaults.
    const float reach = std::max(defaultDistance - RayShortfall, 0.0f);
    if (Physics::Raycast(ray, hit, reach, mask)) {
        // Things closer than `minDistance` are focused as if they stood at that distance.
        hitDistance = std::max(hit.distance, minDistance);
        return hitDistance;
    }
    hit = {};
    // With nothing hit, a nearer focus drifts back out to the default, while one at or beyond it
    // stays put.
    if (dofDistanceParametar()->value < defaultDistance) return defaultDistance;
    return std::nullopt;
}

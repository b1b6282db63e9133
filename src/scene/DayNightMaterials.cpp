/*
 * Applies the time of day to materials: tints, cloud textures, emission, light beams and the sky.
 * The components do not call one another; apart from LightBeam, which acts once in Start, they
 * wait for calls from outside with a time or a night flag. The cloud and emission components look
 * up their renderer in Start, so switches made earlier have no effect. The sky controller instead
 * fetches the scene's skybox anew at every call.
 */
#include "scene/DayNightMaterials.h"

#include <cmath>
#include <limits>

#include "engine/meta/TypeBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/world/SceneObject.h"
#include "util/FileUtils.h"

using namespace Engine;

namespace XFramework {

void ChangeMaterial::Describe(TypeBuilder<ChangeMaterial>& type) {
    type.Saved("gradient", &ChangeMaterial::gradient)
        .Saved("geometry", &ChangeMaterial::geometry)
        .Method("ChangeColor", &ChangeMaterial::ChangeColor);
}

void ChangeMaterial::ChangeColor(float time) {
    if (!geometry) return;
    const Color color = gradient.Evaluate(time);
    for (const Ref<Material>& material : geometry->materials()) {
        // A renderer may have empty material slots; they are passed over and the rest are still
        // tinted.
        if (material) material->SetColor("_BaseColor", color);
    }
}

void ChangeMaterial_Cloud::Describe(TypeBuilder<ChangeMaterial_Cloud>& type) {
    type.Saved("gradient", &ChangeMaterial_Cloud::gradient)
        .Field("myCloudNightTexure", &ChangeMaterial_Cloud::myCloudNightTexure)
        .Field("myTexture", &ChangeMaterial_Cloud::myTexture)
        .Method("ChangeDayOrNight", &ChangeMaterial_Cloud::ChangeDayOrNight);
}

void ChangeMaterial_Cloud::Start() {
    _renderer = GetComponent<Renderer>();
    if (_renderer) {
        // The day texture is remembered before any swap can happen, since ChangeDayOrNight does
        // nothing until _renderer is set. Without this copy there would be no way back from night
        // to day.
        if (Material* own = _renderer->material()) myTexture = own->GetTexture("_MainGradientTexture");
    }
    myCloudNightTexure = FileUtils::GetCloudNightTexture(gradient);
}

void ChangeMaterial_Cloud::ChangeDayOrNight(bool isNight) {
    if (!_renderer) return;
    if (Material* own = _renderer->material()) {
        own->SetTexture("_MainGradientTexture", isNight ? myCloudNightTexure : myTexture);
    }
}

void ChangeMaterial_Emission::Describe(TypeBuilder<ChangeMaterial_Emission>& type) {
    type.Method("ChangeDayOrNight", &ChangeMaterial_Emission::ChangeDayOrNight);
}

void ChangeMaterial_Emission::Start() { _renderer = GetComponent<Renderer>(); }

void ChangeMaterial_Emission::ChangeDayOrNight(bool isNight) {
    if (!_renderer) return;
    if (Material* own = _renderer->material()) own->SetKeyword("_EMISSION", isNight);
}

void LightBeam::Describe(TypeBuilder<LightBeam>& type) {
    type.Saved("color", &LightBeam::color)
        .Saved("intensity", &LightBeam::intensity)
        .Saved("intensityMultiplier", &LightBeam::intensityMultiplier)
        .Saved("beamGeometry", &LightBeam::beamGeometry);
}

void LightBeam::Start() {
    if (!beamGeometry) return;
    Material* own = beamGeometry->material();
    if (!own) return;
    own->SetColor("_Color", color);
    // With the default values the material gets 0.5 * 1 = 0.5. Changing either field after Start
    // does not reach the material.
    own->SetFloat("_Intensity", intensityMultiplier * intensity);
}

}  // namespace XFramework

void DayNightController::Describe(TypeBuilder<DayNightController>& type) {
    type.Saved("_TopColor", &DayNightController::_TopColor)
        .Saved("_MiddleColor", &DayNightController::_MiddleColor)
        .Saved("_BottomColor", &DayNightController::_BottomColor)
        .Method("SetTimeOfDay", &DayNightController::SetTimeOfDay)
        .Method("SetStar", &DayNightController::SetStar);
}

void DayNightController::SetTimeOfDay(float time) {
    // Fetched at each call, so that a sky replaced in the meantime is the one that gets coloured.
    _skybox = RenderSettings::skybox();
    if (!_skybox) return;
    _skybox->SetColor("_Color1", _TopColor.Evaluate(time));
    _skybox->SetColor("_Color2", _MiddleColor.Evaluate(time));
    _skybox->SetColor("_Color3", _BottomColor.Evaluate(time));
}

void DayNightController::SetStar(float count) {
    _skybox = RenderSettings::skybox();
    if (!_skybox) return;
    // Zero within the rounding of a float: a thousandth of a thousandth of the count, or a few of the least steps.
    const float magnitude = std::abs(count);
    // A count of 0 is below the tiny absolute bound and turns the stars off; the relative bound
    // alone would be 0 as well, and 0 < 0 is false. A count of 1 is compared with 1e-6 and turns
    // them on, and a negative count acts like its magnitude.
    const bool none = magnitude < std::max(1e-6f * magnitude, 8 * std::numeric_limits<float>::denorm_min());
    _skybox->SetKeyword("_SHOW_STARS_ON", !none);
}

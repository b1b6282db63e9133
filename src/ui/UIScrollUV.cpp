/*
 * Copies the assigned material at start, writes the scroll settings into the copy and hands it to
 * the image, so objects that share a material can scroll differently. The settings are read only
 * then: changing `speed` afterwards does not reach the copy.
 */
#include "ui/UIScrollUV.h"

#include "engine/base/Error.h"
#include "engine/base/Random.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"

void UIScrollUV::Describe(Engine::TypeBuilder<UIScrollUV>& type) {
    type.Saved("material", &UIScrollUV::material)
        .Saved("startOffset", &UIScrollUV::startOffset)
        .Saved("randomStartOffset", &UIScrollUV::randomStartOffset)
        .Saved("speed", &UIScrollUV::speed)
        .Saved("horizontal", &UIScrollUV::horizontal);
}

void UIScrollUV::Start() {
    if (!material) throw Engine::Error("UIScrollUV on \"{}\" has no material", name());
    _mat = material->Copy();
    // Replaces the saved offset, so it has to happen before `_UVOffset` is written.
    if (randomStartOffset) startOffset = Engine::Random::Range(0.0f, 1.0f);
    _mat->SetFloat("_Switch", 1);
    _mat->SetFloat("_Speed", speed);
    _mat->SetFloat("_Horizontal", horizontal ? 1.0f : 0.0f);
    _mat->SetFloat("_UVOffset", startOffset);
    if (auto* image = GetComponent<Engine::Image>()) image->SetMaterial(_mat.Get());
}

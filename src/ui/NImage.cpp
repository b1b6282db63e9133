/*
 * Shows sprites taken from an atlas as override sprites, one picked by name or all of them in turn
 * by index. Both classes wake their atlas use in `Awake` and release it in `OnDestroy`. The
 * animation has no run flag besides the enabled state: `Play` and `Pause` set it, and `Update`
 * clears it once there is nothing to animate.
 */
#include "ui/NImage.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

void NImage::Describe(Engine::TypeBuilder<NImage>& type) {
    type.Saved("atlas", &NImage::atlas, &NImage::SetAtlas)
        .Method("SetSprite", Engine::Overload<std::string_view>(&NImage::SetSprite));
}

void NImage::SetSprite(std::string_view spriteName) {
    if (!atlas()) return;
    Engine::Sprite* found = atlas()->get(spriteName);
    SetOverrideSprite(found);
    if (!found) Engine::Log::Error("sprite not found. name=[{}]", spriteName);
}

void NImage::Awake() {
    Image::Awake();
    m_Atlas.Wake();
}

void NImage::OnDestroy() {
    Image::OnDestroy();
    m_Atlas.Release();
    Image::SetSprite(nullptr);
    SetOverrideSprite(nullptr);
}

void NImageAnimation::Describe(Engine::TypeBuilder<NImageAnimation>& type) {
    type.Saved("atlas", &NImageAnimation::atlas, &NImageAnimation::SetAtlas)
        .Saved("speed", &NImageAnimation::m_Speed)
        .Saved("playOnAwake", &NImageAnimation::m_PlayOnAwake)
        .Method("Play", &NImageAnimation::Play)
        .Method("Pause", &NImageAnimation::Pause)
        .Method("Resume", &NImageAnimation::Resume)
        .Method("Reset", &NImageAnimation::Reset);
}

void NImageAnimation::Reset() {
    SetEnabled(false);
    m_Timer = 0;
    m_Index = 0;
    if (HasPictures()) SetOverrideSprite(atlas()->get(0));
}

void NImageAnimation::Awake() {
    Image::Awake();
    m_Atlas.Wake();
    // With `m_PlayOnAwake` off the enabled state stays as it was, so a component that is already
    // enabled runs anyway.
    if (m_PlayOnAwake) Play();
}

void NImageAnimation::OnDestroy() {
    Image::OnDestroy();
    m_Atlas.Release();
}

void NImageAnimation::Update() {
    if (m_Speed == 0) {
        SetEnabled(false);
        return;
    }
    m_Timer += Engine::Time::deltaTime();
    if (m_Timer <= m_Speed) return;
    // What is left over of the interval is dropped, so a long frame shows the next picture and no more.
    m_Timer = 0;
    ++m_Index;
    // An atlas with a single picture stops here after one interval.
    if (!atlas() || atlas()->count() < 2) {
        SetEnabled(false);
        return;
    }
    // Three pictures run 0, 1, 2, 0; this also catches an index left over from a larger atlas.
    if (m_Index >= atlas()->count()) m_Index = 0;
    SetOverrideSprite(atlas()->get(m_Index));
}

}  // namespace XFramework::UI

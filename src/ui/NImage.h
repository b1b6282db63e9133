#pragma once

#include <string_view>

#include "engine/ui/Image.h"
#include "ui/SpriteAtlas.h"

namespace XFramework::UI {

/// An image that shows sprites of a `SpriteAtlas` by name.
class NImage : public Engine::Image {
public:
    static void Describe(Engine::TypeBuilder<NImage>& type);

    SpriteAtlas* atlas() const { return m_Atlas.get(); }
    void SetAtlas(SpriteAtlas* atlas) { m_Atlas.Set(atlas); }
    /// Shows the atlas's sprite of that name over the image's own; an unknown name is logged and shows its own.
    /// Without an atlas it does nothing.
    void SetSprite(std::string_view spriteName);
    using Image::SetSprite;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AtlasUse m_Atlas;
};

/// A looping flip-book over every sprite of its atlas, `speed` seconds to a picture. It runs while it is enabled.
class NImageAnimation : public Engine::Image {
public:
    static void Describe(Engine::TypeBuilder<NImageAnimation>& type);

    SpriteAtlas* atlas() const { return m_Atlas.get(); }
    void SetAtlas(SpriteAtlas* atlas) { m_Atlas.Set(atlas); }

    /// `Play` and `Resume` run it only when the atlas has a sprite to show.
    void Play() { SetEnabled(HasPictures()); }
    void Pause() { SetEnabled(false); }
    void Resume() { Play(); }
    /// Stops at the first picture.
    void Reset();

    float m_Speed = 0;
    bool m_PlayOnAwake = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Update() override;
    bool HasPictures() const { return atlas() && atlas()->count() > 0; }

    AtlasUse m_Atlas;
    float m_Timer = 0;
    int m_Index = 0;
};

}  // namespace XFramework::UI

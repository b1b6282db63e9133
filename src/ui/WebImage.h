#pragma once

#include <string>

#include "content/AssetHolder.h"
#include "engine/ui/RawImage.h"

namespace XFramework::UI {

/// A raw image that names a remote picture. Its loader does nothing: no code of the shell fetches these pictures.
class WebImage : public Engine::RawImage {
public:
    static void Describe(Engine::TypeBuilder<WebImage>& type);

    void LoadFromCacheOrDownload(const std::string& /*head*/) {}

    std::string url;
    bool IsLocalResource = true;
    Engine::Ref<ObjectHolder> m_SpriteAtlas;
    int IndexHead = 0;
};

}  // namespace XFramework::UI

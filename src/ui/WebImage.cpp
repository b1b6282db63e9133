#include "ui/WebImage.h"

#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {

// Scenes may set its fields; Lua has no use for it.
void WebImage::Describe(Engine::TypeBuilder<WebImage>& type) {
    type.SavedOnly("url", &WebImage::url)
        .SavedOnly("IsLocalResource", &WebImage::IsLocalResource)
        .SavedOnly("m_SpriteAtlas", &WebImage::m_SpriteAtlas)
        .SavedOnly("IndexHead", &WebImage::IndexHead);
}

}  // namespace XFramework::UI

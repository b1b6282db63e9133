#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

/// Tells Lua which kind of element a localisation key fills on its object: 1 a text, 2 an image, 3 a raw image.
class LocalizationPrefabTool : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LocalizationPrefabTool>& type);

    /// Takes the key and the element's kind; true unless the key is 0.
    bool BindKey(int id);

    Engine::Text* mText();
    Engine::Image* mImage();
    Engine::RawImage* mRawImage();

    int32_t languageKey = 0;
    int32_t type = 0;

private:
    template <class T>
    T* Find(Engine::Ref<T>& cache);

    Engine::Ref<Engine::Text> m_Text;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::RawImage> m_RawImage;
};

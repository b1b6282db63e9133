/*
 * Records which kind of element shares the object, as a number beside the key that fills it. The
 * elements are looked up on demand and remembered, through one template that serves all three
 * kinds.
 */
#include "ui/LocalizationPrefabTool.h"

#include "engine/meta/TypeBuilder.h"

void LocalizationPrefabTool::Describe(Engine::TypeBuilder<LocalizationPrefabTool>& type) {
    type.Saved("languageKey", &LocalizationPrefabTool::languageKey)
        .Saved("type", &LocalizationPrefabTool::type)
        .Method("BindKey", &LocalizationPrefabTool::BindKey)
        .Property("mText", &LocalizationPrefabTool::mText)
        .Property("mImage", &LocalizationPrefabTool::mImage)
        .Property("mRawImage", &LocalizationPrefabTool::mRawImage);
}

template <class T>
T* LocalizationPrefabTool::Find(Engine::Ref<T>& cache) {
    // Only a hit is remembered, so an element added after a failed lookup is still found.
    if (!cache) cache = GetComponent<T>();
    return cache.Get();
}

Engine::Text* LocalizationPrefabTool::mText() { return Find(m_Text); }
Engine::Image* LocalizationPrefabTool::mImage() { return Find(m_Image); }
Engine::RawImage* LocalizationPrefabTool::mRawImage() { return Find(m_RawImage); }

// An object with a text and a raw image ends as 3; one with none of the three keeps its former
// type.
bool LocalizationPrefabTool::BindKey(int id) {
    // The last kind that the object has wins.
    if (mText()) type = 1;
    if (mImage()) type = 2;
    if (mRawImage()) type = 3;
    languageKey = id;
    return id != 0;
}

/*
 * Starts animator states by name, and raises events when told that they have ended. The two halves
 * are not linked here: the play methods do not raise `onOpen` or `onClose`, which wait for a call
 * to `OnOpenUI` or `OnCloseUI`.
 */
#include "ui/UIWindowAnimation.h"

#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"

void UIWindowAnimation::Describe(Engine::TypeBuilder<UIWindowAnimation>& type) {
    type.Field("onOpen", &UIWindowAnimation::onOpen)
        .Field("onClose", &UIWindowAnimation::onClose)
        .Field("animator", &UIWindowAnimation::animator)
        .Method("PlayOpen", &UIWindowAnimation::PlayOpen)
        .Method("PlayClose", &UIWindowAnimation::PlayClose)
        .Method("OnOpenUI", &UIWindowAnimation::OnOpenUI)
        .Method("OnCloseUI", &UIWindowAnimation::OnCloseUI);
}

Engine::Animator& UIWindowAnimation::RequiredAnimator() const {
    // Checked here and not in `Awake`, so an object without an animator fails only when asked to
    // play.
    if (!animator) throw Engine::Error("\"{}\" has no animator to play", name());
    return *animator;
}

void UIWindowAnimation::PlayOpen() { RequiredAnimator().Play("Open"); }

void UIWindowAnimation::PlayClose() { RequiredAnimator().Play("Close"); }

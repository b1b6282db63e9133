#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Event.h"

/// Plays a window's "Open" and "Close" states on its animator, and tells Lua when they are done.
class UIWindowAnimation : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIWindowAnimation>& type);

    void PlayOpen();
    void PlayClose();
    /// For the end of the open animation (an animation event may call it); raises `onOpen`.
    void OnOpenUI() { onOpen.Invoke(); }
    void OnCloseUI() { onClose.Invoke(); }

    Engine::Event<> onOpen;
    Engine::Event<> onClose;
    Engine::Ref<Engine::Animator> animator;

protected:
    void Awake() override { animator = GetComponent<Engine::Animator>(); }

private:
    Engine::Animator& RequiredAnimator() const;
};

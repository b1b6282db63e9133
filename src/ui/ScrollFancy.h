#pragma once

#include "engine/animation/Animator.h"
#include "ui/ScrollView.h"

namespace XFramework::UI {

/// An item of a `ScrollFancy`, told each frame how far it stands from the view's offset point.
class ScrollFancyItem : public ScrollViewItem {
public:
    static void Describe(Engine::TypeBuilder<ScrollFancyItem>&) {}

    /// 0 at the offset point (the start edge without one), growing for items further down the list.
    virtual void UpdatePosition(float delta);
};

/// Holds an animation state still at a point that follows the item's distance from the offset point.
class ScrollAnimItem : public ScrollFancyItem {
public:
    static void Describe(Engine::TypeBuilder<ScrollAnimItem>&) {}

    void Init(Engine::SceneObject& object) override;
    void UpdatePosition(float delta) override;

    static inline const int scrollTriggerHash = Engine::Animator::StringToHash("scroll");
    Engine::Ref<Engine::Animator> animator;

private:
    bool m_warned = false;
};

/// A scroll view whose items can animate with their place in the view (scale, fade, tilt).
class ScrollFancy : public ScrollView {
public:
    static void Describe(Engine::TypeBuilder<ScrollFancy>& type);

    const Engine::Type& defaultItemType() const override;

    /// The distance that plays one half of an item's animation.
    float positionFactor = 1;

protected:
    void LateUpdate() override;
};

}  // namespace XFramework::UI

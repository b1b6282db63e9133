#pragma once

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/ui/SkeletonGraphic.h"

/// A point on a skeletal track that changes what the bound skeleton plays, or its facing, when the playhead passes.
class SpineTimelineMarker final : public Engine::Marker, public Engine::Notification {
public:
    enum class SpineTimelineAction { SetAnimation = 0, SetEmptyAnimation = 1, FlipX = 2, FlipY = 3 };

    static void Describe(Engine::TypeBuilder<SpineTimelineMarker>& type);

    int id() const override { return static_cast<int>(action); }
    /// Also when the playhead jumps over it.
    int flags() const override { return Engine::Notification::Retroactive; }

    SpineTimelineAction action = SpineTimelineAction::SetAnimation;
    int trackIndex = 0;
    Engine::Ref<Engine::AnimationReferenceAsset> animationReference;
    bool loop = false;
    bool changeTimeScale = false;
    float timeScale = 1;
};

/// Carries out the skeletal markers for the skeleton component and the skeleton graphic on its object.
class SpineTimelineNotificationReceiver final : public Engine::Component, public Engine::NotificationReceiver {
public:
    static void Describe(Engine::TypeBuilder<SpineTimelineNotificationReceiver>& type);

    void OnNotify(const Engine::Playable& origin, const Engine::Notification& notification,
                  Engine::Object* context) override;

    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;
    Engine::Ref<Engine::SkeletonGraphic> skeletonGraphic;

private:
    void Carry(const SpineTimelineMarker& marker, Engine::AnimationState& state) const;
    void Find();

    bool m_found = false;
};

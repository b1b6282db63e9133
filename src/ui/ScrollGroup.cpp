/*
 * Shows a long vertical list of groups with a small pool of copies of one template. CacheGroups
 * must fill the pool before SetGroupHeights takes the heights, sizes the content and shows the
 * first groups. From then on LateUpdate finds the group at the top of the view, frees copies that
 * have left it and binds those that come in. Group g uses slot g modulo the pool size, and the
 * copy's name records which group it shows.
 */
#include "ui/ScrollGroup.h"

#include <cmath>
#include <numeric>
#include <string>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Instantiate.h"

namespace XFramework::UI {

void ScrollGroup::Describe(Engine::TypeBuilder<ScrollGroup>& type) {
    type.Saved("groupHeights", &ScrollGroup::groupHeights)
        .Saved("groupPrefab", &ScrollGroup::groupPrefab)
        .Field("onSpawnGroup", &ScrollGroup::onSpawnGroup)
        .Field("onUpdateGroup", &ScrollGroup::onUpdateGroup)
        .Field("onReleaseGroup", &ScrollGroup::onReleaseGroup)
        .Method("CacheGroups", &ScrollGroup::CacheGroups)
        .Method("SetGroupHeights", &ScrollGroup::SetGroupHeights);
}

void ScrollGroup::Awake() {
    ScrollRect::Awake();
    if (!groupPrefab && content)
        if (Engine::Transform* found = content->Find("Prefab")) groupPrefab = &found->sceneObject();
    if (groupPrefab) groupPrefab->SetActive(false);
}

void ScrollGroup::CacheGroups(float minHeight) {
    if (!groupPrefab || !content || !(minHeight > 0)) {
        Engine::Log::Error("ScrollGroup {} needs a group template, a content and a height above 0 to make its pool",
                           name());
        return;
    }
    for (const Engine::Ref<Engine::SceneObject>& copy : groupItems) Engine::Destroy(copy);
    groupItems.clear();
    // A view of 500 with a minHeight of 120 gives 5 + 2 = 7 copies. Scrolling never adds to the
    // pool, so minHeight should be no more than the smallest group height.
    const int count = std::max(0, Engine::CeilToInt(viewHeight() / minHeight)) + 2;
    for (int slot = 0; slot < count; ++slot) {
        Engine::SceneObject& copy = Engine::Instantiate(*groupPrefab, content.Get());
        copy.SetActive(false);
        groupItems.emplace_back(copy);
        onSpawnGroup(slot, &copy);
    }
}

void ScrollGroup::SetGroupHeights(std::vector<float> heights) {
    groupHeights = std::move(heights);
    if (!content) return;
    content->SetSizeDelta({0, std::accumulate(groupHeights.begin(), groupHeights.end(), 0.0f)});
    content->SetAnchoredPosition({0, 0});
    StopMovement();
    if (groupItems.empty()) {
        Engine::Log::Error("ScrollGroup {} has no pool: CacheGroups comes before SetGroupHeights", name());
        return;
    }
    // Frees each live copy, so that Place cannot later take a name from the old list for a group
    // of the new one.
    for (int slot = 0; slot < static_cast<int>(groupItems.size()); ++slot) {
        if (groupItems[slot]) Free(slot);
    }
    float y = 0;
    for (int g = 0; g < static_cast<int>(groupHeights.size()); ++g) {
        if (g >= static_cast<int>(groupItems.size())) {
            if (!std::exchange(m_warned, true))
                Engine::Log::Error("ScrollGroup {}: the view holds more groups than its pool of {}", name(),
                                   groupItems.size());
            return;
        }
        Show(g, g, y);
        // One group beyond the view is bound too: with heights of 100, 200 and 300 in a view of
        // 250, group 2 at y = 300 is shown before the loop ends.
        if (y > viewHeight()) return;
        y += groupHeights[g];
    }
}

void ScrollGroup::LateUpdate() {
    ScrollRect::LateUpdate();
    if (groupItems.empty() || groupHeights.empty() || !content) return;
    const float scrolled = content->anchoredPosition().y;
    if (scrolled < 0) return;
    FindTopGroup(scrolled);
    const int last = static_cast<int>(groupHeights.size()) - 1;
    if (velocity.y > 0) {
        pregindex = curgindex - 1;
        ReleaseBefore();
        PlaceFrom(curgindex, last);
    } else if (velocity.y < 0) {
        ReleaseBelow();
        pregindex = curgindex - 1;
        PlaceFrom(curgindex, last - 1);
    }
}

// Adds up heights until the sum reaches the scrolled distance: heights of 100, 200 and 300
// scrolled by 150 give group 1 and an edgeOffset of 50, the part of it hidden above the view.
void ScrollGroup::FindTopGroup(float scrolled) {
    float before = 0;
    for (int g = 0; g < static_cast<int>(groupHeights.size()); ++g) {
        if (before + groupHeights[g] >= scrolled) {
            curgindex = g;
            edgeOffset = scrolled - before;
            return;
        }
        before += groupHeights[g];
    }
    curgindex = 0;
    edgeOffset = scrolled - before;
}

void ScrollGroup::ReleaseBefore() {
    for (int g = 0; g < curgindex; ++g) Release(g);
}

void ScrollGroup::ReleaseBelow() {
    float bottom = -edgeOffset;
    const int last = static_cast<int>(groupHeights.size()) - 1;
    for (int g = curgindex; g < last; ++g) {
        // The lower edge of group g, measured from the top of the view; once it lies past the
        // view, group g + 1 is wholly outside. PlaceFrom stops on the same test, so it does not
        // bind again what was just freed.
        bottom += groupHeights[g];
        if (bottom > viewHeight()) Release(g + 1);
    }
}

void ScrollGroup::PlaceFrom(int group, int last) {
    float y = content->anchoredPosition().y - edgeOffset;
    float placed = 0;
    for (int g = group; g <= last; ++g) {
        Place(g, y);
        y += groupHeights[g];
        placed += groupHeights[g];
        if (placed - edgeOffset > viewHeight()) return;
    }
}

void ScrollGroup::Release(int group) {
    const int slot = group % static_cast<int>(groupItems.size());
    // The slot may already show a later group that is on screen; only a copy of this very group is freed.
    Engine::SceneObject* copy = groupItems[slot].Get();
    if (!copy || copy->name() != std::to_string(group)) return;
    Free(slot);
}

void ScrollGroup::Free(int slot) {
    Engine::SceneObject& copy = *groupItems[slot];
    copy.SetActive(false);
    // The name no longer matches a number, so Place will bind this copy again even for the same
    // group.
    copy.SetName(std::string(Released));
    onReleaseGroup(slot);
}

void ScrollGroup::Place(int group, float y) {
    const int slot = group % static_cast<int>(groupItems.size());
    Engine::SceneObject* copy = groupItems[slot].Get();
    // A copy that already carries this group's name is left alone, so onUpdateGroup is heard once
    // per binding and not every frame.
    if (!copy || copy->name() == std::to_string(group)) return;
    Show(slot, group, y);
}

void ScrollGroup::Show(int slot, int group, float y) {
    Engine::SceneObject* copy = groupItems[slot].Get();
    if (!copy) return;
    copy->SetName(std::to_string(group));
    copy->SetActive(true);
    copy->rectTransform().SetAnchoredPosition({0, -y});
    // The copy keeps the width of its template; only its height follows the group.
    copy->rectTransform().SetSizeDelta({copy->rectTransform().sizeDelta().x, groupHeights[group]});
    onUpdateGroup(slot, group);
}

}  // namespace XFramework::UI

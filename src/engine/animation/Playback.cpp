/*
 * Keeps a list of enabled playbacks and advances them once a frame.
 */
#include "engine/animation/Playback.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace Engine {
namespace {

std::vector<Ref<Playback>>& Listed() {
    static Immortal<std::vector<Ref<Playback>>> playbacks;
    return *playbacks;
}

}  // namespace

void Playback::AdvanceAll() {
    std::vector<Ref<Playback>>& listed = Listed();
    std::erase_if(listed, [](const Ref<Playback>& playback) {
        // Storing the answer in `m_listed` lets a dropped playback list itself again in
        // `OnEnable`.
        return !playback || !(playback->m_listed = playback->isActiveAndEnabled());
    });
    // Those that a callback enables wait for the next frame.
    for (size_t i = 0, count = listed.size(); i < count; ++i) {
        // Fetched by index, since a callback that enables another may reallocate the list.
        Playback* playback = listed[i].Get();
        if (playback && playback->isActiveAndEnabled()) Guarded([&] { playback->Advance(Time::deltaTime()); });
    }
}

void Playback::OnEnable() {
    if (!std::exchange(m_listed, true)) Listed().emplace_back(this);
}

}  // namespace Engine

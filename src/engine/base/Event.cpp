#include "engine/base/Event.h"

#include <algorithm>

namespace Engine {

void EventListeners::Add(std::shared_ptr<DelegateTarget> listener) {
    if (listener) Edit().push_back(std::move(listener));
}

void EventListeners::Remove(const DelegateTarget* listener) {
    if (!listener) return;
    List& list = Edit();
    const auto last = std::find_if(list.rbegin(), list.rend(), [&](auto& each) { return each->SameAs(*listener); });
    if (last != list.rend()) list.erase(std::next(last).base());
}

bool EventListeners::IsEmpty() const {
    return !m_list || std::none_of(m_list->begin(), m_list->end(), [](auto& each) { return each->IsAlive(); });
}

EventListeners::List& EventListeners::Edit() {
    // A list that a running call holds is left to that call.
    if (m_list.use_count() != 1) m_list = m_list ? std::make_shared<List>(*m_list) : std::make_shared<List>();
    std::erase_if(*m_list, [](auto& each) { return !each->IsAlive(); });
    return *m_list;
}

}  // namespace Engine

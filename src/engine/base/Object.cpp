#include "engine/base/Object.h"

#include <vector>

#include "engine/base/Error.h"

namespace Engine {
namespace {

size_t population = 0;

/// Objects that have ended or have lost their last reference.
std::vector<Object*>& Queue() {
    static Immortal<std::vector<Object*>> queue;
    return *queue;
}

void Enqueue(Detail::Anchor& anchor, Object* object) {
    if (anchor.counted && !std::exchange(anchor.queued, true)) Queue().push_back(object);
}

}  // namespace

void Detail::Abandon(Anchor* anchor) noexcept {
    if (anchor->hasBody)
        Enqueue(*anchor, anchor->live);
    else
        delete anchor;
}

void Detail::ThrowDead(bool wasSet) {
    throw DeadObjectError(wasSet ? "the object has been destroyed" : "the reference is empty");
}

Object::Object() : m_anchor(std::make_unique<Detail::Anchor>().release()) {
    m_anchor->live = this;
    ++population;
}

Object::~Object() {
    --population;
    m_anchor->live = nullptr;
    m_anchor->hasBody = false;
    if (m_anchor->refs == 0) Detail::Abandon(m_anchor);
}

void Object::End() {
    m_anchor->live = nullptr;
    Enqueue(*m_anchor, this);
}

void Object::FreeEnded() {
    // Ending or freeing one object can queue others. All that are queued end before any is freed, because they
    // may still point at each other.
    std::vector<Object*>& queue = Queue();
    while (!queue.empty()) {
        for (size_t i = 0; i < queue.size(); ++i) {
            Object* object = queue[i];
            if (!object->IsAlive()) continue;
            if (object->refCount() == 0) {
                object->End();
            } else {
                object->m_anchor->queued = false;
                queue[i] = nullptr;
            }
        }
        const size_t ended = queue.size();
        for (size_t i = 0; i < ended; ++i) delete queue[i];
        queue.erase(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(ended));
    }
}

size_t Object::Population() { return population; }

}  // namespace Engine

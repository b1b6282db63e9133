#include "engine/assets/LoadRequest.h"

#include <vector>

#include "engine/base/Log.h"

namespace Engine {
namespace {

std::vector<Ref<LoadRequest>>& Pending() {
    static Immortal<std::vector<Ref<LoadRequest>>> pending;
    return *pending;
}

}  // namespace

LoadRequest::LoadRequest() { Pending().emplace_back(this); }

void LoadRequest::AdvanceAll() {
    // A request may start others while it advances; they wait for the next frame.
    std::vector<Ref<LoadRequest>> advancing;
    advancing.swap(Pending());
    for (const Ref<LoadRequest>& request : advancing) {
        bool done = true;
        Guarded([&] { done = request->Advance(); });
        if (done)
            request->m_done = true;
        else
            Pending().push_back(request);
    }
}

}  // namespace Engine

/*
 * Keeps the list of shown sheets, where a sheet stands at most once because `SetShown` returns
 * early when nothing changes.
 */
#include "engine/render/Sheet.h"

namespace Engine {
namespace {

std::vector<const Sheet*>& ShownSheets() {
    static Immortal<std::vector<const Sheet*>> sheets;
    return *sheets;
}

}  // namespace

const std::vector<const Sheet*>& Sheet::shown() { return ShownSheets(); }

void Sheet::SetShown(bool shown) {
    if (std::exchange(m_shown, shown) == shown) return;
    if (shown)
        ShownSheets().push_back(this);
    else
        std::erase(ShownSheets(), this);
}

}  // namespace Engine

#pragma once

#include "engine/ui/Layout.h"

namespace Engine {

/// A component that takes part in layout, and marks it whenever it comes, goes or is given another setting.
class LayoutComponent : public Component {
protected:
    /// The getter by which `Describe` offers a setting.
    template <class Class, class V>
    static auto Getter(V Class::*setting) {
        return [setting](Class& self) { return self.*setting; };
    }

    template <class V>
    void Change(V& setting, const V& value) {
        if (std::exchange(setting, value) != value) MarkDirty();
    }
    void MarkDirty() { MarkLayoutDirty(rectTransform()); }

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnRectChanged() override { MarkDirty(); }
};

}  // namespace Engine

#pragma once

#include "engine/world/Component.h"

namespace Engine {

/// A component that moves on in the frame's animation phase, between the routines and the late updates.
class Playback : public Component {
public:
    static void AdvanceAll();

protected:
    /// Once a frame while the component is active and enabled, with the frame's scaled length.
    virtual void Advance(float seconds) = 0;

    void OnEnable() override;

private:
    bool m_listed = false;
};

}  // namespace Engine

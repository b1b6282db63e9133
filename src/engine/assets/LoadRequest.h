#pragma once

#include "engine/world/Routine.h"

namespace Engine {

/// Loading or unloading that ends in a later frame, before that frame's updates. One that fails is done too.
class LoadRequest : public Waitable {
public:
    /// Takes every pending request one step further. The frame calls it.
    static void AdvanceAll();

    bool isDone() const { return m_done; }
    bool KeepWaiting() final { return !m_done; }

protected:
    LoadRequest();

    /// Called once a frame until it answers that the request is done. An exception is logged and ends the request.
    virtual bool Advance() = 0;

private:
    bool m_done = false;
};

}  // namespace Engine

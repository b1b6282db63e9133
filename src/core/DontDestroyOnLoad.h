#pragma once

#include "engine/world/Component.h"

namespace XFramework {

/// Put on an object in a scene, it keeps that object across scene loads, and then removes itself.
class DontDestroyOnLoad final : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace XFramework

#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class Camera;
class CommandBuffer;

/// The moments in a camera's drawing. A pass with a number between two of them runs at the earlier one.
namespace PassEvent {
constexpr int BeforeOpaques = 0;
constexpr int AfterOpaques = 300;
constexpr int AfterTransparents = 500;
}  // namespace PassEvent

/// The camera that is drawing, and what its picture is: the size of its viewport, in the format of its target.
struct RenderingData {
    const Camera& camera;
    RenderTextureDescriptor cameraTarget;
};

/// Where a pass hands in its commands.
class RenderContext {
public:
    virtual void Execute(const CommandBuffer& commands) = 0;

protected:
    ~RenderContext() = default;
};

/// Work of a feature at one moment of a camera's drawing. An exception ends the pass, and is logged.
class RenderPass {
public:
    explicit RenderPass(int event) : m_event(event) {}
    virtual ~RenderPass() = default;

    int event() const { return m_event; }
    virtual void Execute(RenderContext& context, const RenderingData& data) = 0;

private:
    int m_event;
};

/// Takes the passes for one drawing of one camera.
class PassQueue {
public:
    virtual void Enqueue(RenderPass& pass) = 0;
    /// What the camera draws into. A copy from it takes the camera's viewport.
    virtual RenderTexture& colorTarget() const = 0;

protected:
    ~PassQueue() = default;
};

/// A data asset that adds passes to the cameras that list it.
class RenderFeature : public Asset {
public:
    static void Describe(TypeBuilder<RenderFeature>& type);

    /// Sets the feature up. It is called before the first `AddRenderPasses`.
    virtual void Create() = 0;
    virtual void AddRenderPasses(PassQueue& renderer, const RenderingData& data) = 0;

    /// What a camera calls: the two above, as far as they are due.
    void Contribute(PassQueue& renderer, const RenderingData& data);

    bool active = true;

private:
    bool m_created = false;
};

}  // namespace Engine

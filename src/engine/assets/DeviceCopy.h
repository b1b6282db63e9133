#pragma once

namespace Engine {

/// What the graphics device has made of a texture, a shader or a mesh. The original owns it; only the renderer
/// looks inside.
class DeviceCopy {
public:
    DeviceCopy() = default;
    DeviceCopy(const DeviceCopy&) = delete;
    DeviceCopy& operator=(const DeviceCopy&) = delete;
    virtual ~DeviceCopy() = default;
};

}  // namespace Engine

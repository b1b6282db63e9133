#pragma once

#include <string_view>

namespace XFramework::Service {

/// What every service of the shell is: something that can tell its own class name.
class IService {
public:
    virtual std::string_view servicename() const = 0;

protected:
    ~IService() = default;
};

/// Something that the application updates once a frame.
class IUpdate {
public:
    virtual void Update() = 0;

protected:
    ~IUpdate() = default;
};

}  // namespace XFramework::Service

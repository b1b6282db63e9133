#pragma once

#include <string>

namespace XFramework::Service {

/// What every service of the shell tells about itself.
class IService {
public:
    virtual ~IService() = default;
    /// The name of the service's class.
    virtual std::string servicename() const = 0;
};

}  // namespace XFramework::Service

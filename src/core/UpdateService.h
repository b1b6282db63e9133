#pragma once

#include <string>

#include "core/IService.h"
#include "engine/base/Delegate.h"

namespace XFramework::Service {

/// The check for a module's update. There is nothing to check yet: it never calls back.
class UpdateService final : public IService {
public:
    std::string_view servicename() const override { return "UpdateService"; }

    static void CheckUpdate(const std::string& /*module*/, const Engine::Action& /*callback*/) {}
};

}  // namespace XFramework::Service

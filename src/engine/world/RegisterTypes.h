#pragma once

namespace Engine {

void RegisterWorldTypes();

}  // namespace Engine

#pragma once

namespace Engine {

void RegisterWebTypes();

}  // namespace Engine

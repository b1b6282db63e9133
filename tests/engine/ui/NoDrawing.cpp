#include "engine/render/Camera.h"

// These tests look at geometry and never draw. Where the drawing side is linked in, its definition wins.
__attribute__((weak)) void Engine::Camera::Render() {}

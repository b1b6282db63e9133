#pragma once

#include <cstddef>

namespace Testing {

/// How often this thread has called operator new. A program that links this counts every allocation, at the cost
/// of the sanitizers' checks of how memory is given back; only the programs that measure allocations link it.
size_t Allocations();

}  // namespace Testing

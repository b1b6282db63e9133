/*
 * Reads one key from a row of saved data or Lua, with linear easing when the third part is absent.
 */
#include "engine/animation/Keys.h"

#include <cmath>

namespace Engine::Detail {

Key<Value> ReadKey(const Value& row) {
    const Value::List parts = row.Items();
    if (parts.size() != 2 && parts.size() != 3) throw CastError("a key is [time, value] or [time, value, ease]");
    const float time = FromValue<float>(parts[0]);
    // NaN has no place in the order that Keys sorts by.
    if (!std::isfinite(time)) throw CastError("a key's time must be finite");
    return {time, parts[1], parts.size() == 3 ? FromValue<Ease>(parts[2]) : Ease::Linear};
}

}  // namespace Engine::Detail

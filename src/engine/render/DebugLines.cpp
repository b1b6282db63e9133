/*
 * Keeps a shared list of timed debug lines and builds wire boxes out of single lines. Each line
 * stores the unscaled time at which it ends, and Expire removes those whose time has come.
 */
#include "engine/render/DebugLines.h"

#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

/// Long-lived lines that are added in every frame would otherwise grow without end.
constexpr size_t MostLines = 65536;

std::vector<DebugLines::Line>& Lines() {
    static Immortal<std::vector<DebugLines::Line>> lines;
    return *lines;
}

}  // namespace

void DebugLines::Describe(TypeBuilder<DebugLines>& type) { type.StaticField("visible", &visible); }

void DebugLines::Draw(Vector3 from, Vector3 to, Color color, float duration) {
    // At the limit new lines are dropped silently until Expire makes room.
    if (Lines().size() < MostLines) Lines().push_back({from, to, color, Time::unscaledTime() + duration});
}

const std::vector<DebugLines::Line>& DebugLines::lines() { return Lines(); }

void DebugLines::Expire() {
    std::erase_if(Lines(), [](const Line& line) { return !(line.until > Time::unscaledTime()); });
}

void Gizmos::DrawWireBox(Vector3 center, Vector3 size) {
    const auto corner = [&](int bits) { return center + size * (Vector3(bits & 1, bits >> 1 & 1, bits >> 2) - 0.5f); };
    for (int from = 0; from < 8; ++from) {
        for (const int axis : {1, 2, 4}) {
            // Only steps from a clear bit to a set one, so each of the 12 edges is drawn once.
            if (!(from & axis)) DrawLine(corner(from), corner(from | axis));
        }
    }
}

}  // namespace Engine

#pragma once

#include <vector>

#include "engine/input/PinchRecognizer.h"
#include "engine/meta/TypeBuilder.h"

namespace InputTesting {

/// Keeps every pinch that its object is sent.
class PinchListener final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PinchListener>& type) { type.Method("OnPinch", &PinchListener::OnPinch); }
    void OnPinch(const Engine::PinchGesture& pinch) { heard.push_back(pinch); }

    std::vector<Engine::PinchGesture> heard;
};

}  // namespace InputTesting

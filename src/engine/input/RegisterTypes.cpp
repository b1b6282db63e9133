#include "engine/input/RegisterTypes.h"

#include "engine/input/Input.h"
#include "engine/input/PinchRecognizer.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Frame.h"

namespace Engine {

void RegisterInputTypes() {
    RegisterEnum<GestureState>(
        "Engine.GestureState",
        {{"Started", GestureState::Started}, {"InProgress", GestureState::InProgress}, {"Ended", GestureState::Ended}});
    Register<PinchGesture>("Engine.PinchGesture");
    Register<PinchRecognizer, Component>("Engine.PinchRecognizer");
    Frame::On(Frame::Phase::Input, &Input::Update);
}

}  // namespace Engine

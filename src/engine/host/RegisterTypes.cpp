/*
 * Adds the delivery of Java messages to the frame's host phase.
 */
#include "engine/host/RegisterTypes.h"

#include "engine/host/Java.h"
#include "engine/world/Frame.h"

namespace Engine {

void RegisterHostTypes() { Frame::On(Frame::Phase::Host, &Java::DeliverMessages); }

}  // namespace Engine

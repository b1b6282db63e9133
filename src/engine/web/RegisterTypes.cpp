/*
 * Registers the web requests, their download handlers and the two state enums under their
 * "Engine." names, for look-up through the type system.
 */
#include "engine/web/RegisterTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebSocket.h"

namespace Engine {

void RegisterWebTypes() {
    // The names are written out beside the enumerators, so renaming an enumerator in C++ leaves
    // its registered name as it was, and a new enumerator has to be added to the list by hand.
    RegisterEnum<WebRequest::Result>("Engine.WebRequest.Result",
                                     {{"InProgress", WebRequest::Result::InProgress},
                                      {"Success", WebRequest::Result::Success},
                                      {"ConnectionError", WebRequest::Result::ConnectionError},
                                      {"ProtocolError", WebRequest::Result::ProtocolError},
                                      {"DataProcessingError", WebRequest::Result::DataProcessingError}});
    Register<WebRequest, Waitable>("Engine.WebRequest");
    // Each handler class comes after the one it names as its base: the plain handler, then the
    // buffer, then the texture handler that derives from the buffer. Keep a new handler below its
    // base as well.
    Register<DownloadHandler>("Engine.DownloadHandler");
    Register<BufferDownloadHandler, DownloadHandler>("Engine.BufferDownloadHandler");
    Register<TextureDownloadHandler, BufferDownloadHandler>("Engine.TextureDownloadHandler");
    Register<ScriptedDownloadHandler, DownloadHandler>("Engine.ScriptedDownloadHandler").Hidden();
    RegisterEnum<WebSocketState>("Engine.WebSocketState", {{"None", WebSocketState::None},
                                                           {"Connecting", WebSocketState::Connecting},
                                                           {"Open", WebSocketState::Open},
                                                           {"CloseSent", WebSocketState::CloseSent},
                                                           {"CloseReceived", WebSocketState::CloseReceived},
                                                           {"Closed", WebSocketState::Closed},
                                                           {"Aborted", WebSocketState::Aborted}});
}

}  // namespace Engine

-- The sample's line to its game server, over a WebSocket. It greets the server and writes what comes back to the
-- log; the connection closes when the game quits.
local Log = require("Basic/Log")

local WebSocketService = XFramework.Service.WebSocketService

local GameServer = {}

-- The received buffers are of a fixed length, filled with zero bytes after the message.
local function MessageIn(buffer)
    return (buffer:gsub("%z+$", ""))
end

function GameServer.Talk(url)
    if url == "" then return end
    WebSocketService.onConnected = function()
        Log.Say("GameServer", "connected")
        WebSocketService.SendMessage("echo:hello from the sample")
    end
    WebSocketService.onReceive = function(buffer)
        Log.Say("GameServer", "the server says " .. MessageIn(buffer))
    end
    WebSocketService.onConnectStateChanged = function(state)
        if state == Engine.WebSocketState.Closed then Log.Say("GameServer", "closed") end
    end
    WebSocketService.StartConnect(url)
end

return GameServer

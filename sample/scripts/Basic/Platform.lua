-- The platform page: each row's button asks the host application's Java classes through a bridge, and the row
-- shows the answer. The commands answer on a later frame, sent from a Java thread of the host's; the clipboard
-- answers at once. Without a host (the player started without --java) the commands go nowhere and the clipboard
-- fails, and the rows say so.
local Log = require("Basic/Log")
local cjson = require("cjson")

local AssetService = XFramework.Service.AssetService
local SDKPlatform = SDKS.SDKPlatform
local AdMgr = SDKS.AdMgr
local QZRTools = XFramework.QZRTools
local UI = XFramework.UI

local Platform = {}

local page = nil
local copies = 0

local function Find(path)
    return page.transform:Find(path).sceneObject
end

-- An answer may come after the page has closed: then it is only logged.
local function Show(row, text)
    Log.Say("Platform", string.lower(row) .. " " .. text)
    if page then Find(row .. "/Answer"):GetComponent(Engine.Text).text = text end
end

local function Channel()
    return tostring(AssetService.instance.ChanelEnum)
end

-- What each row's button asks, by row.
local asks = {
    Device = function()
        SDKPlatform.callBridgeMgr(cjson.encode({type = "getIPhoneInfo"}))
        return "等主机 · Waiting for the host"
    end,
    Channel = function()
        SDKPlatform.callBridgeMgr(cjson.encode({type = "getChannel", data = Channel()}))
        return "等主机 · Waiting for the host"
    end,
    Clipboard = function()
        copies = copies + 1
        QZRTools.SetClipboard(string.format("复制 copy %d", copies))
        return "读回 read back: " .. tostring(QZRTools.GetClipboard())
    end,
    Reward = function()
        AdMgr.CallC("showRewardVideo", cjson.encode({placement = "platform page"}))
        return "等广告 · Waiting for the ad"
    end,
}

local function Listen()
    SDKPlatform.onIPhoneInfo = function(answer) Show("Device", tostring(answer)) end
    SDKPlatform.onGetChannel = function(answer) Show("Channel", tostring(answer)) end
    AdMgr.onRewardVideo = function(answer) Show("Reward", tostring(answer)) end
end

local function StopListening()
    SDKPlatform.onIPhoneInfo = nil
    SDKPlatform.onGetChannel = nil
    AdMgr.onRewardVideo = nil
end

local function Wire()
    Find("Back"):GetComponent(UI.NButton).onClickn:AddListener(function()
        Log.Say("Platform", "back pressed")
        Platform.Close()
    end)
    for row, ask in pairs(asks) do
        Find(row .. "/Ask"):GetComponent(UI.NButton).onClickn:AddListener(function()
            Log.Say("Platform", string.lower(row) .. " pressed")
            local ok, shown = pcall(ask)
            Show(row, ok and shown or "没有主机 · No host: " .. tostring(shown))
        end)
    end
end

-- Opens the page over the menu, which shows again once the page's back button closes it.
function Platform.Open()
    if page then return end
    AssetService.instance:LoadAsset("ui", "Platform", function(template)
        if page then return end
        page = Engine.Instantiate(template)
        Wire()
        Listen()
        Log.Say("Platform", "shown")
    end, true)
end

function Platform.Close()
    if not page then return end
    StopListening()
    Engine.Destroy(page)
    page = nil
end

return Platform

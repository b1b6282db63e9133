-- The sample game. The player requires this module once the launcher has loaded the scripts, and again after
-- every hot fix.
local Log = require("Basic/Log")
local Update = require("Basic/Update")
local GameServer = require("Basic/GameServer")
local Loading = require("Basic/Loading")
local Menu = require("Basic/Menu")
local Controls = require("Basic/Controls")
local Texts = require("Basic/Texts")
local Lists = require("Basic/Lists")
local Platform = require("Basic/Platform")
local Town = require("Basic/Town")

local LuaManager = LuaFramework.LuaManager
local AssetService = XFramework.Service.AssetService
local FileUtils = XFramework.FileUtils

-- What this release says when it starts; an update changes it.
local release = "first release"
-- How often, in frames, the downloaded-bundle folder is looked at for an update.
local lookEvery = 30

local function RunningVersion()
    local assets = AssetService.instance
    return string.format("%d.%d.%d.%d", assets.OsEnum, assets.ChanelEnum, assets.MainVersion, assets.SubVersion)
end

-- The version that the game's updater left in the downloaded-bundle folder, once all its files are there.
local function DownloadedVersion()
    local text = FileUtils.UnGetData("assets/bundles/Version.txt")
    return (text:gsub("%s+$", ""))
end

-- Counts the starts of this script in a save, which outlives updates of the content and of the application.
local function CountStart()
    local name = "save/starts.bytes"
    local starts = (tonumber(FileUtils.GetData(name)) or 0) + 1
    FileUtils.SetData(name, tostring(starts))
    return starts
end

local version = RunningVersion()
local frames = 0
local hotFixing = false
-- Open scenes outlive a hot fix: the menu goes before the reset, and the new scripts show their own.
local menu = nil

Log.Say("Main", "version " .. version .. " starts, " .. release)
Log.Say("Main", "start " .. CountStart())
XFramework.Settings.Init()
Log.Say("Main", "greeting: " .. XFramework.Settings.GetString("sample.greeting", "none"))

-- Runs the scripts and the content of a version that lies whole in the downloaded-bundle folder.
local function HotFix(downloaded)
    if hotFixing then return end
    hotFixing = true
    Log.Say("Main", "update " .. downloaded .. " found, hot fix")
    Loading.Close()
    Controls.Close()
    Texts.Close()
    Lists.Close()
    Platform.Close()
    Town.Close()
    if menu then Engine.Destroy(menu) end
    LuaManager.instance:AfterHotFix()
end

-- Also what another program lays into the folder counts.
function OnUpdate()
    frames = frames + 1
    Loading.Step(Engine.Time.deltaTime)
    Texts.Step()
    Town.Step(Engine.Time.deltaTime)
    if frames % lookEvery ~= 0 or hotFixing then return end
    local downloaded = DownloadedVersion()
    if downloaded ~= "" and downloaded ~= version then HotFix(downloaded) end
end

function OnPause()
    Log.Say("Main", "paused")
end

function OnResume()
    Log.Say("Main", "resumed")
end

function OnQuit()
    Log.Say("Main", "quits after " .. frames .. " frames")
end

-- The menu comes once the update has nothing more to do. Its bundle depends on the bundle of its items, which the
-- registry opens first.
local function ShowMenu()
    if hotFixing then return end
    Menu.Show(version, function(shown)
        menu = shown
        Log.Say("Main", "menu " .. menu.name .. " shown")
    end)
end

Loading.Open()
Log.Say("Main", "ready")
LuaManager.instance:OnLuaInited()
Update.Run(XFramework.Settings.GetString("sample.updateServer", ""), version, HotFix, {
    progress = Loading.Report,
    playOn = function(why) Loading.Finish(why, ShowMenu) end,
})
GameServer.Talk(XFramework.Settings.GetString("sample.gameServer", ""))

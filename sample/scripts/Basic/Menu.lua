-- The menu page: buttons whose presses are the game's to answer; the options open the controls page, and the texts,
-- lists, platform and town buttons their own pages.
local Log = require("Basic/Log")
local Controls = require("Basic/Controls")
local Texts = require("Basic/Texts")
local Lists = require("Basic/Lists")
local Platform = require("Basic/Platform")
local Town = require("Basic/Town")

local AssetService = XFramework.Service.AssetService

local Menu = {}

local function Find(menu, path)
    return menu.transform:Find(path).sceneObject
end

local function OnPress(menu, name, answer)
    local button = Find(menu, "Buttons/" .. name):GetComponent(Engine.Button)
    button.onClick:AddListener(function()
        Log.Say("Menu", string.lower(name) .. " pressed")
        answer()
    end)
end

-- Shows the menu for the running version, and hands it to `shown` once it stands.
function Menu.Show(version, shown)
    AssetService.instance:LoadAsset("ui", "Menu", function(template)
        local menu = Engine.Instantiate(template)
        local status = Find(menu, "Status"):GetComponent(Engine.Text)
        Find(menu, "Version"):GetComponent(Engine.Text).text = "版本 Version " .. version
        OnPress(menu, "Play", function() status.text = "祝你好运! Good luck!" end)
        OnPress(menu, "Options", function() Controls.Open() end)
        OnPress(menu, "Texts", function() Texts.Open() end)
        OnPress(menu, "Lists", function() Lists.Open() end)
        OnPress(menu, "Platform", function() Platform.Open() end)
        OnPress(menu, "Town", function() Town.Open(menu) end)
        OnPress(menu, "Quit", function() Engine.Application.Quit(0) end)
        shown(menu)
    end, true)
end

return Menu

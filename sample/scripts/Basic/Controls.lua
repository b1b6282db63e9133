-- The options page: one of each of the shell's controls, and a guide over the counting button on the first visit.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local FileUtils = XFramework.FileUtils
local UI = XFramework.UI

local Controls = {}

-- Kept in the save, so that the guide shows once on this device whatever updates come.
local guideSeen = "save/controlsGuide.bytes"

local page = nil
-- An atlas lets go of its sprites once the last image that uses it has gone, yet the bundle that holds it stays
-- loaded: the page keeps a use of its own, so that it still finds the icons when it is opened again.
local iconsHeld = false

local function Find(path)
    return page.transform:Find(path).sceneObject
end

local function Button(path)
    return Find(path):GetComponent(UI.NButton)
end

local function ShowCount(presses)
    Find("Count/Label"):GetComponent(Engine.Text).text = string.format("已按 %d 次  Pressed %d", presses, presses)
end

local function ShowVolume(share)
    Find("Bar/Fill"):GetComponent(Engine.FillImage).fillAmount = share
    Find("Percent"):GetComponent(Engine.Text).text = string.format("%d%%", math.floor(share * 100 + 0.5))
end

local function HoldIcons()
    if iconsHeld then return end
    Find("Night/Icon"):GetComponent(UI.NImage).atlas:RefChanged(1)
    iconsHeld = true
end

local function ShowNight(on)
    Find("Night/Icon"):GetComponent(UI.NImage):SetSprite(on and "Moon" or "Sun")
end

-- The guide's hole lies over the counting button: a tap there reaches the button beneath and ends the guide,
-- while a tap anywhere else only changes the hint.
local function OpenGuide()
    if FileUtils.GetData(guideSeen) ~= "" then return end
    local guide = Find("Guide")
    local shade = Find("Guide/Shade"):GetComponent(UI.GuideImage)
    local hint = Find("Guide/Hint"):GetComponent(Engine.Text)
    shade.onClick = function()
        FileUtils.SetData(guideSeen, "1")
        Log.Say("Controls", "guide passed")
        guide:SetActive(false)
    end
    shade.onClickInvalid = function()
        hint.text = "请点这个按钮 · This button, please"
        Log.Say("Controls", "guide tapped off the button")
    end
    guide:SetActive(true)
    Log.Say("Controls", "guide shown")
end

local function Wire()
    local presses = 0
    Button("Count").onClickn:AddListener(function()
        presses = presses + 1
        ShowCount(presses)
        Log.Say("Controls", "count " .. presses)
    end)
    -- Held disabled: a press here is a fault, and the line would show it.
    Button("Disabled").onClickn:AddListener(function() Log.Say("Controls", "unavailable pressed") end)
    Button("Back").onClickn:AddListener(function()
        Log.Say("Controls", "back pressed")
        Controls.Close()
    end)

    local night = Find("Night"):GetComponent(UI.NToggle)
    night.onValueChanged:AddListener(function(on)
        ShowNight(on)
        Log.Say("Controls", "night " .. (on and "on" or "off"))
    end)
    ShowNight(night.isOn)

    local volume = Find("Volume"):GetComponent(Engine.Slider)
    volume.onValueChanged:AddListener(function() ShowVolume(volume.normalizedValue) end)
    ShowVolume(volume.normalizedValue)
end

-- Opens the page over the menu, which shows again once the page's back button closes it.
function Controls.Open()
    if page then return end
    AssetService.instance:LoadAsset("ui", "Controls", function(template)
        if page then return end
        page = Engine.Instantiate(template)
        HoldIcons()
        Wire()
        OpenGuide()
        Log.Say("Controls", "shown")
    end, true)
end

function Controls.Close()
    if not page then return end
    Engine.Destroy(page)
    page = nil
end

return Controls

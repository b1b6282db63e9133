-- The town page: a small town under its own camera, with a back button over it. The menu hides while the town is
-- shown. Each piece of the town is a module under Basic/Town/, listed below with how it opens once the town stands,
-- given the town's root object; each has `Close()`, called before the town goes, and may have `Step(deltaTime)`,
-- called in every frame while the town is shown.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local UI = XFramework.UI

local Town = {}

local Buses = require("Basic/Town/Buses")
local Effects = require("Basic/Town/Effects")
local Camera = require("Basic/Town/Camera")
local CutScene = require("Basic/Town/CutScene")
local Character = require("Basic/Town/Character")
local DayNight = require("Basic/Town/DayNight")

local town = nil
local menu = nil

-- The pieces of the town, in the order they open; they close in the opposite order.
local pieces = {
    -- The first bus brings the building on the empty lot as it comes along the street past it.
    {module = Buses, open = function(root)
        Buses.Open(root, function(first)
            if town == root then Effects.WaitFor(first.transform) end
        end)
    end},
    {module = DayNight, open = function(root) DayNight.Open(root) end},
    {module = Camera, open = function(root)
        Camera.Open(function(rig)
            if town == root then Effects.Open(root, rig:GetComponent(Engine.Camera)) end
        end)
    end},
    -- Opened once the camera rig stands, whose view it blurs.
    {module = Effects, open = function() end},
    -- The townsperson strolls on the square, upright to the camera's view.
    {module = Character, open = function(root) Character.Open(root.transform:Find("Square/Stand"), 0) end},
    {module = CutScene, open = function() CutScene.Open(function() Log.Say("Town", "cut-scene over") end) end},
}

-- Shows the town in place of the menu, which comes back when the town closes.
function Town.Open(shownMenu)
    if town then return end
    AssetService.instance:LoadAsset("town", "Town", function(template)
        if town then return end
        -- Full daylight on the blocks until a piece says otherwise.
        Engine.Material.SetGlobalColor("_SunLight", Engine.Color(1, 1, 1, 1))
        town = Engine.Instantiate(template)
        menu = shownMenu
        if menu and Engine.IsAlive(menu) then menu:SetInactive() end
        town.transform:Find("Overlay/Back").sceneObject:GetComponent(UI.NButton).onClickn:AddListener(function()
            Log.Say("Town", "back pressed")
            Town.Close()
        end)
        for _, piece in ipairs(pieces) do piece.open(town) end
        Log.Say("Town", "shown")
    end, true)
end

function Town.Step(deltaTime)
    if not town then return end
    for _, piece in ipairs(pieces) do
        if piece.module.Step then piece.module.Step(deltaTime) end
    end
end

function Town.Close()
    if not town then return end
    for index = #pieces, 1, -1 do pieces[index].module.Close() end
    Engine.Destroy(town)
    town = nil
    if menu and Engine.IsAlive(menu) then menu:SetActive() end
    menu = nil
end

return Town

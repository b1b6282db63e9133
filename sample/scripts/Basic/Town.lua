-- The town page: a small town under its own camera, with a back button over it. The menu hides while the town is
-- shown. Each piece of the town is a module under Basic/Town/ with `Open(town, camera)`, called once the town stands
-- with its root object and its camera, and `Close()`, called before the town goes; a module may also have
-- `Step(deltaTime)`, called in every frame while the town is shown.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local UI = XFramework.UI

local Town = {}

-- The pieces of the town, in the order they open; they close in the opposite order.
local modules = {
    require("Basic/Town/Buses"),
    require("Basic/Town/Effects"),
}

local town = nil
local menu = nil

local function Call(module, name, ...)
    if module[name] then module[name](...) end
end

-- Shows the town in place of the menu, which comes back when the town closes.
function Town.Open(shownMenu)
    if town then return end
    AssetService.instance:LoadAsset("town", "Town", function(template)
        if town then return end
        town = Engine.Instantiate(template)
        menu = shownMenu
        if menu and Engine.IsAlive(menu) then menu:SetInactive() end
        town.transform:Find("Overlay/Back").sceneObject:GetComponent(UI.NButton).onClickn:AddListener(function()
            Log.Say("Town", "back pressed")
            Town.Close()
        end)
        local camera = town.transform:Find("Camera").sceneObject:GetComponent(Engine.Camera)
        for _, module in ipairs(modules) do Call(module, "Open", town, camera) end
        Log.Say("Town", "shown")
    end, true)
end

function Town.Step(deltaTime)
    if not town then return end
    for _, module in ipairs(modules) do Call(module, "Step", deltaTime) end
end

function Town.Close()
    if not town then return end
    for index = #modules, 1, -1 do Call(modules[index], "Close") end
    Engine.Destroy(town)
    town = nil
    if menu and Engine.IsAlive(menu) then menu:SetActive() end
    menu = nil
end

return Town

-- Day and night in the town: two baked lighting scenarios, each with a lightmap of its own for the ground and a
-- lighting scene (the sun by day; the moon and the lamps' beams by night). The switch in the corner swaps them; the
-- sky, the ground's tint, the lamps and the clouds follow over a second.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local UI = XFramework.UI

local DayNight = {}

local Day, Night = 0, 1
-- The ambient light that the ground's shader adds to its lightmap, by scenario.
local ambient = {[Day] = Engine.Color(0.06, 0.06, 0.07, 1), [Night] = Engine.Color(0.02, 0.03, 0.06, 1)}
local labels = {[Day] = "夜晚  Night", [Night] = "白天  Day"}
-- The town's title stays readable against the night sky.
local titleColors = {[Day] = Engine.Color(0.106, 0.165, 0.255, 1), [Night] = Engine.Color(0.86, 0.88, 0.95, 1)}
-- How much of the way from day (0) to night (1) the sky and the tints go in a second.
local fadeSpeed = 1

local open = false
local parts = nil
-- Where the look stands between day (0) and night (1), and where it is going.
local time, target = 0, 0
local scenario = nil
local switching = false

local function Find(root, path, type)
    return root.transform:Find(path).sceneObject:GetComponent(type)
end

-- Visits the component of that type on each child of the holder, or on the child's part of that name.
local function Each(root, holder, part, type, visit)
    local children = root.transform:Find(holder)
    for index = 0, children.childCount - 1 do
        local child = children:GetChild(index)
        if part then child = child:Find(part) end
        visit(child.sceneObject:GetComponent(type))
    end
end

-- The sky and the tints at the present time of day, the light on the town's blocks among them. The camera that draws
-- the town clears to the sky once there is one, and to the horizon's colour before.
local function ShowTime()
    parts.sky:SetTimeOfDay(time)
    parts.ground:ChangeColor(time)
    Engine.Material.SetGlobalColor("_SunLight", Engine.Color(1 - 0.72 * time, 1 - 0.68 * time, 1 - 0.5 * time, 1))
    local camera = Engine.Camera.main
    if not camera then return end
    camera.backgroundColor = parts.sky._MiddleColor:Evaluate(time)
    if Engine.RenderSettings.skybox then camera.clear = Engine.CameraClear.Sky end
end

-- Lamps, clouds and stars belong to the night or to the day, with no time between.
local function ShowScenario(night)
    parts.sky:SetStar(night and 150 or 0)
    Each(parts.root, "Lamps", "Glass", XFramework.ChangeMaterial_Emission, function(lamp) lamp:ChangeDayOrNight(night) end)
    Each(parts.root, "Clouds", nil, XFramework.ChangeMaterial_Cloud, function(cloud) cloud:ChangeDayOrNight(night) end)
end

local function SwitchTo(next)
    if switching or next == scenario then return end
    switching = true
    parts.label.text = "…"
    parts.switcher:LoadLightingScenario(next, function()
        switching = false
        if not open then return end
        scenario = next
        target = next == Night and 1 or 0
        Engine.RenderSettings.ambientLight = ambient[next]
        ShowScenario(next == Night)
        ShowTime()
        parts.label.text = labels[next]
        if parts.title then parts.title.color = titleColors[next] end
        Log.Say("DayNight", next == Night and "night falls" or "day breaks")
    end)
end

function DayNight.Open(town)
    open = true
    AssetService.instance:LoadAsset("town", "DayNight", function(template)
        if not open then return end
        local root = Engine.Instantiate(template)
        root.transform.parent = town.transform
        local title = town.transform:Find("Overlay/Title")
        parts = {
            root = root,
            switcher = Find(root, "Switcher", XFramework.LevelLightmapData),
            ground = Find(root, "Ground", XFramework.ChangeMaterial),
            sky = Find(root, "Sky", DayNightController),
            label = Find(root, "Overlay/Switch/Label", Engine.Text),
            title = title and title.sceneObject:GetComponent(Engine.Text),
        }
        AssetService.instance:LoadMaterialAsset("town", "SkyMaterial", function(sky)
            if not open then return end
            Engine.RenderSettings.skybox = sky
            if parts then ShowTime() end
        end, true)
        Find(root, "Overlay/Switch", UI.NButton).onClickn:AddListener(function()
            Log.Say("DayNight", "switch pressed")
            SwitchTo(scenario == Night and Day or Night)
        end)
        time, target = 0, 0
        SwitchTo(Day)
    end, true)
end

function DayNight.Step(deltaTime)
    if not parts or time == target then return end
    local step = fadeSpeed * deltaTime
    time = time < target and math.min(target, time + step) or math.max(target, time - step)
    ShowTime()
end

-- Goes straight to the night, or back to the day, as the switch does.
function DayNight.Switch()
    if parts then SwitchTo(scenario == Night and Day or Night) end
end

function DayNight.Close()
    open = false
    switching = false
    scenario = nil
    parts = nil
    Engine.RenderSettings.skybox = nil
    Engine.RenderSettings.ambientLight = Engine.Color(0, 0, 0, 1)
    -- The town's lightmaps are of no use elsewhere, and would keep their textures loaded.
    Engine.BakedLighting.lightmaps = {}
    for _, name in ipairs({"townday", "townnight"}) do
        if Engine.Scenes.Find(name) then AssetService.instance:UnloadScene(name, nil) end
    end
end

return DayNight

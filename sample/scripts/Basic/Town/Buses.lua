-- The town's buses: they leave the depot one at a time through the launch queue, stop at every station on a route
-- with bends, keep their distance from the bus ahead, and go back to the depot a while after they reach the
-- terminus. The route is the list of the town's "Route" objects, from the depot to the terminus.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local ScheduleService = XFramework.Service.ScheduleService

local Buses = {}

local busCount = 4
-- How long a bus rests at the terminus before it is back at the depot.
local restAtTerminus = 3
local colors = {
    Engine.Color(0.87, 0.30, 0.22, 1),
    Engine.Color(0.20, 0.52, 0.80, 1),
    Engine.Color(0.95, 0.70, 0.20, 1),
    Engine.Color(0.35, 0.65, 0.38, 1),
}

local buses = {}
local timers = {}
local open = false

local function Route(town)
    local route = town.transform:Find("Route")
    local points, names = {}, {}
    for index = 0, route.childCount - 1 do
        local stop = route:GetChild(index)
        points[#points + 1] = stop.position
        names[#names + 1] = stop.sceneObject.name
    end
    return points, names
end

local function Start(template, town, number, points, names)
    local object = Engine.Instantiate(template)
    object.name = "Bus " .. number
    object.transform.parent = town.transform:Find("Buses")
    -- The body's own copy of its material takes the bus's colour; the others keep sharing theirs.
    local body = object.transform:Find("Body").sceneObject:GetComponent(Engine.MeshRenderer)
    body.material:SetColor("_Color", colors[(number - 1) % #colors + 1])
    local bus = object:GetComponent(Vehicle)
    bus:SetPath(points)
    bus.onStation:AddListener(function()
        -- Until the bus takes its next waypoint, the one that it drives to is the station reached.
        Log.Say("Buses", object.name .. " at " .. names[math.floor(bus.pathIndex) + 1])
    end)
    bus.onFinish:AddListener(function()
        Log.Say("Buses", object.name .. " at the terminus")
        -- The bus stops itself once this returns; it is started over a little later.
        timers[number] = ScheduleService.Time(nil, restAtTerminus, false, function()
            timers[number] = nil
            if open and Engine.IsAlive(bus) then bus.enabled = true end
        end)
    end)
    bus.enabled = true
    buses[number] = bus
end

-- Puts the buses on the town's route, and hands the first of them to `started` once they stand.
function Buses.Open(town, started)
    open = true
    Vehicle.Init()
    Vehicle.ClearQueue()
    Vehicle.active = true
    local points, names = Route(town)
    AssetService.instance:LoadAsset("town", "Bus", function(template)
        if not open then return end
        for number = 1, busCount do Start(template, town, number, points, names) end
        Vehicle.activeQueue = true
        Log.Say("Buses", busCount .. " buses on a route of " .. #points .. " stops")
        if started then started(buses[1]) end
    end, true)
end

function Buses.Close()
    open = false
    Vehicle.activeQueue = false
    Vehicle.ClearQueue()
    for number, timer in pairs(timers) do ScheduleService.Abort(timer) end
    timers = {}
    buses = {}
end

return Buses

-- The town's two effects: a building that dissolves in once something comes near it, and a pane of frosted glass
-- that shows the town blurred behind it. The town opens them with its root object, its camera and what the
-- building waits for (a bus, say; without one, the camera), and closes them when it goes.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService

local Effects = {}

-- Where the building stands; its dissolve spreads from its foot, as its template says.
local buildingAt = Engine.Vector3(6, 0, 4)

local building = nil
local panel = nil
local feature = nil
local blurredCamera = nil

local function AddBlur(camera)
    AssetService.instance:LoadAsset("town", "BlurFeature", function(loaded)
        if not Engine.IsAlive(camera) then return end
        local features = {}
        for i = 1, #camera.features do features[i] = camera.features[i] end
        features[#features + 1] = loaded
        camera.features = features
        feature, blurredCamera = loaded, camera
    end, true)
end

local function RemoveBlur()
    if not feature or not Engine.IsAlive(blurredCamera) then return end
    local features = {}
    for i = 1, #blurredCamera.features do
        if blurredCamera.features[i] ~= feature then features[#features + 1] = blurredCamera.features[i] end
    end
    blurredCamera.features = features
    feature, blurredCamera = nil, nil
end

local function PlaceBuilding(root, approaching)
    AssetService.instance:LoadAsset("town", "DissolvingBuilding", function(template)
        building = Engine.Instantiate(template)
        building.transform.parent = root.transform
        building.transform.position = buildingAt
        -- The dissolve waits for its "Approach" child, which rides along with what comes near.
        local marker = building.transform:Find("Approach")
        marker:SetParent(approaching, false)
        marker.localPosition = Engine.Vector3.zero
        Log.Say("Town", "the building waits for " .. approaching.sceneObject.name)
    end, true)
end

local function ShowPanel()
    AssetService.instance:LoadAsset("town", "BlurPanel", function(template)
        panel = Engine.Instantiate(template)
    end, true)
end

function Effects.Open(root, camera, approaching)
    AddBlur(camera)
    PlaceBuilding(root, approaching or camera.transform)
    ShowPanel()
end

function Effects.Close()
    RemoveBlur()
    for _, object in ipairs({building, panel}) do
        if Engine.IsAlive(object) then Engine.Destroy(object) end
    end
    building, panel = nil, nil
end

return Effects

-- The town's two effects: a building that dissolves in once something comes near it, and a pane of frosted glass
-- that shows the town blurred behind it. The town opens them with its root object and its camera, and tells them
-- what the building waits for (a bus, say; until then, the camera); it closes them when it goes.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService

local Effects = {}

-- Where the building stands; its dissolve spreads from its foot, as its template says.
local buildingAt = Engine.Vector3(6, 0, 4)

local building = nil
-- The building's "Approach" child, whose coming near starts the dissolve, and what it rides along with.
local marker = nil
local approaching = nil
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

local function Follow(coming)
    marker:SetParent(coming, false)
    marker.localPosition = Engine.Vector3.zero
    Log.Say("Town", "the building waits for " .. coming.sceneObject.name)
end

local function PlaceBuilding(root, camera)
    AssetService.instance:LoadAsset("town", "DissolvingBuilding", function(template)
        building = Engine.Instantiate(template)
        building.transform.parent = root.transform
        building.transform.position = buildingAt
        marker = building.transform:Find("Approach")
        Follow(approaching or camera)
    end, true)
end

local function ShowPanel()
    AssetService.instance:LoadAsset("town", "BlurPanel", function(template)
        panel = Engine.Instantiate(template)
    end, true)
end

function Effects.Open(root, camera)
    AddBlur(camera)
    PlaceBuilding(root, camera.transform)
    ShowPanel()
end

-- From now on the building waits for this transform to come near, in place of the camera.
function Effects.WaitFor(coming)
    approaching = coming
    if marker and Engine.IsAlive(marker) then Follow(coming) end
end

function Effects.Close()
    RemoveBlur()
    for _, object in ipairs({building, panel}) do
        if Engine.IsAlive(object) then Engine.Destroy(object) end
    end
    building, marker, approaching, panel = nil, nil, nil, nil
end

return Effects

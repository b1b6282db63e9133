-- Pan and zoom over the town: one finger pans the camera and a quick lift lets it glide on, two fingers or the
-- wheel zoom it along the ray under the pinch. The shell reports each zooming step and the end of a pinch to the
-- global OnZoom, which this module defines; it has to be required while the main script runs, as the shell looks
-- the global up once the main script has run.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService

local Camera = {}

local rig = nil
-- The camera that stood before the rig took over, given back when the rig goes.
local replaced = nil

-- True on every step of a pinch that zooms, false once when it ends.
function Camera.OnZoom(zooming)
    Log.Say("Camera", "zoom " .. tostring(zooming))
end

function OnZoom(zooms)
    Camera.OnZoom(zooms)
end

-- Puts the town's camera rig in place of the main camera, which it copies, and hands the rig to `opened`.
function Camera.Open(opened)
    AssetService.instance:LoadAsset("town", "TownCamera", function(template)
        if rig then return end
        rig = Engine.Instantiate(template)
        replaced = Engine.Camera.main
        if replaced and replaced.sceneObject ~= rig then
            rig:GetComponent(Engine.Camera):CopyFrom(replaced)
            rig:GetComponent(Engine.Camera).isMain = true
            replaced.enabled = false
        else
            replaced = nil
        end
        Log.Say("Camera", "rig ready")
        if opened then opened(rig) end
    end, true)
end

function Camera.Close()
    if not rig then return end
    if replaced and Engine.IsAlive(replaced) then replaced.enabled = true end
    Engine.Destroy(rig)
    rig, replaced = nil, nil
end

return Camera

-- The town's short cut-scene: a banner comes in and a caption speaks; the timeline pauses itself once, this module
-- resumes it a little later, and a jump near the end skips ahead to the last marker.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local ScheduleService = XFramework.Service.ScheduleService

local CutScene = {}

-- Seconds of scaled time that the paused cut-scene waits for.
local pauseFor = 0.5

local scene = nil
local control = nil
local resume = nil
local startedAt = nil

local function OnPause(paused)
    if not paused then return end
    Log.Say("CutScene", "paused")
    resume = ScheduleService.Time(nil, pauseFor, false, function()
        resume = nil
        if control and Engine.IsAlive(control) then
            Log.Say("CutScene", "resumed")
            control:Resume()
        end
    end)
end

local function OnPlay()
    startedAt = startedAt or Engine.Time.time
    Log.Say("CutScene", "playing")
end

-- The timeline lasts longer than it plays: the jump passes over part of it. The cut-scene goes when it is over.
local function OnStop()
    local played = Engine.Time.time - (startedAt or Engine.Time.time)
    Log.Say("CutScene", string.format("ended after %.2f s", played))
    local ended = CutScene.ended
    CutScene.Close()
    if ended then ended() end
end

-- Plays the cut-scene over the town; `ended` is called when it is over.
function CutScene.Open(ended)
    CutScene.ended = ended
    AssetService.instance:LoadAsset("town", "CutScene", function(template)
        if scene then return end
        scene = Engine.Instantiate(template)
        control = scene:GetComponent(TimeMachineControl)
        control.onPause:AddListener(OnPause)
        control.onPlay:AddListener(OnPlay)
        control.onStop:AddListener(OnStop)
        local director = scene:GetComponent(Engine.PlayableDirector)
        Log.Say("CutScene", string.format("opened, %.2f s long", director.duration))
    end, true)
end

function CutScene.Close()
    if resume then ScheduleService.Abort(resume) end
    if scene then Engine.Destroy(scene) end
    scene, control, resume, startedAt, CutScene.ended = nil, nil, nil, nil, nil
end

return CutScene

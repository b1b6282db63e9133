-- A townsperson whom the script dresses and animates. It walks to and fro across the square, stops at each end to
-- wave, and changes its clothes while it waves. Each outfit is put together from skins of the skeleton and
-- repacked into one texture, so that it draws in one batch.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local CoroutineService = XFramework.Service.CoroutineService

local Character = {}

-- Skins of the skeleton, worn together: the body and its clothes, so that the repacked texture holds them all.
local outfits = {
    {"body", "blue-shirt", "straw-hat"},
    {"body", "red-shirt", "cap"},
}
-- Laps of the walk between two waves (a lap is two steps), and the town's units walked in one lap.
local lapsEachWay = 4
local lapLength = 0.5

local person = nil
local character = nil
local outfit = 1
local facing = 1
local walking = false
local steps = 0

local function Dress(index)
    outfit = index
    character:CombineSkin(outfits[index])
    character:OptimizeSkin()
    Log.Say("Character", "wears " .. table.concat(outfits[index], ", "))
end

local Walk

local function Wave()
    walking = false
    character:SetAnimation(0, "idle", true)
    character:PlayAnimation(1, "wave", false, function()
        character:SetEmptyAnimation(1, 0.2)
        Dress(outfit % #outfits + 1)
        facing = -facing
        Walk()
    end, function()
        Log.Say("Character", "waves after " .. steps .. " steps")
    end)
end

Walk = function()
    local laps = 0
    character:Flip(facing)
    walking = true
    character:PlayAnimation(0, "walk", true, function()
        laps = laps + 1
        if laps == lapsEachWay then Wave() end
    end, function()
        steps = steps + 1
    end)
end

-- Moves the person along while it walks, at the pace of its legs.
local function Stroll()
    local lap = character:GetAnimationDuration("walk")
    while person and Engine.IsAlive(person) do
        if walking and lap > 0 then
            local position = person.transform.localPosition
            position.x = position.x + facing * lapLength / lap * Engine.Time.deltaTime
            person.transform.localPosition = position
        end
        coroutine.yield()
    end
end

-- Puts the person into the town, under `parent` when one is given, at `x` along the square.
function Character.Open(parent, x)
    if person then return end
    AssetService.instance:LoadAsset("town", "Character", function(template)
        if person then return end
        person = Engine.Instantiate(template)
        if parent then person.transform:SetParent(parent, false) end
        local position = person.transform.localPosition
        position.x = x or 0
        person.transform.localPosition = position
        character = person:GetComponent(SpineAnimationInstance)
        -- The script dresses it itself, so the template's outfit is not put on again when it starts.
        character.defaultSkines = {}
        Dress(1)
        Walk()
        CoroutineService.Execute(Stroll)
        Log.Say("Character", "shown")
    end, true)
end

function Character.Close()
    if not person then return end
    Engine.Destroy(person)
    person = nil
    character = nil
end

return Character

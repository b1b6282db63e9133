-- Writes the sample's lines to the engine log, each under the name of the part that speaks.
-- It ships among the packaged resources, so it is read from there rather than from the script bundle.
local Log = {}

function Log.Say(part, text)
    print(part .. ": " .. text)
end

return Log

-- The texts page: chat lines with emoji that pass through the word filter, a notice whose links the page answers
-- itself, a number that rolls up to the player's coins, a marquee and a line of characters that wave.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local WordFilter = XFramework.Service.WordFilterService
local UI = XFramework.UI

local Texts = {}

-- As the players wrote them; what shows is what the filter leaves.
local chat = {
    "小明: 你好 [smile] Hello there!",
    "Ann: what a damn fine shot [star]",
    "Bo: I [heart] this map [leaf][leaf]",
    "Cy: heck, one more round [smile][heart]",
}

local notice = "公告 Notice: read the <a href=rules >house rules</a> before you play, and the "
    .. "<a href=news >latest news of the season</a> too."

local marquee = "活动 Event: double coins all weekend · New map in the forest · "
    .. "Invite a friend and both of you get a gift"

local coins = 12345
-- Seconds that the count takes.
local rollFor = 1.5

local page = nil
-- The word list builds in the background, so the lines are filtered again each frame and shown anew when the
-- result changes: a page opened before the list is ready still ends up filtered.
local shownLines = {}
local filterStarted = false

local function Find(path)
    return page.transform:Find(path).sceneObject
end

local function ShowChat()
    local filter = WordFilter.Instance
    for i, written in ipairs(chat) do
        local clean = filter:ReplaceWorld(written)
        if shownLines[i] ~= clean then
            shownLines[i] = clean
            Log.Say("Texts", "chat " .. clean)
            Find("Chat/Line" .. i):GetComponent(UI.EmojiText).text = clean
        end
    end
end

-- Links stay in the game: the page says what was asked for and opens nothing.
local function OnLink(value)
    Log.Say("Texts", "link " .. value)
end

local function Wire()
    Find("Back"):GetComponent(UI.NButton).onClickn:AddListener(function()
        Log.Say("Texts", "back pressed")
        Texts.Close()
    end)

    local links = Find("Notice/Links"):GetComponent(UI.LinkImageText)
    links.onHrefClick = OnLink
    links.text = notice

    Find("Marquee/Line"):GetComponent(UI.ScrollText).text = marquee

    Find("Coins"):GetComponent(UI.NumberText):runTime(0, coins, rollFor, function()
        Log.Say("Texts", "coins counted to " .. coins)
    end)
end

-- Opens the page over the menu, which shows again once the page's back button closes it.
function Texts.Open()
    if page then return end
    if not filterStarted then
        WordFilter.Instance:Init()
        filterStarted = true
    end
    AssetService.instance:LoadAsset("ui", "Texts", function(template)
        if page then return end
        page = Engine.Instantiate(template)
        shownLines = {}
        Wire()
        ShowChat()
        Log.Say("Texts", "shown")
    end, true)
end

-- Called each frame by the game's update.
function Texts.Step()
    if page then ShowChat() end
end

function Texts.Close()
    if not page then return end
    Engine.Destroy(page)
    page = nil
end

return Texts

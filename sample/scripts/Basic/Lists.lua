-- The lists page: five recycling lists and a carousel behind tabs. The lists hold no data; they tell the rows which
-- entry to show, and the functions of the global `ListItems` fill each row in by its kind. The carousel makes a card
-- for every entry and tells `ListCarousel`, which counts from 1, what happens to each.
local Log = require("Basic/Log")

local AssetService = XFramework.Service.AssetService
local ScheduleService = XFramework.Service.ScheduleService
local UI = XFramework.UI

local Lists = {}

local page = nil
-- The row objects by kind and item index, as the views made them.
local rows = {}
local shown = "Rows"
local tabs = {"Rows", "Grid", "Pages", "Pull", "Groups", "Carousel"}
local pulls = 0
local refresh = nil

local tabOn = Engine.Color(0.949, 0.702, 0.239, 1)
local tabOff = Engine.Color(0.235, 0.353, 0.525, 1)
local cellColors = {
    Engine.Color(0.949, 0.702, 0.239, 1),
    Engine.Color(0.557, 0.788, 0.616, 1),
    Engine.Color(0.659, 0.729, 0.941, 1),
    Engine.Color(0.941, 0.561, 0.502, 1),
}
-- One entry's line of text, made on demand: ten thousand of them are never held at once.
local lines = {"苹果 Apple", "香蕉 Banana", "樱桃 Cherry", "葡萄 Grape", "柠檬 Lemon", "芒果 Mango", "桃子 Peach"}
local pageCount = 5
local pullRows = 12
local groupCount = 40
local cards = {}
local cardNames = {"春 Spring", "夏 Summer", "秋 Autumn", "冬 Winter", "晨 Dawn", "午 Noon", "暮 Dusk", "夜 Night"}

local function Find(path)
    return page.transform:Find(path).sceneObject
end

local function TextOf(object, path)
    return object.transform:Find(path).sceneObject:GetComponent(Engine.Text)
end

local function LineOf(index)
    return lines[index % #lines + 1] .. " · " .. (index * 7 % 100) .. " 个 pcs"
end

ListItems = {}

function ListItems.Init(item, object, kind)
    rows[kind .. item] = object
end

function ListItems.UpdateItem(item, index, kind)
    local object = rows[kind .. item]
    if not object then return end
    if kind == "row" then
        TextOf(object, "Index").text = tostring(index)
        TextOf(object, "Line").text = LineOf(index)
        Log.Say("Lists", "row " .. index .. " bound")
    elseif kind == "cell" then
        TextOf(object, "Label").text = tostring(index + 1)
        object:GetComponent(Engine.Image).color = cellColors[index % #cellColors + 1]
    elseif kind == "page" then
        TextOf(object, "Card/Number").text = tostring(index + 1)
        object.transform:Find("Card").sceneObject:GetComponent(Engine.Image).color = cellColors[index % #cellColors + 1]
    elseif kind == "pull" then
        TextOf(object, "Line").text = string.format("第 %d 次刷新 · pull %d, row %d", pulls, pulls, index + 1)
    end
end

function ListItems.SetActive() end
function ListItems.Select() end

ListCarousel = {}

function ListCarousel.OnItemInitialize(index, object)
    cards[index] = object
    TextOf(object, "Number").text = tostring(index)
    TextOf(object, "Name").text = cardNames[(index - 1) % #cardNames + 1]
    object:GetComponent(Engine.Image).color = cellColors[(index - 1) % #cellColors + 1]
end

-- The carousel leaves showing its cards to the script.
function ListCarousel.OnItemVisible(index, on)
    if cards[index] then cards[index]:SetActive(on) end
end

function ListCarousel.OnItemSelected(index, on)
    if not on or not page then return end
    Find("Carousel/Status"):GetComponent(Engine.Text).text =
        string.format("第 %d 张 · Card %d: %s", index, index, cardNames[(index - 1) % #cardNames + 1])
    Log.Say("Lists", "card " .. index .. " selected")
end

-- A tap while the carousel still glides only logs; a tap at rest turns to the card.
local gliding = false

function ListCarousel.OnItemMoveBegin()
    gliding = true
end

function ListCarousel.OnItemMoveEnd()
    gliding = false
end

function ListCarousel.OnItemClick(index)
    Log.Say("Lists", "card " .. index .. " clicked")
    if gliding or not page then return end
    Find("Carousel"):GetComponent(UI.CenterScrollView):MoveToItem(index - 1)
end

local function ShowTab(name)
    shown = name
    for _, tab in ipairs(tabs) do
        Find(tab):SetActive(tab == name)
        Find("Tabs/" .. tab):GetComponent(Engine.Image).color = tab == name and tabOn or tabOff
    end
    Log.Say("Lists", "tab " .. string.lower(name))
end

local function ShowPage(index)
    Find("Pages/Status"):GetComponent(Engine.Text).text =
        string.format("第 %d 页，共 %d 页 · Page %d of %d", index + 1, pageCount, index + 1, pageCount)
end

local function WirePager()
    local pager = Find("Pages/Pager"):GetComponent(UI.ScrollPage)
    pager.onPageChanged:AddListener(function(index)
        -- A pager that glides turns in the late update of the frame that closed the page, which is gone by then.
        if not page then return end
        ShowPage(index)
        Log.Say("Lists", "page " .. index)
    end)
    pager.dataCount = pageCount
    ShowPage(0)
end

-- A pull past the top asks for data; the answer comes a moment later, as from a server.
local function WirePull()
    local list = Find("Pull"):GetComponent(UI.ScrollUpdate)
    local label = Find("Pull/Content/Front/Label"):GetComponent(Engine.Text)
    list.onUpdate:AddListener(function(frontOrBack)
        if frontOrBack ~= 0 then return list:UpdateCallback(frontOrBack, list.dataCount) end
        label.text = "刷新中… · Refreshing…"
        Log.Say("Lists", "refresh asked")
        refresh = ScheduleService.Time(nil, 0.8, false, function()
            refresh = nil
            if not page then return end
            pulls = pulls + 1
            label.text = "下拉刷新 · Pull to refresh"
            -- The rows already bound show the old pull until they are bound again, so all are rebound.
            list.dataCount = 0
            list:UpdateCallback(0, pullRows + pulls * 3)
            Log.Say("Lists", "refreshed " .. pulls)
        end)
    end)
    list.dataCount = pullRows
end

-- A group's head, its lines and the insets around them.
local function GroupHeight(group)
    return 64 + (group % 4 + 1) * 22
end

local function WireGroups()
    local groups = Find("Groups"):GetComponent(UI.ScrollGroup)
    local copies = {}
    groups.onSpawnGroup = function(slot, copy) copies[slot] = copy end
    groups.onUpdateGroup = function(slot, group)
        local copy = copies[slot]
        TextOf(copy, "Head/Title").text = string.format("第 %d 组 · Group %d", group + 1, group + 1)
        local items = {}
        for item = 1, group % 4 + 1 do items[item] = string.format("第 %d 项 · Item %d", item, item) end
        TextOf(copy, "Body/Text").text = table.concat(items, "\n")
    end
    groups.onReleaseGroup = function() end
    groups:CacheGroups(GroupHeight(0))
    local heights = {}
    -- Taller groups have more lines; the template's insets leave a gap between groups.
    for group = 0, groupCount - 1 do heights[#heights + 1] = GroupHeight(group) end
    groups:SetGroupHeights(heights)
end

local function Wire()
    Find("Back"):GetComponent(UI.NButton).onClickn:AddListener(function()
        Log.Say("Lists", "back pressed")
        Lists.Close()
    end)
    for _, tab in ipairs(tabs) do
        Find("Tabs/" .. tab):GetComponent(UI.NButton).onClickn:AddListener(function() ShowTab(tab) end)
    end
    Find("Rows"):GetComponent(UI.ScrollView).dataCount = 10000
    Find("Grid"):GetComponent(UI.ScrollView).dataCount = 90
    WirePager()
    WirePull()
    WireGroups()
    Find("Carousel"):GetComponent(UI.CenterScrollView).ItemCount = 12
    ShowTab(shown)
end

-- Opens the page over the menu, which shows again once the page's back button closes it.
function Lists.Open()
    if page then return end
    AssetService.instance:LoadAsset("ui", "Lists", function(template)
        if page then return end
        page = Engine.Instantiate(template)
        Wire()
        Log.Say("Lists", "shown")
    end, true)
end

function Lists.Close()
    if not page then return end
    if refresh then ScheduleService.Abort(refresh) end
    refresh = nil
    Engine.Destroy(page)
    page = nil
    rows = {}
    cards = {}
    gliding = false
end

return Lists

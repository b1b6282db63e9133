-- The loading page: a bar and a line of text that follow the update's download. The bar moves towards what has
-- been reported at a steady pace, so that a quick update still reads as progress and a page never jumps.
local AssetService = XFramework.Service.AssetService

local Loading = {}

-- How much of the bar passes in a second, at most.
local pace = 1.6
-- How long the full bar stays before the page goes.
local hold = 0.25

local page = nil
local fill, percent, detail = nil, nil, nil
local shown, target = 0, 0
local line = nil
local whenFull = nil
local fullFor = 0

local function Child(path)
    return page.transform:Find(path).sceneObject
end

local function Sizes(bytes)
    if bytes >= 1024 * 1024 then return string.format("%.1f MB", bytes / (1024 * 1024)) end
    return string.format("%.0f KB", bytes / 1024)
end

local function Show()
    if not page then return end
    fill.fillAmount = shown
    percent.text = string.format("%d%%", math.floor(shown * 100 + 0.5))
    if line then
        detail.text = line
        line = nil
    end
end

-- Opens the page from its template.
function Loading.Open()
    AssetService.instance:LoadAsset("ui", "Loading", function(template)
        page = Engine.Instantiate(template)
        fill = Child("Bar/Fill"):GetComponent(Engine.Image)
        percent = Child("Percent"):GetComponent(Engine.Text)
        detail = Child("Detail"):GetComponent(Engine.Text)
        Show()
    end, true)
end

-- The update has downloaded `bytes` of the `size` that it expects, and `files` of its `count` files are whole. A
-- table without sizes expects 0 bytes, and then the files measure the way.
function Loading.Report(bytes, size, files, count)
    local share = 0
    if size > 0 then
        share = bytes / size
        line = "正在下载 Downloading  " .. Sizes(bytes) .. " / " .. Sizes(size)
    else
        share = count > 0 and files / count or 0
        line = string.format("正在下载 Downloading  %s · %d / %d", Sizes(bytes), files, count)
    end
    target = math.max(target, math.min(share, 1))
end

-- Nothing more will come: the bar runs to its end, and then the page closes and `done` is called.
function Loading.Finish(text, done)
    target = 1
    line = text
    whenFull = done
end

function Loading.Step(seconds)
    if shown < target then shown = math.min(target, shown + pace * seconds) end
    Show()
    if not whenFull or shown < 1 or not page then return end
    fullFor = fullFor + seconds
    if fullFor < hold then return end
    local done = whenFull
    whenFull = nil
    Loading.Close()
    done()
end

function Loading.Close()
    if page then Engine.Destroy(page) end
    page = nil
end

return Loading

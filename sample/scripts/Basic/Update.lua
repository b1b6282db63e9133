-- The sample's updater. It asks the update server for its version; when that differs from the running one, it
-- checks which bundles of the server's table this device lacks, downloads them with the new manifest as one batch,
-- and lays the table and then the version into the downloaded-bundle folder. Only the version makes the update
-- count, so a game stopped at any moment finds the old version on its next start and runs the update again;
-- what was downloaded whole stays, and what was cut short resumes.
local Log = require("Basic/Log")
local cjson = require("cjson")

local AssetService = XFramework.Service.AssetService
local CoroutineService = XFramework.Service.CoroutineService
local DownloadService = XFramework.Service.DownloadService
local Platform = XFramework.Platform
local FileUtils = XFramework.FileUtils
local Success = Engine.WebRequest.Result.Success

local Update = {}

local function Trim(text)
    return (text:gsub("^%s+", ""):gsub("%s+$", ""))
end

-- The manifest bundle of a version "os.channel.main.sub" is named by its last two numbers.
local function ManifestOf(version)
    local main, sub = version:match("^%d+%.%d+%.(%d+)%.(%d+)$")
    return main and ("Bundles_J_" .. main .. "_" .. sub)
end

-- The server's table names the files to download into the downloaded-bundle folder: each must be a plain file name,
-- so that no table can have a file written anywhere else.
local function IsPlainFileName(name)
    return type(name) == "string" and name:match("^[%w_%-][%w_%.%-]*$") ~= nil
end

-- Gets one file of the server as text, or nil and why not.
local function Fetch(url, next)
    CoroutineService.WaitForWWW(url, function(request)
        if request.result == Success then
            next(request.downloadHandler.text)
        else
            next(nil, request.error)
        end
    end)
end

-- Downloads the files into the downloaded-bundle folder as one batch, reporting its progress (the bytes, the total
-- that was expected, and the files of all that are whole), then calls `done`.
local function DownloadAll(server, files, progress, done)
    local folder = Platform.runtimeAssetBundlePath
    local urls, paths = {}, {}
    for i, file in ipairs(files) do
        urls[i] = server .. file
        paths[i] = folder .. file
    end
    local finished = false
    local files, filesDone = #urls, 0
    local function OnBytes(name, size, downloaded)
        if name == "update" then progress(downloaded, size, filesDone, files) end
    end
    local function OnCount(name, count, downloadedCount)
        if name ~= "update" then return end
        files, filesDone = count, downloadedCount
        if finished or downloadedCount < count then return end
        finished = true
        DownloadService.onBatchCount:RemoveListener(OnCount)
        DownloadService.onBatchBytes:RemoveListener(OnBytes)
        done()
    end
    DownloadService.onBatchCount:AddListener(OnCount)
    DownloadService.onBatchBytes:AddListener(OnBytes)
    DownloadService.breakPointResume = true
    DownloadService.Start(urls, paths, nil, "update")
end

-- The table and then the version: the version is what makes the files count.
local function LayIn(tableText, versionText)
    local folder = Platform.runtimeAssetBundlePath
    FileUtils.WriteText(tableText, folder .. "BundleInfoSet.txt")
    FileUtils.WriteText(versionText, folder .. "Version.txt")
end

-- Looks for an update at `server` (a URL ending in "/") for the game at `running`, and calls `ready(version)` once a
-- new version is laid in. Without a server, or with one that cannot be reached, it says so and the game plays on.
-- `watch` may hold `progress(bytes, size, files, count)`, told as the download goes, and `playOn(why)`, told when no
-- update comes.
function Update.Run(server, running, ready, watch)
    watch = watch or {}
    local function Progress(...)
        if watch.progress then watch.progress(...) end
    end
    local function PlayOn(line, why)
        Log.Say("Update", line)
        if watch.playOn then watch.playOn(why) end
    end
    if server == "" then
        PlayOn("no update server is set; playing on", "准备就绪 · Ready")
        return
    end
    Fetch(server .. "Version.txt", function(versionText, failure)
        if not versionText then
            PlayOn("no update server at " .. server .. " (" .. tostring(failure) .. "); playing on",
                "无法连接更新服务器 The update server is out of reach")
            return
        end
        local version = Trim(versionText)
        local manifest = ManifestOf(version)
        if version == running then
            PlayOn("up to date at " .. version, "已是最新版本 Up to date")
            return
        end
        if not manifest then
            PlayOn("the server's version \"" .. version .. "\" is not one; playing on",
                "服务器版本无效 The server's version is not one")
            return
        end
        Log.Say("Update", "version " .. version .. " found")
        Fetch(server .. "BundleInfoSet.txt", function(tableText, tableFailure)
            if not tableText then
                PlayOn("the server's table is missing (" .. tostring(tableFailure) .. "); playing on",
                    "服务器缺少文件 The server's table is missing")
                return
            end
            local names, hashes = {}, {}
            for i, row in ipairs(cjson.decode(tableText).BundleInfoList) do
                if not IsPlainFileName(row.HashCode) then
                    Log.Say("Update", "the server's table names a file outside the bundle folder; playing on")
                    return
                end
                names[i], hashes[i] = row.BundleName, row.HashCode
            end
            AssetService.instance:VerifyBundles(names, hashes, nil, function(missing)
                local files = {manifest}
                local hashOf = {}
                for i, name in ipairs(names) do hashOf[name] = hashes[i] end
                for _, name in ipairs(missing) do files[#files + 1] = hashOf[name] end
                Log.Say("Update", "downloading " .. #files .. " files")
                local reported = -1
                DownloadAll(server, files, function(bytes, size, whole, count)
                    Progress(bytes, size, whole, count)
                    if bytes ~= reported then
                        reported = bytes
                        Log.Say("Update", "downloaded " .. bytes .. " bytes")
                    end
                end, function()
                    LayIn(tableText, versionText)
                    Log.Say("Update", "version " .. version .. " laid in")
                    ready(version)
                end)
            end)
        end)
    end)
end

return Update

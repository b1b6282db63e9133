#include "ui/Gallery.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace XFramework {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Gallery>& Current() {
    static std::unique_ptr<Gallery> gallery = std::make_unique<FolderGallery>();
    return gallery;
}

/// "image1.png", then "image1 (2).png", "image1 (3).png" and so on.
fs::path Numbered(const fs::path& folder, const std::string& fileName, int number) {
    if (number == 1) return folder / fileName;
    const fs::path name(fileName);
    return folder / (name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string());
}

}  // namespace

Gallery& Gallery::current() { return *Current(); }

void Gallery::SetCurrent(std::unique_ptr<Gallery> gallery) { Current() = std::move(gallery); }

std::string FolderGallery::PicturesFolder() {
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) return pictures;
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / "Pictures").string();
    return {};
}

void FolderGallery::SaveImage(const std::string& path, const std::string& album, const std::string& fileName,
                              Saved done) {
    const std::string pictures = PicturesFolder();
    // An album is one folder of the pictures folder, and a picture one file in it.
    if (pictures.empty() || !Engine::IsPlainFileName(album) || !Engine::IsPlainFileName(fileName)) {
        return done(false, path);
    }
    const fs::path folder = fs::path(pictures) / album;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return done(false, folder.string());
    // The picture is copied whole beside the album first, so that a full disk never leaves half a picture in it.
    const fs::path draft = folder / ("." + fileName + ".copying");
    fs::copy_file(path, draft, fs::copy_options::overwrite_existing, error);
    if (error) {
        Engine::Log::Warning("The gallery could not copy {}: {}", path, error.message());
        fs::remove(draft, error);
        return done(false, path);
    }
    // Names repeat (they hold the time to the second), so a picture is never replaced: a link onto an existing name
    // fails, and the next number is tried.
    for (int number = 1; number <= 1000; ++number) {
        const fs::path target = Numbered(folder, fileName, number);
        fs::create_hard_link(draft, target, error);
        if (!error || error != std::errc::file_exists) {
            const bool saved = !error;
            if (!saved) Engine::Log::Warning("The gallery could not save {}: {}", target.string(), error.message());
            fs::remove(draft, error);
            return done(saved, target.string());
        }
    }
    fs::remove(draft, error);
    done(false, (folder / fileName).string());
}

}  // namespace XFramework

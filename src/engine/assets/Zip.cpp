#include "engine/assets/Zip.h"

#include <zip.h>

#include <memory>

#include "engine/base/Error.h"

namespace Engine {
namespace {

/// 1980-01-01, the earliest time that an archive can hold.
constexpr time_t FixedTime = 315532800;

struct CloseArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseEntry {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
struct FreeSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;
using Entry = std::unique_ptr<zip_file_t, CloseEntry>;
using Source = std::unique_ptr<zip_source_t, FreeSource>;

class ZipError {
public:
    ZipError() { zip_error_init(&m_error); }
    ~ZipError() { zip_error_fini(&m_error); }
    zip_error_t* get() { return &m_error; }
    std::string text() { return zip_error_strerror(&m_error); }

private:
    zip_error_t m_error;
};

Archive OpenSource(Source source, int flags) {
    ZipError error;
    zip_t* archive = zip_open_from_source(source.get(), flags, error.get());
    if (!archive) throw Error("not a zip archive: {}", error.text());
    // The archive owns the source from now on.
    source.release();
    return Archive(archive);
}

Archive OpenBytes(std::string_view bytes) {
    ZipError error;
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get()));
    if (!source) throw Error("cannot read a zip archive: {}", error.text());
    return OpenSource(std::move(source), ZIP_RDONLY | ZIP_CHECKCONS);
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index) {
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0) throw Error("broken zip entry: {}", zip_strerror(archive));
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry) throw Error("broken zip entry {}: {}", stat.name, zip_strerror(archive));
    std::string bytes(stat.size, '\0');
    zip_uint64_t done = 0;
    while (done < stat.size) {
        const zip_int64_t read = zip_fread(entry.get(), bytes.data() + done, stat.size - done);
        if (read <= 0) throw Error("broken zip entry {}: {}", stat.name, zip_file_strerror(entry.get()));
        done += static_cast<zip_uint64_t>(read);
    }
    // The checksum is compared once the whole entry has been read; a read past the end asks for that.
    char past;
    if (zip_fread(entry.get(), &past, 1) != 0)
        throw Error("broken zip entry {}: {}", stat.name, zip_file_strerror(entry.get()));
    return bytes;
}

std::string ReadAll(zip_source_t* source) {
    if (zip_source_open(source) != 0) throw Error("cannot write a zip archive");
    std::string bytes;
    char buffer[1 << 16];
    zip_int64_t read;
    while ((read = zip_source_read(source, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(read));
    zip_source_close(source);
    if (read < 0) throw Error("cannot write a zip archive");
    return bytes;
}

}  // namespace

ContentFiles ReadZip(std::string_view bytes) {
    const Archive archive = OpenBytes(bytes);
    ContentFiles files;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name) throw Error("broken zip entry: {}", zip_strerror(archive.get()));
        const std::string_view path = name;
        std::string content = ReadEntry(archive.get(), static_cast<zip_uint64_t>(i));
        if (!path.ends_with('/')) files.insert_or_assign(std::string(path), std::move(content));
    }
    return files;
}

std::optional<std::string> ReadZipEntry(const std::string& path, std::string_view entry) {
    int code = 0;
    const Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        ZipError error;
        zip_error_init_with_code(error.get(), code);
        throw Error("cannot read {}: {}", path, error.text());
    }
    const zip_int64_t index = zip_name_locate(archive.get(), std::string(entry).c_str(), 0);
    if (index < 0) return std::nullopt;
    return ReadEntry(archive.get(), static_cast<zip_uint64_t>(index));
}

std::string WriteZip(const ContentFiles& files, std::string_view comment) {
    ZipError error;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, error.get());
    if (!buffer) throw Error("cannot write a zip archive: {}", error.text());
    // The archive frees its source when it closes; this keeps the bytes for reading back.
    zip_source_keep(buffer);
    const Source kept(buffer);
    Archive archive = OpenSource(Source(buffer), ZIP_TRUNCATE);
    for (const auto& [name, content] : files) {
        zip_source_t* source = zip_source_buffer(archive.get(), content.data(), content.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            throw Error("cannot add {} to a zip archive: {}", name, zip_strerror(archive.get()));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive.get(), at, FixedTime, 0);
    }
    if (!comment.empty() &&
        zip_set_archive_comment(archive.get(), comment.data(), static_cast<zip_uint16_t>(comment.size())) != 0) {
        throw Error("cannot write a zip archive: {}", zip_strerror(archive.get()));
    }
    if (zip_close(archive.get()) != 0) throw Error("cannot write a zip archive: {}", zip_strerror(archive.get()));
    archive.release();
    return ReadAll(buffer);
}

}  // namespace Engine

#include "engine/assets/Zip.h"

#include <iconv.h>
#include <zip.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

/// The library turns the date of every entry that it reads into a time of day through the C library, whose shared
/// time-zone state is locked where the thread sanitizer cannot see it. Taking this lock around those calls shows
/// the order to the sanitizer too; they are short, and the data is read outside it.
std::mutex& DateLock() {
    static std::mutex lock;
    return lock;
}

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
    zip_t* archive = nullptr;
    {
        const std::lock_guard dates(DateLock());
        archive = zip_open_from_source(source.get(), flags, error.get());
    }
    if (!archive) throw Error("not a zip archive: {}", error.text());
    // The archive owns the source from now on.
    static_cast<void>(source.release());
    return Archive(archive);
}

Archive OpenFile(const std::string& path, int flags) {
    int code = 0;
    Archive archive;
    {
        const std::lock_guard dates(DateLock());
        archive.reset(zip_open(path.c_str(), flags, &code));
    }
    if (!archive) {
        ZipError error;
        zip_error_init_with_code(error.get(), code);
        throw Error("cannot read {}: {}", path, error.text());
    }
    return archive;
}

Archive OpenBytes(std::string_view bytes) {
    ZipError error;
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get()));
    if (!source) throw Error("cannot read a zip archive: {}", error.text());
    return OpenSource(std::move(source), ZIP_RDONLY | ZIP_CHECKCONS);
}

Entry OpenEntry(zip_t* archive, zip_uint64_t index, const char* name) {
    const std::lock_guard dates(DateLock());
    Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry) throw Error("broken zip entry {}: {}", name, zip_strerror(archive));
    return entry;
}

/// Reads to the end, where the checksum is compared, and then holds the data to the size that the directory gave.
zip_stat_t Stat(zip_t* archive, zip_uint64_t index) {
    const std::lock_guard dates(DateLock());
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0) throw Error("broken zip entry: {}", zip_strerror(archive));
    return stat;
}

void ReadEntry(zip_t* archive, zip_uint64_t index, const std::function<void(std::string_view)>& take) {
    const zip_stat_t stat = Stat(archive, index);
    const Entry entry = OpenEntry(archive, index, stat.name);
    char buffer[1 << 16];
    zip_uint64_t done = 0;
    while (true) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
        if (read < 0) throw Error("broken zip entry {}: {}", stat.name, zip_file_strerror(entry.get()));
        if (read == 0) break;
        done += static_cast<zip_uint64_t>(read);
        if (done > stat.size) break;
        take(std::string_view(buffer, static_cast<size_t>(read)));
    }
    if (done != stat.size) throw Error("broken zip entry {}: its data does not match its size", stat.name);
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index) {
    std::string bytes;
    ReadEntry(archive, index, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

/// Converts names between UTF-8 and a code page that is given by its Windows number.
class CodePage {
public:
    CodePage(int number, bool toUtf8)
        : m_number(number), m_utf8(number == Utf8), m_converter(m_utf8 ? Closed() : Open(number, toUtf8)) {}
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;
    ~CodePage() {
        if (m_converter != Closed()) iconv_close(m_converter);
    }

    bool isUtf8() const { return m_utf8; }
    int number() const { return m_number; }

    /// Nothing when a character has no place in the other encoding.
    std::optional<std::string> Convert(std::string_view text) const {
        if (m_utf8) return std::string(text);
        // Back to the initial shift state, for code pages that have one.
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        std::string result(text.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        char* out = result.data();
        size_t outLeft = result.size();
        if (iconv(m_converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ||
            iconv(m_converter, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
            return std::nullopt;
        }
        result.resize(result.size() - outLeft);
        return result;
    }

private:
    static constexpr int Utf8 = 65001;

    static iconv_t Closed() { return reinterpret_cast<iconv_t>(-1); }

    static iconv_t Open(int number, bool toUtf8) {
        const std::string name = number == 20127 ? "ASCII" : fmt::format("CP{}", number);
        const iconv_t converter = toUtf8 ? iconv_open("UTF-8", name.c_str()) : iconv_open(name.c_str(), "UTF-8");
        if (converter == Closed()) throw Error("{} is no code page that zip entry names can be in", number);
        return converter;
    }

    int m_number;
    bool m_utf8;
    iconv_t m_converter;
};

/// The archive marks names that are in UTF-8. Only an unmarked name with bytes beyond ASCII reads differently when
/// it is taken as the format's own default code page, and that is the sign that it is in the code page.
std::string EntryName(zip_t* archive, zip_uint64_t index, const CodePage& codePage) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* strict = raw ? zip_get_name(archive, index, ZIP_FL_ENC_STRICT) : nullptr;
    if (!strict) throw Error("broken zip entry: {}", zip_strerror(archive));
    if (std::string_view(raw) == strict) return raw;
    std::optional<std::string> name = codePage.Convert(raw);
    if (!name) throw Error("the zip entry name {} is not in code page {}", strict, codePage.number());
    return std::move(*name);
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
    const Archive archive = OpenFile(path, ZIP_RDONLY);
    const zip_int64_t index = zip_name_locate(archive.get(), std::string(entry).c_str(), 0);
    if (index < 0) return std::nullopt;
    return ReadEntry(archive.get(), static_cast<zip_uint64_t>(index));
}

namespace {

/// Adds the bytes, compressed, under the name, with the one fixed time so that the same files give the same archive.
void AddEntry(zip_t* archive, const std::string& name, const std::string& content) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        throw Error("cannot add {} to a zip archive: {}", name, zip_strerror(archive));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, at, FixedTime, 0);
}

}  // namespace

std::string WriteZip(const ContentFiles& files, std::string_view comment) {
    ZipError error;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, error.get());
    if (!buffer) throw Error("cannot write a zip archive: {}", error.text());
    // The archive frees its source when it closes; this keeps the bytes for reading back.
    zip_source_keep(buffer);
    const Source kept(buffer);
    Archive archive = OpenSource(Source(buffer), ZIP_TRUNCATE);
    for (const auto& [name, content] : files) AddEntry(archive.get(), name, content);
    if (!comment.empty() &&
        zip_set_archive_comment(archive.get(), comment.data(), static_cast<zip_uint16_t>(comment.size())) != 0) {
        throw Error("cannot write a zip archive: {}", zip_strerror(archive.get()));
    }
    if (zip_close(archive.get()) != 0) throw Error("cannot write a zip archive: {}", zip_strerror(archive.get()));
    // Closing has freed the archive.
    static_cast<void>(archive.release());
    return ReadAll(buffer);
}

struct ZipReader::State {
    Archive archive;
};

ZipReader::ZipReader(const std::string& path, int codePage)
    : m_state(std::make_unique<State>(State{OpenFile(path, ZIP_RDONLY)})) {
    zip_t* archive = m_state->archive.get();
    const CodePage names(codePage, true);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    m_entries.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        m_entries.push_back({EntryName(archive, index, names), Stat(archive, index).size});
    }
}

ZipReader::~ZipReader() = default;

void ZipReader::Read(size_t index, const std::function<void(std::string_view)>& take) {
    if (index >= m_entries.size()) throw Error("a zip archive has no entry {}", index);
    ReadEntry(m_state->archive.get(), index, take);
}

std::string ZipReader::Read(size_t index) {
    if (index >= m_entries.size()) throw Error("a zip archive has no entry {}", index);
    return ReadEntry(m_state->archive.get(), index);
}

struct ZipWriter::State {
    State(const std::string& path, int codePage)
        : archive(OpenFile(path, ZIP_CREATE | ZIP_TRUNCATE)), names(codePage, false) {}

    Archive archive;
    CodePage names;
    bool finished = false;
};

void ZipWriter::Describe(TypeBuilder<ZipWriter>& type) {
    type.Constructor<std::string, int>()
        .Property("path", &ZipWriter::path)
        .Method("Add", &ZipWriter::Add)
        .Method("Finish", &ZipWriter::Finish);
}

ZipWriter::ZipWriter(std::string path, int codePage)
    : m_path(std::move(path)), m_state(std::make_unique<State>(m_path, codePage)) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::Add(const std::string& name, std::string bytes) {
    if (m_state->finished) throw Error("{} is written already", m_path);
    zip_t* archive = m_state->archive.get();
    // A name that the code page cannot spell goes in UTF-8, which the archive marks.
    std::optional<std::string> encoded = m_state->names.isUtf8() ? std::nullopt : m_state->names.Convert(name);
    const zip_flags_t flags = encoded ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_UTF_8;
    const std::string& stored = encoded ? *encoded : name;
    const std::string& content = m_contents.emplace_back(std::move(bytes));
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, stored.c_str(), source, flags) : -1;
    if (index < 0) {
        zip_source_free(source);
        m_contents.pop_back();
        throw Error("cannot add {} to {}: {}", name, m_path, zip_strerror(archive));
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::time(nullptr), 0);
}

void ZipWriter::Finish() {
    if (m_state->finished) throw Error("{} is written already", m_path);
    if (m_contents.empty()) {
        // The library writes no file for an archive without entries; this is the end record of one.
        WriteFile(m_path, std::string_view("PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22));
        m_state->finished = true;
        return;
    }
    if (zip_close(m_state->archive.get()) != 0)
        throw Error("cannot write {}: {}", m_path, zip_strerror(m_state->archive.get()));
    // Closing has freed the archive.
    static_cast<void>(m_state->archive.release());
    m_state->finished = true;
    m_contents.clear();
}

}  // namespace Engine

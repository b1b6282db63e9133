#pragma once

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

namespace Testing {

/// Makes a write fail once it takes a file past `bytes`, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

/// The names in a folder and its sub-folders, sorted, a folder's with a "/" after it.
std::vector<std::string> ListFolder(const std::string& folder);

}  // namespace Testing

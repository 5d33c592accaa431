// The database files' modes. See database_files.h.
#include "server/database_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace server {

namespace {

// Creates missing parents first, since mkdir makes one level at a time; the recursion ends at an
// existing folder or at the empty parent of a relative path. EEXIST counts as success because
// another process may create the folder between the check and the call.
void makeFolders(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::exists(folder)) return;
    makeFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot create the database folder " + folder.string() + ": " + std::strerror(errno));
    }
}

void tighten(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    // Any group or other bit counts: 0644 & 077 is 044, so the file is tightened, while 0600 gives
    // 0 and passes silently.
    if ((info.st_mode & 077) == 0) return;
    if (::chmod(file.c_str(), S_IRUSR | S_IWUSR) != 0) {
        std::cerr << "gaspol-server: warning: " << file << " is open to other users and cannot be made 0600: "
                  << std::strerror(errno) << '\n';
        return;
    }
    std::cerr << "gaspol-server: warning: " << file << " was open to other users; made it 0600\n";
}

}  // namespace

void prepareSqliteFiles(const std::string& path) {
    // These names are SQLite's in-memory database and URI forms, not plain paths, so there is
    // nothing to create here.
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
    makeFolders(std::filesystem::path(path).parent_path());
    // The mode applies only when this call creates the file; an existing one keeps its mode until
    // `tighten` below.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open the database file " + path + ": " + std::strerror(errno));
    ::close(fd);
    for (const char* suffix : {"", "-wal", "-shm"}) tighten(path + suffix);
}

}  // namespace server

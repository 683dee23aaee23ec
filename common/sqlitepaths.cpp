#include "common/sqlitepaths.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brv {

namespace {

sqlite3_vfs g_layer;
sqlite3_vfs *g_system = nullptr;
bool g_served = false;

// What SQLite adds to a database's name for the files beside it ("-journal", "-wal",
// "-shm", a super-journal's "-mj" and its sixteen characters), with room to spare.
constexpr size_t kSuffixRoom = 64;

// The handles of the folders named so far. One is never closed while the program runs: the
// names SQLite made through it (a journal made later, a log) must go on naming that folder.
struct Folder
{
    int handle;
    dev_t device;
    ino_t inode;
};
std::mutex g_foldersMutex;
std::map<std::string, Folder> g_folders;

// A handle of the folder, opened once; a folder replaced under its name (removed and made
// again) is opened anew, the old handle kept for the connections that named it.
int folderHandle(const std::string &folder)
{
    struct stat now = {};
    if (::stat(folder.c_str(), &now) != 0 || !S_ISDIR(now.st_mode))
        return -1;
    std::lock_guard<std::mutex> lock(g_foldersMutex);
    const auto known = g_folders.find(folder);
    if (known != g_folders.end() && known->second.device == now.st_dev && known->second.inode == now.st_ino)
        return known->second.handle;
    const int handle = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat opened = {};
    if (::fstat(handle, &opened) != 0) {
        ::close(handle);
        return -1;
    }
    g_folders[folder] = {handle, opened.st_dev, opened.st_ino};
    return handle;
}

int fullPathname(sqlite3_vfs *, const char *name, int outSize, char *out)
{
    // The system layer's own resolution (the working folder, links followed), into room for
    // the longest path the system takes.
    std::vector<char> full(PATH_MAX + 1, '\0');
    const int resolved = g_system->xFullPathname(g_system, name, int(full.size()), full.data());
    if (resolved != SQLITE_OK && resolved != SQLITE_OK_SYMLINK)
        return resolved;
    const size_t length = std::strlen(full.data());
    if (length + kSuffixRoom < size_t(g_system->mxPathname) && length < size_t(outSize)) {
        std::memcpy(out, full.data(), length + 1);
        return resolved;
    }
    const char *slash = std::strrchr(full.data(), '/');
    if (!slash)
        return SQLITE_CANTOPEN;
    const std::string folder = slash == full.data() ? std::string("/") : std::string(full.data(), size_t(slash - full.data()));
    const int handle = folderHandle(folder);
    if (handle < 0)
        return SQLITE_CANTOPEN;
    const int written = std::snprintf(out, size_t(outSize), "/proc/self/fd/%d/%s", handle, slash + 1);
    if (written < 0 || written >= outSize || size_t(written) + kSuffixRoom >= size_t(g_system->mxPathname))
        return SQLITE_CANTOPEN;
    return resolved;
}

} // namespace

void installSqlitePaths()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Without names for its open files the system gives no short way to a deep folder:
        // SQLite's own layer stays, with its bound.
        if (::access("/proc/self/fd", X_OK) != 0)
            return;
        g_system = sqlite3_vfs_find(nullptr);
        if (!g_system)
            return;
        // Everything but the naming is the system layer's own, its bound of a name included:
        // its functions size their buffers by it.
        g_layer = *g_system;
        g_layer.pNext = nullptr;
        g_layer.zName = "brv-unix";
        g_layer.xFullPathname = fullPathname;
        g_served = sqlite3_vfs_register(&g_layer, 1) == SQLITE_OK;
    });
}

bool sqliteServesLongPaths()
{
    installSqlitePaths();
    return g_served;
}

} // namespace brv

namespace {

void installAtStart()
{
    brv::installSqlitePaths();
}

} // namespace

// Before any database is opened: every program that links the sqlite checks.
Q_COREAPP_STARTUP_FUNCTION(installAtStart)

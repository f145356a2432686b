// SQLite's unix VFS locks a database, its -shm and its journal with POSIX record locks. Those
// belong to the process and the file, not to a descriptor: when anything in the process closes
// any descriptor of the file (a file dialog telling a file's type, a copy, a header read), every
// lock the process holds on it is gone, without a word. Another process then takes itself for
// the company's last user, checkpoints and deletes the -wal under the running program, and what
// the program saves afterwards goes into a deleted file.
//
// So SQLite's lock calls are made here as open-file-description locks, on one description of
// the process's own per file, opened when SQLite first locks the file: closing any other
// descriptor releases nothing. The description is closed, and its locks with it, when SQLite
// closes its last descriptor of the file, which is when POSIX would have released them too. One
// description per file rather than one per SQLite descriptor keeps the per-process meaning that
// SQLite's in-process bookkeeping counts on: the connections of the process share one lock state
// per file, and a lock taken through one connection's descriptor is raised or released through
// another's. Other processes see these locks as they see POSIX ones (the kernel makes the two
// kinds conflict), so a stock SQLite elsewhere, or an earlier version of this program, still
// waits for this one.
#include "nSqliteLocks_p.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using FcntlCall = int (*)(int, int, ...);

// SQLite's calls as they were before these.
OpenCall sqliteOpen = nullptr;
CloseCall sqliteClose = nullptr;
FcntlCall sqliteFcntl = nullptr;

using FileId = std::pair<dev_t, ino_t>;

struct LockedFile {
    static constexpr int kNone = -1, kPlain = -2;
    int descriptors = 0; // SQLite's descriptors of the file, open now
    // The description its locks are taken on, from SQLite's first lock; kNone before, kPlain when
    // none could be made (no descriptor left): then its locks stay SQLite's own, all of them.
    int own = kNone;
};

struct LockedFiles {
    std::mutex mutex;
    std::unordered_map<int, FileId> byDescriptor;
    std::map<FileId, LockedFile> files;
};

// Never destroyed: SQLite may still close a file while the process ends.
LockedFiles& lockedFiles()
{
    static auto* f = new LockedFiles;
    return *f;
}

// SQLite closed fd (under the mutex): its file's description goes with the last of them.
void forgetDescriptor(LockedFiles& t, int fd)
{
    const auto d = t.byDescriptor.find(fd);
    if (d == t.byDescriptor.end()) return;
    const auto f = t.files.find(d->second);
    t.byDescriptor.erase(d);
    if (f == t.files.end() || --f->second.descriptors > 0) return;
    if (f->second.own >= 0) ::close(f->second.own);
    t.files.erase(f);
}

// SQLite has fd open on the file st describes (under the mutex).
void trackDescriptor(LockedFiles& t, int fd, const struct stat& st)
{
    // A number kept from a descriptor closed some other way names another file now.
    forgetDescriptor(t, fd);
    const FileId id{st.st_dev, st.st_ino};
    t.byDescriptor.emplace(fd, id);
    ++t.files[id].descriptors;
}

// A description of the file SQLite's descriptor fd has open, for its locks: read-write where the
// file allows it (a write lock needs it, and the first connection on a file may be a read-only
// one), numbered above the standard streams as SQLite numbers its own, and closed on exec so that
// no program started from this one holds the company's locks.
int ownDescription(int fd)
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int own = ::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (own < 0) return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (own < 3) {
        const int high = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
        ::close(own);
        own = high;
    }
    return own;
}

int trackingOpen(const char* path, int flags, int mode)
{
    const int fd = sqliteOpen(path, flags, mode);
    if (fd < 0) return fd;
    const int saved = errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        LockedFiles& t = lockedFiles();
        const std::lock_guard<std::mutex> g(t.mutex);
        trackDescriptor(t, fd, st);
    }
    errno = saved;
    return fd;
}

int trackingClose(int fd)
{
    LockedFiles& t = lockedFiles();
    // Held across the close: a descriptor opened meanwhile with the same number is tracked after
    // this one is forgotten.
    const std::lock_guard<std::mutex> g(t.mutex);
    const int r = sqliteClose(fd);
    const int saved = errno;
    forgetDescriptor(t, fd);
    errno = saved;
    return r;
}

int lockingFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    int ofdCmd;
    switch (cmd) {
    case F_SETLK: ofdCmd = F_OFD_SETLK; break;
    case F_SETLKW: ofdCmd = F_OFD_SETLKW; break;
    case F_GETLK: ofdCmd = F_OFD_GETLK; break;
    default: return sqliteFcntl(fd, cmd, arg);
    }
    const int saved = errno;
    int own = -1;
    {
        LockedFiles& t = lockedFiles();
        const std::lock_guard<std::mutex> g(t.mutex);
        auto d = t.byDescriptor.find(fd);
        if (d == t.byDescriptor.end()) {
            // Opened before these calls were in place.
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                trackDescriptor(t, fd, st);
                d = t.byDescriptor.find(fd);
            }
        }
        if (d != t.byDescriptor.end()) {
            LockedFile& f = t.files[d->second];
            if (f.own == LockedFile::kNone) {
                const int o = ownDescription(fd);
                f.own = o >= 0 ? o : LockedFile::kPlain;
            }
            own = f.own;
        }
    }
    errno = saved;
    // Not a file, or no descriptor left to make: SQLite's own call. (A wait, F_SETLKW, is never
    // made under the mutex: a close that would end it must be able to get in.)
    if (own < 0) return sqliteFcntl(fd, cmd, arg);
    auto* lock = static_cast<struct flock*>(arg);
    struct flock l = *lock;
    l.l_pid = 0; // as the kernel requires of these locks
    const int r = ::fcntl(own, ofdCmd, &l);
    if (r < 0 && errno == EINVAL) {
        // A kernel without them (before Linux 3.15).
        errno = saved;
        return sqliteFcntl(fd, cmd, arg);
    }
    if (r == 0 && cmd == F_GETLK) *lock = l;
    return r;
}

} // namespace

bool nSqliteOwnLocks()
{
    static const bool installed = [] {
        if (sqlite3_initialize() != SQLITE_OK) return false;
        // The table of calls is one for every unix VFS of the engine.
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
        sqliteOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        sqliteClose = reinterpret_cast<CloseCall>(vfs->xGetSystemCall(vfs, "close"));
        sqliteFcntl = reinterpret_cast<FcntlCall>(vfs->xGetSystemCall(vfs, "fcntl"));
        if (!sqliteOpen || !sqliteClose || !sqliteFcntl) return false;
        // The lock calls go last: with the counting ones alone, SQLite locks as before.
        return vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&trackingClose)) == SQLITE_OK
               && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&trackingOpen)) == SQLITE_OK
               && vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&lockingFcntl)) == SQLITE_OK;
    }();
    return installed;
}

namespace {
// As the library loads: before any connection of the process, Qt's driver's included, opens a
// file.
[[maybe_unused]] const bool sqliteOwnLocksAtLoad = nSqliteOwnLocks();
} // namespace

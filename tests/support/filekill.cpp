// The C library's file-changing functions, defined here so that every library of the test
// program calls these first (the program is linked with its symbols exported); each hands
// the call on to the C library's own.
#include "filekill.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Off lets every change through uncounted; Kill counts the changes in the watched folder and kills
// the process at the chosen one; Refuse fails every change there.
enum class Mode { Off, Kill, Refuse };

// Atomic so that each wrapper's first check can read it without the lock; the lock guards the rest
// of the state below.
std::atomic<Mode> mode{Mode::Off};
std::mutex guard;
std::string watched; // the folder, as the system names it
// killAt is the 1-based change the process dies before; counted is the number of changes seen
// since killAtChange reset it.
int killAt = 0;
int counted = 0;
// Consecutive writes to this file count as one change; any change that is not a write clears it,
// so a later write to the same file starts a new run.
std::string lastRun; // the file of the run of writes under way
// -1 means statvfs64 reports the real free room.
std::atomic<long long> pretendedRoom{-1};

template <class F>
F realOf(const char* name)
{
    // RTLD_NEXT finds the next definition after this program's own, the C library's, so the
    // wrappers below never call themselves.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    // A path that cannot be resolved, such as a file not yet made, comes back as given.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string linkTarget(const std::string& link)
{
    char target[PATH_MAX];
    // readlink does not end the text with a zero, so the returned length bounds the string; a
    // failure gives an empty string.
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// The path a name given relative to `dirfd` stands for, its folder resolved.
std::string pathOf(int dirfd, const char* name)
{
    if (!name)
        return {};
    std::string path = name;
    // A relative name is joined to the working folder, or, for a folder descriptor, to the path
    // /proc/self/fd shows for it.
    if (path.empty() || path[0] != '/') {
        std::string base;
        if (dirfd == AT_FDCWD) {
            char cwd[PATH_MAX];
            base = getcwd(cwd, sizeof cwd) ? cwd : "";
        } else {
            base = linkTarget("/proc/self/fd/" + std::to_string(dirfd));
        }
        path = base + "/" + path;
    }
    // Only the folder part is resolved, since the file itself may not exist yet: "/t/x/../d/f.db"
    // becomes the resolved "/t/d" plus "/f.db".
    const size_t slash = path.find_last_of('/');
    return canonical(slash == 0 ? "/" : path.substr(0, slash)) + path.substr(slash);
}

std::string pathOfOpen(int fd)
{
    return linkTarget("/proc/self/fd/" + std::to_string(fd));
}

bool watchedPath(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // Only files directly inside the watched folder match: with watched "/t/d", "/t/d/f" matches
    // but "/t/d/s/f" and "/t/dx/f" do not.
    return slash != std::string::npos && path.compare(0, slash, watched) == 0 && slash == watched.size();
}

// Whether the change to `path` may go ahead; kills the process at the chosen change.
bool allowed(const std::string& path, bool write)
{
    if (mode.load() == Mode::Off || !watchedPath(path))
        return true;
    const std::lock_guard<std::mutex> lock(guard);
    // Mode is read again under the lock, since refuseChanges may have switched it after the
    // unlocked check.
    if (mode.load() == Mode::Refuse)
        return false;
    // A further write to the file of the run under way adds no count, so a run of writes stays one
    // change.
    if (write && path == lastRun)
        return true;
    lastRun = write ? path : std::string();
    // With killAtChange(folder, 2) the first change makes counted 1 and goes ahead; the second
    // makes it 2 and SIGKILL ends the process before that change happens.
    if (++counted == killAt)
        ::kill(::getpid(), SIGKILL);
    return true;
}

bool allowedOpen(int dirfd, const char* name, int flags)
{
    if (mode.load() == Mode::Off)
        return true;
    // O_TMPFILE shares bits with O_DIRECTORY, so the whole mask must match; the name is then the
    // folder itself, compared whole with the watched one, and in Kill mode it passes uncounted.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        // A file without a name in the folder named: nothing a kill could tell until it is
        // linked in.
        return mode.load() != Mode::Refuse || canonical(pathOf(dirfd, name)) != watched;
    }
    const std::string path = pathOf(dirfd, name);
    if (!watchedPath(path))
        return true;
    // An open for reading only is never refused or counted.
    const bool writes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    if (mode.load() == Mode::Refuse)
        return !writes;
    // access runs before the real open, so it sees whether the file existed; opening an existing
    // file to write without truncating counts nothing here, leaving the count to the writes that
    // follow.
    const bool makes = (flags & O_CREAT) && ::access(path.c_str(), F_OK) != 0;
    return !(makes || (flags & O_TRUNC)) || allowed(path, false);
}

int refused()
{
    // EROFS is what a read-only file system reports.
    errno = EROFS;
    return -1;
}

mode_t modeOf(int flags, va_list args)
{
    // The mode argument is passed only with O_CREAT or O_TMPFILE, so it is read only then.
    return ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

namespace filekill {

// Arming resets the count and the run, so counting starts afresh at 1 each time.
void killAtChange(const QString& folder, int n)
{
    const std::lock_guard<std::mutex> lock(guard);
    watched = canonical(folder.toStdString());
    killAt = n;
    counted = 0;
    lastRun.clear();
    mode = Mode::Kill;
}

void refuseChanges(const QString& folder)
{
    const std::lock_guard<std::mutex> lock(guard);
    watched = canonical(folder.toStdString());
    mode = Mode::Refuse;
}

void pretendRoom(long long bytes)
{
    pretendedRoom = bytes;
}

void disarm()
{
    // counted is left as it is, so changesCounted still reads the last arming's total.
    mode = Mode::Off;
    pretendedRoom = -1;
}

int changesCounted()
{
    const std::lock_guard<std::mutex> lock(guard);
    return counted;
}

} // namespace filekill

extern "C" {

int open(const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modeOf(flags, args);
    va_end(args);
    // The static finds the C library's open once, on the first call.
    static const auto real = realOf<int (*)(const char*, int, ...)>("open");
    return allowedOpen(AT_FDCWD, name, flags) ? real(name, flags, m) : refused();
}

int open64(const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modeOf(flags, args);
    va_end(args);
    static const auto real = realOf<int (*)(const char*, int, ...)>("open64");
    return allowedOpen(AT_FDCWD, name, flags) ? real(name, flags, m) : refused();
}

int openat(int dirfd, const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modeOf(flags, args);
    va_end(args);
    static const auto real = realOf<int (*)(int, const char*, int, ...)>("openat");
    return allowedOpen(dirfd, name, flags) ? real(dirfd, name, flags, m) : refused();
}

int openat64(int dirfd, const char* name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t m = modeOf(flags, args);
    va_end(args);
    static const auto real = realOf<int (*)(int, const char*, int, ...)>("openat64");
    return allowedOpen(dirfd, name, flags) ? real(dirfd, name, flags, m) : refused();
}

ssize_t write(int fd, const void* data, size_t n)
{
    static const auto real = realOf<ssize_t (*)(int, const void*, size_t)>("write");
    // Descriptors 0 to 2 are the standard streams, skipped so that test output is never counted or
    // refused.
    if (mode.load() != Mode::Off && fd > 2 && !allowed(pathOfOpen(fd), true))
        return refused();
    return real(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t at)
{
    static const auto real = realOf<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (mode.load() != Mode::Off && !allowed(pathOfOpen(fd), true))
        return refused();
    return real(fd, data, n, at);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t at)
{
    static const auto real = realOf<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (mode.load() != Mode::Off && !allowed(pathOfOpen(fd), true))
        return refused();
    return real(fd, data, n, at);
}

int ftruncate(int fd, off_t size)
{
    static const auto real = realOf<int (*)(int, off_t)>("ftruncate");
    if (mode.load() != Mode::Off && !allowed(pathOfOpen(fd), false))
        return refused();
    return real(fd, size);
}

int ftruncate64(int fd, off64_t size)
{
    static const auto real = realOf<int (*)(int, off64_t)>("ftruncate64");
    if (mode.load() != Mode::Off && !allowed(pathOfOpen(fd), false))
        return refused();
    return real(fd, size);
}

int rename(const char* from, const char* to)
{
    static const auto real = realOf<int (*)(const char*, const char*)>("rename");
    // Both the old and the new name are checked against the watched folder, so a rename into or
    // out of it is caught either way.
    if (mode.load() != Mode::Off &&
        (!allowed(pathOf(AT_FDCWD, from), false) || !allowed(pathOf(AT_FDCWD, to), false)))
        return refused();
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto real = realOf<int (*)(int, const char*, int, const char*)>("renameat");
    if (mode.load() != Mode::Off && (!allowed(pathOf(fromDir, from), false) || !allowed(pathOf(toDir, to), false)))
        return refused();
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static const auto real = realOf<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (mode.load() != Mode::Off && (!allowed(pathOf(fromDir, from), false) || !allowed(pathOf(toDir, to), false)))
        return refused();
    return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto real = realOf<int (*)(int, const char*, int, const char*, int)>("linkat");
    // Only the new name is checked, since the linked file itself is not changed.
    if (mode.load() != Mode::Off && !allowed(pathOf(toDir, to), false))
        return refused();
    return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to)
{
    static const auto real = realOf<int (*)(const char*, const char*)>("link");
    if (mode.load() != Mode::Off && !allowed(pathOf(AT_FDCWD, to), false))
        return refused();
    return real(from, to);
}

int unlink(const char* name)
{
    static const auto real = realOf<int (*)(const char*)>("unlink");
    if (mode.load() != Mode::Off && !allowed(pathOf(AT_FDCWD, name), false))
        return refused();
    return real(name);
}

int unlinkat(int dirfd, const char* name, int flags)
{
    static const auto real = realOf<int (*)(int, const char*, int)>("unlinkat");
    if (mode.load() != Mode::Off && !allowed(pathOf(dirfd, name), false))
        return refused();
    return real(dirfd, name, flags);
}

int statvfs64(const char* name, struct statvfs64* buf)
{
    static const auto real = realOf<int (*)(const char*, struct statvfs64*)>("statvfs64");
    const int rc = real(name, buf);
    // The real statistics come first and only the blocks free to unprivileged users are replaced:
    // room 10000 with 4096-byte fragments reports 2 blocks; a zero fragment size leaves the
    // figures as they are.
    if (const long long room = pretendedRoom.load(); rc == 0 && room >= 0 && buf->f_frsize > 0)
        buf->f_bavail = fsblkcnt64_t(room / (long long)buf->f_frsize);
    return rc;
}

int remove(const char* name)
{
    static const auto real = realOf<int (*)(const char*)>("remove");
    if (mode.load() != Mode::Off && !allowed(pathOf(AT_FDCWD, name), false))
        return refused();
    return real(name);
}

} // extern "C"

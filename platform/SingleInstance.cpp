/*
 * Uses a file lock to decide which process is the first for a title, and a datagram socket to
 * carry requests to it. The first copy calls Acquire and then polls TakeShowRequest; a copy whose
 * Acquire fails can call AskFirstToShow. Both sides derive the same names from the user id and the
 * title.
 */
#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// A name unique to the user and the title, used for the lock file and the socket.
std::string InstanceKey(const std::string& title)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "game-%u-%zx", static_cast<unsigned>(getuid()), std::hash<std::string>()(title));
    return buf;
}

std::string LockPath(const std::string& title)
{
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    std::string base = (dir && *dir) ? dir : "/tmp";
    return base + "/" + InstanceKey(title) + ".lock";
}

// Abstract socket address: lives only as long as the holder, leaves no file behind.
sockaddr_un SocketAddress(const std::string& title, socklen_t& len)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string name = InstanceKey(title);
    size_t n = std::min(name.size(), sizeof(addr.sun_path) - 2);
    // The zero byte left at sun_path[0] marks an abstract name on Linux. The length counts exactly
    // the bytes used, since trailing zeros would become part of the name.
    std::memcpy(addr.sun_path + 1, name.data(), n);
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return addr;
}

}  // namespace

SingleInstance::~SingleInstance()
{
    Release();
}

bool SingleInstance::Acquire(const std::string& title)
{
    Release();
    int fd = open(LockPath(title).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: run rather than refuse
    // LOCK_NB makes a held lock fail at once instead of waiting. The kernel drops the lock when
    // its holder ends, so a leftover file does not block the next run.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    lockFd_ = fd;
    socketFd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socketFd_ >= 0) {
        socklen_t len = 0;
        sockaddr_un addr = SocketAddress(title, len);
        // Without the socket the lock still counts; this copy just receives no requests.
        if (bind(socketFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
            close(socketFd_);
            socketFd_ = -1;
        }
    }
    return true;
}

void SingleInstance::AskFirstToShow(const std::string& title)
{
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    socklen_t len = 0;
    sockaddr_un addr = SocketAddress(title, len);
    const char msg[] = "show";
    sendto(fd, msg, sizeof(msg), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&addr), len);
    close(fd);
}

// Empties the queue without waiting, so three waiting requests give a single true.
bool SingleInstance::TakeShowRequest()
{
    if (socketFd_ < 0) return false;
    bool any = false;
    char buf[16];
    while (recv(socketFd_, buf, sizeof(buf), MSG_DONTWAIT) > 0) any = true;
    return any;
}

void SingleInstance::Release()
{
    if (socketFd_ >= 0) close(socketFd_);
    if (lockFd_ >= 0) close(lockFd_);  // closing drops the lock
    // Resetting both lets Release run again, as the destructor does, without closing a descriptor
    // twice.
    socketFd_ = lockFd_ = -1;
}

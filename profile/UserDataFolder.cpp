#include "UserDataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "GameParamsFormat.h"
#include "TextHelpers.h"

bool IsSafeFolderName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // Names the profile folder itself uses: the scan skips or takes them for something else, or a save's
    // temporary file could take the place.
    for (std::string_view reserved : kReservedFolderNames)
        if (name == reserved) return false;
    if (name.substr(0, kTempFilePrefix.size()) == kTempFilePrefix) return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsAcceptedProfileName(std::string_view name)
{
    if (!IsSafeFolderName(name)) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string FolderNameInUtf8(const std::string& name)
{
    for (unsigned char c : name)
        if (c >= 0x80) {
            std::string utf8;
            AnsiToUtf8(name, &utf8);
            return utf8;
        }
    return name;
}

UserFolderLock::~UserFolderLock()
{
    Release();
}

UserFolderLock::UserFolderLock(UserFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_))
{
}

UserFolderLock& UserFolderLock::operator=(UserFolderLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

bool UserFolderLock::Acquire(const std::string& folder, std::string* holder)
{
    Release();
    folder_ = folder;
    const std::string path = folder + "/" + kUserFolderLockName;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // no place for a lock: run rather than refuse
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (holder) {
            char text[32] = {};
            const ssize_t n = pread(fd, text, sizeof text - 1, 0);
            holder->assign(text, n > 0 ? static_cast<size_t>(n) : 0);
            while (!holder->empty() && (holder->back() == '\n' || holder->back() == ' ')) holder->pop_back();
        }
        close(fd);
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // The number only helps the message of a second copy; a failed write changes nothing else.
    const bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)noted;
    fd_ = fd;
    return true;
}

void UserFolderLock::Release()
{
    if (fd_ >= 0) close(fd_);  // closing drops the lock
    fd_ = -1;
    folder_.clear();
}

std::string GetUserDataFolder()
{
    const char* own = std::getenv(kUserDataVariable);
    if (own && *own) return own;
    if (!IsSafeFolderName(GameParams.game_name)) return std::string();
    std::string base;
    // Relative values are to be ignored by the desktop's rules for these variables.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return std::string();
        base = std::string(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + GameParams.game_name;
}

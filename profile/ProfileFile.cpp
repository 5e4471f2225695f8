#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>

#include "EngineGlobal.h"
#include "UserDataFolder.h"

void AppendInt32(std::string* bytes, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<char>((v >> shift) & 0xFF));
}

void AppendBool(std::string* bytes, bool value)
{
    bytes->push_back(value ? 1 : 0);
}

void AppendProfileString(std::string* bytes, std::string_view text)
{
    AppendInt32(bytes, static_cast<int32_t>(text.size()));
    bytes->append(text.data(), text.size());
}

ProfileFileReader::~ProfileFileReader()
{
    if (file_) std::fclose(file_);
}

bool ProfileFileReader::Open(const std::string& path)
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    if (std::fseek(file_, 0, SEEK_END) != 0 || (left_ = std::ftell(file_)) < 0 ||
        std::fseek(file_, 0, SEEK_SET) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

long ProfileFileReader::ReadSome(void* out, long size)
{
    if (!file_ || failed_) return -1;
    const long want = std::min(size, left_);
    if (want <= 0) return 0;
    const size_t got = std::fread(out, 1, static_cast<size_t>(want), file_);
    if (got < static_cast<size_t>(want) && std::ferror(file_)) {
        failed_ = true;
        return -1;
    }
    left_ -= static_cast<long>(got);
    return static_cast<long>(got);
}

bool ProfileFileReader::ReadInt32(int32_t* value)
{
    unsigned char b[4];
    const long got = ReadSome(b, 4);
    if (got < 0) return false;
    // A field cut by the end of the file keeps its value.
    if (got == 4) *value = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24));
    return true;
}

bool ProfileFileReader::ReadBool(bool* value)
{
    unsigned char b = 0;
    const long got = ReadSome(&b, 1);
    if (got < 0) return false;
    if (got == 1) *value = b != 0;
    return true;
}

bool ProfileFileReader::ReadProfileString(std::string* text)
{
    int32_t count = 0;
    if (!ReadInt32(&count)) return false;
    if (count < 0 || count > left_) {
        failed_ = true;
        return false;
    }
    text->reserve(text->size() + static_cast<size_t>(count));
    const int32_t chunks = count <= kProfileStringChunk ? 1 : count / kProfileStringChunk + 1;
    int32_t owed = count;
    char buffer[kProfileStringChunk + 1];
    for (int32_t i = 0; i < chunks; ++i) {
        std::memset(buffer, 0, sizeof buffer);
        const long got = ReadSome(buffer, std::min(owed, kProfileStringChunk));
        if (got < 0) return false;
        text->append(buffer, std::strlen(buffer));
        owed -= static_cast<int32_t>(got);
    }
    return true;
}

bool ReadInt32OrZero(ProfileFileReader* file, int32_t* value)
{
    *value = 0;
    return file->ReadInt32(value);
}

bool ReadBoolOrFalse(ProfileFileReader* file, bool* value)
{
    *value = false;
    return file->ReadBool(value);
}

bool ReadNewProfileString(ProfileFileReader* file, std::string* text)
{
    text->clear();
    return file->ReadProfileString(text);
}

void LogProfileProblem(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (g_Hge) g_Hge->System_Log("%s", line);
    else std::fprintf(stderr, "%s\n", line);
}

namespace {

// A save that fails says so, naming the file and why, so that a player whose folder cannot be written learns
// it before the data is missed.
void LogFailedSave(const std::string& path, int error)
{
    LogProfileProblem("Cannot save %s: %s; the file on disk was kept", path.c_str(), std::strerror(error));
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    if (path.empty()) return false;
    const std::filesystem::path target(path);
    const std::string folder = target.parent_path().string();
    std::string temp = (target.parent_path() / (std::string(kTempFilePrefix) + "XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        LogFailedSave(path, errno);
        return false;
    }
    struct stat st;
    fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    bool ok = true;
    int error = 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) ok = errno == EINTR;
        else done += static_cast<size_t>(n);
        if (!ok) error = errno;
    }
    if (fsync(fd) != 0 && ok) ok = false, error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) {
        // The rename is only lasting once the folder's entry is on disk too.
        const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
        return true;
    }
    if (ok) error = errno;
    unlink(temp.c_str());
    LogFailedSave(path, error);
    return false;
}

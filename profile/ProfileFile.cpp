/*
 * Turns values into little-endian bytes in memory, reads them back field by field, and replaces
 * files on disk without losing the old contents. The append functions only grow a string, which
 * WriteFileReplacing then writes in one go. ProfileFileReader counts down the bytes left in the
 * file, and every length or count is checked against that number before it is used.
 * KeepDamagedFile and WriteFileReplacing share a mutex-guarded set of damaged files that have no
 * copy yet, and a path in that set is not written over until a copy succeeds.
 */
#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>

#include "EngineGlobal.h"
#include "UserDataFolder.h"

void AppendInt32(std::string* bytes, int32_t value)
{
    // Shifting an unsigned value is well defined for negative numbers too. The lowest byte goes
    // first, so 258 becomes 02 01 00 00.
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<char>((v >> shift) & 0xFF));
}

void AppendBool(std::string* bytes, bool value)
{
    bytes->push_back(value ? 1 : 0);
}

// The length counts bytes, not characters, and no terminator follows: "abc" takes 7 bytes, 03 00
// 00 00 and then the three letters.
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
    // A reader may be opened again, so the earlier file is closed and its failure state dropped
    // first.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = endedEarly_ = false;
    damage_.clear();
    std::error_code ec;
    // On some systems fopen succeeds on a folder, so the kind of the path is checked before
    // opening.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    // The size is the position at the end of the file; the reader then goes back to the start.
    // Every later bounds check rests on this number.
    if (std::fseek(file_, 0, SEEK_END) != 0 || (left_ = std::ftell(file_)) < 0 ||
        std::fseek(file_, 0, SEEK_SET) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    size_ = left_;
    return true;
}

void ProfileFileReader::NoteDamage(const char* what)
{
    if (!damage_.empty()) return;  // the first damage is the one that tells
    char line[160];
    // The offset is what has been consumed so far: with a size of 10 and 3 bytes left it says "at
    // byte 7 of 10".
    std::snprintf(line, sizeof line, "%s at byte %ld of %ld", what, size_ - left_, size_);
    damage_ = line;
}

void ProfileFileReader::Fail(const char* what)
{
    NoteDamage(what);
    failed_ = true;
}

long ProfileFileReader::ReadSome(void* out, long size)
{
    if (!file_ || failed_) return -1;
    // Asking for more than is left is noted before anything is consumed, so the offset logged is
    // where the cut field starts. With 2 bytes left, a 4-byte read still takes those 2 and returns
    // 2, and the caller sees a short field.
    if (size > left_) {
        NoteDamage(left_ > 0 ? "cut inside a field" : "ends early");
        endedEarly_ = true;
    }
    const long want = std::min(size, left_);
    if (want <= 0) return 0;
    const size_t got = std::fread(out, 1, static_cast<size_t>(want), file_);
    if (got < static_cast<size_t>(want) && std::ferror(file_)) {
        Fail("read error");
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

// Returns true with nothing added when the file ends inside the length, because the count then
// stays 0. Callers that need a whole text must also check Intact().
bool ProfileFileReader::ReadProfileString(std::string* text)
{
    int32_t count = 0;
    if (!ReadInt32(&count)) return false;
    if (count < 0 || count > left_) {
        Fail(count < 0 ? "a negative text length" : "a text longer than the rest of the file");
        return false;
    }
    text->reserve(text->size() + static_cast<size_t>(count));
    // 10000 bytes take 3 chunks: 4096, 4096 and 1808. An exact multiple such as 8192 also gives 3,
    // the last one reading nothing.
    const int32_t chunks = count <= kProfileStringChunk ? 1 : count / kProfileStringChunk + 1;
    int32_t owed = count;
    char buffer[kProfileStringChunk + 1];
    for (int32_t i = 0; i < chunks; ++i) {
        // Zeroing the whole buffer, which is one byte longer than a chunk, guarantees strlen a
        // terminator even after a full chunk.
        std::memset(buffer, 0, sizeof buffer);
        const long got = ReadSome(buffer, std::min(owed, kProfileStringChunk));
        if (got < 0) return false;
        text->append(buffer, std::strlen(buffer));
        // The bytes read are counted, not the bytes appended, so a zero byte inside a chunk does
        // not shift the fields that follow.
        owed -= static_cast<int32_t>(got);
    }
    return true;
}

bool ProfileFileReader::ReadCount(int32_t* count, long minElementBytes)
{
    *count = 0;
    if (!ReadInt32(count)) return false;
    if (*count < 0) {
        Fail("a negative count");
        return false;
    }
    // A count the rest of the file cannot hold would swallow every later field.
    if (minElementBytes > 0 && *count > left_ / minElementBytes) {
        Fail("a count larger than the rest of the file holds");
        return false;
    }
    return true;
}

// Leftover bytes only mark the file as damaged. They do not set the failed state, so values
// already read stay usable.
void ProfileFileReader::ExpectEnd()
{
    if (!failed_ && left_ > 0) NoteDamage("bytes after the last field");
}

bool ReadInt32OrZero(ProfileFileReader* file, int32_t* value)
{
    *value = 0;
    // ReadInt32 leaves the value alone when the file has ended, which is why setting it to 0
    // beforehand is enough.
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

void AppendCount(std::string* bytes, size_t count)
{
    AppendInt32(bytes, static_cast<int32_t>(count));
}

void AppendCountMap(std::string* bytes, const std::map<std::string, int32_t>& counts)
{
    AppendCount(bytes, counts.size());
    for (const auto& [name, count] : counts) {
        AppendProfileString(bytes, name);
        AppendInt32(bytes, count);
    }
}

// The least bytes a text and a text with its number take in a file: counts are checked against them.
constexpr long kTextBytes = 4;
// An empty text is just its 4-byte length, and the number adds 4 more. With 20 bytes left, a count
// of 3 is refused, since at most 2 such entries fit.
constexpr long kTextCountBytes = 8;

bool ReadStringSet(ProfileFileReader* file, std::set<std::string>* strings)
{
    return ReadElements(file, kTextBytes, [&] {
        std::string s;
        // A text cut by the end of the file still reads as true, so Intact() is what keeps a
        // partial one out. Elements added before the cut stay in the set.
        if (!ReadNewProfileString(file, &s) || !file->Intact()) return false;
        strings->insert(std::move(s));
        return true;
    });
}

bool ReadCountMap(ProfileFileReader* file, std::map<std::string, int32_t>* counts)
{
    return ReadElements(file, kTextCountBytes, [&] {
        std::string name;
        int32_t count = 0;
        if (!ReadNewProfileString(file, &name) || !ReadInt32OrZero(file, &count) || !file->Intact()) return false;
        // When a name occurs twice in the file, the later number wins.
        counts->insert_or_assign(std::move(name), count);
        return true;
    });
}

void LogProfileProblem(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line is passed as an argument, not as the format, so a percent sign in a path
    // is not interpreted again. Lines longer than the buffer are cut.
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

namespace {

// Files found damaged whose copy could not be made yet, and the damages already logged this run.
struct DamagedFiles {
    // Guards both sets below.
    std::mutex mutex;
    std::set<std::string> unkept;
    std::set<std::string> logged;
};

DamagedFiles& Damaged()
{
    static DamagedFiles files;
    return files;
}

bool ReadWholeFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void SyncFolder(const std::string& folder)
{
    // An empty folder name comes from a path without a folder part and means the working
    // directory. Syncing is best effort: a failure here is not reported.
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Writes the bytes to a new file of a temporary name in the folder, synced; its path, "" on failure (errno set).
std::string WriteTempFile(const std::string& folder, const std::string& bytes, mode_t mode)
{
    // The temporary file lies in the target's own folder because neither link nor rename works
    // across file systems.
    std::string temp = (std::filesystem::path(folder.empty() ? "." : folder) /
                        (std::string(kTempFilePrefix) + "XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) return std::string();
    // mkstemp creates the file readable by its owner only, so the wanted mode is set explicitly.
    fchmod(fd, mode);
    bool ok = true;
    int error = 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // write may take only part of the bytes, so the loop continues from what is done. An
        // interrupted call is simply tried again.
        if (n < 0) ok = errno == EINTR;
        else done += static_cast<size_t>(n);
        if (!ok) error = errno;
    }
    // The contents must reach the disk before the caller gives the file its final name, or a crash
    // could leave that name on incomplete data. The first error is the one kept.
    if (fsync(fd) != 0 && ok) ok = false, error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (ok) return temp;
    unlink(temp.c_str());
    // unlink may change errno, so the saved error is put back for the caller's log line.
    errno = error;
    return std::string();
}

// The copy of the damaged bytes: an existing copy of the same bytes, else a new file of the first free name.
std::string CopyAside(const std::string& path, const std::string& bytes, std::string* why)
{
    const std::string base = path + kDamagedFileSuffix;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::string temp;
    std::string kept;
    // Tries PATH.damaged, then PATH.damaged.2 up to PATH.damaged.99. If the first holds other
    // bytes and the second holds these, the second is returned and nothing is written.
    for (int n = 1; n <= 99 && kept.empty(); ++n) {
        const std::string candidate = n == 1 ? base : base + "." + std::to_string(n);
        std::string there;
        std::error_code ec;
        // symlink_status does not follow links, so even a link pointing nowhere counts as a taken
        // name.
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) {
            if (ReadWholeFile(candidate, &there) && there == bytes) kept = candidate;
            continue;
        }
        // Written once, at the first free name, and reused if linking to that name finds it taken.
        if (temp.empty()) temp = WriteTempFile(folder, bytes, 0600);
        if (temp.empty()) break;
        // A link never replaces a name that appeared meanwhile.
        if (link(temp.c_str(), candidate.c_str()) == 0) kept = candidate;
        else if (errno != EEXIST) break;
    }
    if (kept.empty()) *why = errno ? std::strerror(errno) : "no free name";
    // After a successful link the data lives on under the kept name; only the temporary name goes.
    if (!temp.empty()) unlink(temp.c_str());
    if (!kept.empty()) SyncFolder(folder);
    return kept;
}

}  // namespace

std::string KeepDamagedFile(const std::string& path, const std::string& problem)
{
    std::string bytes;
    if (path.empty() || !ReadWholeFile(path, &bytes)) return std::string();
    DamagedFiles& d = Damaged();
    // Held during the whole copy, so two threads cannot make copies or change the sets at the same
    // time.
    std::lock_guard<std::mutex> lock(d.mutex);
    errno = 0;
    std::string why;
    const std::string kept = CopyAside(path, bytes, &why);
    if (kept.empty()) {
        d.unkept.insert(path);
        LogProfileProblem("%s; it could not be kept aside (%s), so it will not be written over", problem.c_str(),
                          why.c_str());
        return kept;
    }
    d.unkept.erase(path);
    // Once a run for the same bytes, however often the file is read.
    if (d.logged.insert(path + "\n" + kept + "\n" + std::to_string(std::hash<std::string>()(bytes))).second)
        LogProfileProblem("%s; the file is kept as %s", problem.c_str(), kept.c_str());
    return kept;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    if (path.empty()) return false;
    {
        DamagedFiles& d = Damaged();
        std::unique_lock<std::mutex> lock(d.mutex);
        if (d.unkept.count(path)) {
            // KeepDamagedFile locks the same mutex, which is not recursive, so holding it here
            // would deadlock.
            lock.unlock();
            // The damaged file may be copied now (the disk had no room before); else it stays as it is.
            if (KeepDamagedFile(path, "A damaged file " + path + " is still there").empty()) {
                LogProfileProblem("Cannot save %s: the damaged file there is not kept aside yet; it was kept",
                                  path.c_str());
                return false;
            }
        }
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct stat st;
    // A replaced file keeps its permission bits; a new one gets 0644.
    const std::string temp = WriteTempFile(folder, bytes, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    if (temp.empty()) {
        LogFailedSave(path, errno);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) == 0) {
        // The rename is only lasting once the folder's entry is on disk too.
        SyncFolder(folder);
        return true;
    }
    // Saved before unlink, which could overwrite the reason the rename failed.
    const int error = errno;
    unlink(temp.c_str());
    LogFailedSave(path, error);
    return false;
}

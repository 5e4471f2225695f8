#pragma once
// The binary profile files: little-endian fields and ProfileString texts (an int32 byte count, then the bytes,
// no terminator), read from a file and written by replacing the old file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

// Texts are read in chunks of this many bytes; a zero byte inside a chunk ends what that chunk adds.
inline constexpr int32_t kProfileStringChunk = 4096;

void AppendInt32(std::string* bytes, int32_t value);
void AppendBool(std::string* bytes, bool value);
void AppendProfileString(std::string* bytes, std::string_view text);
// A collection's count, as the files store it.
void AppendCount(std::string* bytes, size_t count);
// A count, then the texts.
template <class Strings>
void AppendStrings(std::string* bytes, const Strings& strings)
{
    AppendCount(bytes, strings.size());
    for (const std::string& s : strings) AppendProfileString(bytes, s);
}
// A count, then each name with its number.
void AppendCountMap(std::string* bytes, const std::map<std::string, int32_t>& counts);

// Reads the fields of one file in order. A field the file no longer holds (end of file) leaves its value
// unchanged and is no failure, but the file counts as ended early. A read error, a text count that is negative
// or larger than what is left of the file, or an element count whose elements cannot fit in what is left, fails,
// and every later read fails too. Either way the file is damaged, and Damage() says what and where.
class ProfileFileReader {
public:
    ProfileFileReader() = default;
    ~ProfileFileReader();
    ProfileFileReader(const ProfileFileReader&) = delete;
    ProfileFileReader& operator=(const ProfileFileReader&) = delete;

    // False when the file cannot be opened for reading.
    bool Open(const std::string& path);
    bool ReadInt32(int32_t* value);
    bool ReadBool(bool* value);
    // Appends the text to *text.
    bool ReadProfileString(std::string* text);
    // An element count, 0 beyond the end of the file. Fails for a negative count and for one whose elements,
    // each at least `minElementBytes` long, the rest of the file cannot hold.
    bool ReadCount(int32_t* count, long minElementBytes);
    // The file ought to end here: bytes left over mean a count or a length was wrong.
    void ExpectEnd();
    // A value read is one the file cannot hold: this and every later read fail.
    void Fail(const char* what);
    bool Failed() const { return failed_; }
    // Failed, ended inside or before a field, or held bytes past its last field.
    bool Damaged() const { return failed_ || endedEarly_ || !damage_.empty(); }
    // Nothing read so far was cut by the end of the file, and no read failed: an element read now is whole.
    bool Intact() const { return !failed_ && !endedEarly_; }
    // What went wrong and at which byte, for the log; empty while the file is whole.
    const std::string& Damage() const { return damage_; }
    // Nothing of the file is left to read.
    bool AtEnd() const { return left_ <= 0; }

private:
    // Reads up to `size` bytes; the count delivered, -1 on a read error.
    long ReadSome(void* out, long size);
    void NoteDamage(const char* what);

    std::FILE* file_ = nullptr;
    long size_ = 0;
    long left_ = 0;  // bytes of the file not yet read
    bool failed_ = false;
    bool endedEarly_ = false;
    std::string damage_;
};

// The progress file's reads: a fixed-width value beyond the end of the file reads as 0 (false), and a text
// replaces the old one. False when the read fails.
bool ReadInt32OrZero(ProfileFileReader* file, int32_t* value);
bool ReadBoolOrFalse(ProfileFileReader* file, bool* value);
bool ReadNewProfileString(ProfileFileReader* file, std::string* text);

// Reads a collection: its count (checked against what is left of the file, each element taking at least
// `minElementBytes`), then `readElement()` once per element. An element adds itself only when it was read whole
// (ProfileFileReader::Intact afterwards) and returns false otherwise, which ends the collection.
template <class ReadElement>
bool ReadElements(ProfileFileReader* file, long minElementBytes, ReadElement&& readElement)
{
    int32_t count = 0;
    if (!file->ReadCount(&count, minElementBytes)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!readElement()) return false;
    }
    return true;
}

// The collections AppendStrings and AppendCountMap write; what is read adds to the collection.
bool ReadStringSet(ProfileFileReader* file, std::set<std::string>* strings);
bool ReadCountMap(ProfileFileReader* file, std::map<std::string, int32_t>* counts);

// A line for the player's log (and standard error) about a profile file that could not be read or saved.
void LogProfileProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the bytes to a new file in the target's folder and renames it over the target, so a crash mid-write
// leaves the old file; the folder is synced after the rename. The new file's name holds no ".prf", so the
// profile scan never takes it for a profile. A failure is logged with the file's path and the reason.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

// A player's file that could not be read whole is copied, before anything may write over it, to PATH.damaged
// (PATH.damaged.2 and on while those names hold other bytes; a copy of the same bytes is not made twice). The
// log names the file, the problem and the copy, once a run. Until a copy exists WriteFileReplacing refuses to
// replace the file. Returns the copy's path, "" when none could be made.
std::string KeepDamagedFile(const std::string& path, const std::string& problem);
inline constexpr const char* kDamagedFileSuffix = ".damaged";

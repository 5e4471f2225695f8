#pragma once
// The binary profile files: little-endian fields and ProfileString texts (an int32 byte count, then the bytes,
// no terminator), read from a file and written by replacing the old file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Texts are read in chunks of this many bytes; a zero byte inside a chunk ends what that chunk adds.
inline constexpr int32_t kProfileStringChunk = 4096;

void AppendInt32(std::string* bytes, int32_t value);
void AppendBool(std::string* bytes, bool value);
void AppendProfileString(std::string* bytes, std::string_view text);

// Reads the fields of one file in order. A field the file no longer holds (end of file) leaves its value
// unchanged and is no failure; a read error, or a text count that is negative or larger than what is left
// of the file, fails, and every later read fails too.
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
    bool Failed() const { return failed_; }
    // Nothing of the file is left to read.
    bool AtEnd() const { return left_ <= 0; }

private:
    // Reads up to `size` bytes; the count delivered, -1 on a read error.
    long ReadSome(void* out, long size);

    std::FILE* file_ = nullptr;
    long left_ = 0;  // bytes of the file not yet read
    bool failed_ = false;
};

// The progress file's reads: a fixed-width value beyond the end of the file reads as 0 (false), and a text
// replaces the old one. False when the read fails.
bool ReadInt32OrZero(ProfileFileReader* file, int32_t* value);
bool ReadBoolOrFalse(ProfileFileReader* file, bool* value);
bool ReadNewProfileString(ProfileFileReader* file, std::string* text);

// Reads a collection: its count, then `readElement()` (returning false on a failed read) once per element
// while something of the file is left. An element lying wholly beyond the end of the file is not read, so
// a broken count costs no more reads than the file has bytes.
template <class ReadElement>
bool ReadElements(ProfileFileReader* file, ReadElement&& readElement)
{
    int32_t count = 0;
    if (!ReadInt32OrZero(file, &count)) return false;
    for (int32_t i = 0; i < count && !file->AtEnd(); ++i) {
        if (!readElement()) return false;
    }
    return true;
}

// A line for the player's log (and standard error) about a profile file that could not be read or saved.
void LogProfileProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the bytes to a new file in the target's folder and renames it over the target, so a crash mid-write
// leaves the old file; the folder is synced after the rename. The new file's name holds no ".prf", so the
// profile scan never takes it for a profile. A failure is logged with the file's path and the reason.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

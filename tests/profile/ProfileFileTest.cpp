// The binary profile files: texts with their byte count, read in chunks; counts a file cannot hold; the
// write that replaces the old file.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProfileFile.h"
#include "ProfileTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Put writes to one fixed path, so each call replaces the file of the call before and a test has a
// single file at a time.
class ProfileFile : public ProfileFolderTest {
protected:
    std::string Put(const std::string& bytes)
    {
        const std::string path = root_ + "/file.bin";
        WriteBytes(path, bytes);
        return path;
    }
};

// The four bytes an int32 takes in these files, lowest first: 77 becomes 4D 00 00 00. It serves
// both as a text's count and as a plain number.
std::string Count(int32_t n)
{
    std::string bytes;
    AppendInt32(&bytes, n);
    return bytes;
}

}  // namespace

// A text is read in chunks of 4096 bytes, and each chunk adds only what stands before its first
// zero byte. For 8192 bytes with a zero at 4100, the first chunk adds 4096 and the second 4100 -
// 4096 = 4.
TEST_F(ProfileFile, TextsReadInChunksWhereAZeroByteCutsOnlyItsOwnChunk)
{
    struct Case {
        int32_t count;
        int zeroAt;          // -1: no zero byte
        size_t expectedSize;  // what the chunks add
    } cases[] = {
        {0, -1, 0},
        {5, -1, 5},
        {4096, -1, 4096},
        {4096, 10, 10},          // one chunk, cut at the zero
        {4097, 10, 11},          // two chunks: the second adds its byte
        {8192, 4100, 4096 + 4},  // three chunks, the last one asking for nothing
    };
    for (const Case& c : cases) {
        std::string text(static_cast<size_t>(c.count), 'a');
        if (c.zeroAt >= 0) text[static_cast<size_t>(c.zeroAt)] = '\0';
        // The 77 behind the text marks where the reader must stand afterwards, even when a zero
        // byte made the result shorter than the count.
        const std::string path = Put(Count(c.count) + text + Count(77));
        ProfileFileReader reader;
        ASSERT_TRUE(reader.Open(path));
        // Not empty at the start, to show that reading appends to the string instead of replacing
        // it.
        std::string read = "x";
        EXPECT_TRUE(reader.ReadProfileString(&read)) << c.count;
        EXPECT_EQ(read, "x" + std::string(c.expectedSize, 'a')) << c.count << " zero at " << c.zeroAt;
        int32_t after = 0;
        EXPECT_TRUE(reader.ReadInt32(&after));
        EXPECT_EQ(after, 77) << "the whole count is consumed";
    }
}

TEST_F(ProfileFile, ACountTheFileCannotHoldFailsThisAndEveryLaterRead)
{
    const std::string cases[] = {Count(-1), Count(100) + "abc", Count(0x7FFFFFFF)};
    for (const std::string& bytes : cases) {
        ProfileFileReader reader;
        // Eight more bytes follow, so the later ReadInt32 has enough to read and fails only
        // because the reader remembers the first failure. A count of 100 still finds just 3 + 8
        // bytes.
        ASSERT_TRUE(reader.Open(Put(bytes + std::string(8, '\x01'))));
        std::string read;
        EXPECT_FALSE(reader.ReadProfileString(&read));
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(reader.Failed());
        int32_t value = 5;
        EXPECT_FALSE(reader.ReadInt32(&value));
        EXPECT_EQ(value, 5);
    }
}

TEST_F(ProfileFile, FieldsPastTheEndKeepTheirValuesWithoutFailing)
{
    // One int32, then half of a second one.
    ProfileFileReader reader;
    // After the first number two bytes remain. The second read reports success but leaves its 9
    // alone, because half a number is not stored.
    ASSERT_TRUE(reader.Open(Put(Count(-123456) + std::string("\x05\x00", 2))));
    int32_t first = 0, second = 9, third = 8;
    bool flag = true;
    std::string text = "kept";
    EXPECT_TRUE(reader.ReadInt32(&first));
    EXPECT_TRUE(reader.ReadInt32(&second));
    EXPECT_TRUE(reader.ReadInt32(&third));
    EXPECT_TRUE(reader.ReadBool(&flag));
    EXPECT_TRUE(reader.ReadProfileString(&text));
    EXPECT_EQ(first, -123456);
    EXPECT_EQ(second, 9);
    EXPECT_EQ(third, 8);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(reader.Failed());
}

TEST_F(ProfileFile, OpenFailsForAMissingFileAndAFolder)
{
    ProfileFileReader reader;
    EXPECT_FALSE(reader.Open(root_ + "/missing.bin"));
    // On Linux a folder can be opened for reading and only the reading itself fails, so Open has
    // to turn it down on its own.
    EXPECT_FALSE(reader.Open(root_));
}

TEST_F(ProfileFile, WriteReplacesTheOldFileAndLeavesNothingBesideIt)
{
    const std::string path = Put("old contents");
    ASSERT_TRUE(WriteFileReplacing(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadBytes(path), std::string("new\0bytes", 9));
    int entries = 0;
    // Only regular files are counted, so folders in root_ do not matter. A temporary file left
    // behind by the write would make it two.
    for (const fs::directory_entry& e : fs::directory_iterator(root_)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // The write does not create the folders of its path: it fails and leaves nothing behind.
    EXPECT_FALSE(WriteFileReplacing(root_ + "/no/such/folder/file.bin", "x"));
    EXPECT_FALSE(fs::exists(root_ + "/no"));
}

/*
 * Builds a ZIP archive in memory from named byte strings and writes it to disk. Each entry adds a
 * local header and its data to one buffer and a matching directory record to another, which is
 * appended after the last entry. CollectFolder produces such entries from a folder tree, sorted by
 * name, so the same files give the same archive.
 */
#include "PackWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LittleEndian.h"

namespace {

// Table-driven CRC-32 as ZIP expects it, built on the first call. Empty input gives 0, since the
// initial value and the final inversion cancel out.
uint32_t Crc32(const std::string& bytes)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

bool WritePack(const std::string& file, const std::vector<PackEntry>& entries)
{
    // Day sits in the low five bits, month above it, years since 1980 from bit 9: 1 << 5 | 1 is
    // 33.
    const uint32_t dosTime = 0, dosDate = (1 << 5) | 1;  // 1980-01-01: packs are reproducible
    std::string out, central;
    for (const PackEntry& e : entries) {
        uint32_t crc = Crc32(e.bytes);
        // Taken before the header is appended, as the directory must point at its first byte. With
        // a 5-byte name and 10 bytes of data, the first entry fills 30 + 5 + 10 bytes, so the
        // second starts at 45.
        uint32_t offset = static_cast<uint32_t>(out.size());
        AppendLe32(out, 0x04034b50);
        AppendLe16(out, 20);
        AppendLe16(out, 0);
        // Method 0 means stored, which is why the compressed and plain sizes below are equal.
        AppendLe16(out, 0);
        AppendLe16(out, dosTime);
        AppendLe16(out, dosDate);
        AppendLe32(out, crc);
        AppendLe32(out, static_cast<uint32_t>(e.bytes.size()));
        AppendLe32(out, static_cast<uint32_t>(e.bytes.size()));
        AppendLe16(out, static_cast<uint32_t>(e.name.size()));
        AppendLe16(out, 0);
        out += e.name;
        out += e.bytes;

        AppendLe32(central, 0x02014b50);
        AppendLe16(central, 20);
        AppendLe16(central, 20);
        AppendLe16(central, 0);
        AppendLe16(central, 0);
        AppendLe16(central, dosTime);
        AppendLe16(central, dosDate);
        AppendLe32(central, crc);
        AppendLe32(central, static_cast<uint32_t>(e.bytes.size()));
        AppendLe32(central, static_cast<uint32_t>(e.bytes.size()));
        AppendLe16(central, static_cast<uint32_t>(e.name.size()));
        AppendLe16(central, 0);
        AppendLe16(central, 0);
        AppendLe16(central, 0);
        AppendLe16(central, 0);
        AppendLe32(central, 0);
        AppendLe32(central, offset);
        central += e.name;
    }
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    AppendLe32(out, 0x06054b50);
    AppendLe16(out, 0);
    AppendLe16(out, 0);
    AppendLe16(out, static_cast<uint32_t>(entries.size()));
    AppendLe16(out, static_cast<uint32_t>(entries.size()));
    AppendLe32(out, static_cast<uint32_t>(central.size()));
    AppendLe32(out, centralOffset);
    AppendLe16(out, 0);

    std::string tmp = file + ".tmp";
    {
        // The inner scope closes the stream before the rename, so the target name only ever
        // receives a fully flushed file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f.flush()) return false;
    }
    return std::rename(tmp.c_str(), file.c_str()) == 0;
}

std::vector<PackEntry> CollectFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<PackEntry> entries;
    std::error_code ec;
    // An error ends the walk instead of throwing; a folder that cannot be opened yields no
    // entries.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream f(it->path(), std::ios::binary);
        PackEntry e;
        e.name = fs::relative(it->path(), folder).generic_string();
        e.bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        entries.push_back(std::move(e));
    }
    // Directory iteration has no fixed order.
    std::sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    return entries;
}

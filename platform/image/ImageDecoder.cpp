/*
 * Turns image bytes into ARGB pixels and writes ARGB pixels out as PNG, leaving the codecs to the
 * stb libraries. Decoding passes through gates in order: a size check, a completeness check chosen
 * by the leading bytes, a pixel cap read from the header, and only then the full decode. The
 * completeness checks walk the file's structure without unpacking pixels. Writing encodes the
 * whole PNG in memory before touching the disk.
 */
#include "ImageDecoder.h"

#include <cstdio>
#include <cstring>
#include <limits>

// Images larger than this are refused rather than allocated.
#define STBI_MAX_DIMENSIONS 16384
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The top byte is widened before the shift, since moving it into bit 31 of a signed int could
// overflow.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// The decoder fills a file that ends early with zeros and calls it a picture; a truncated file must give
// nothing instead, so the data is first checked to hold everything its headers promise.
bool PngComplete(const unsigned char* b, size_t size)
{
    // Chunks begin after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // checksum. A 13-byte IHDR therefore moves the position from 8 to 33.
    size_t pos = 8;
    while (pos + 12 <= size) {
        // Held in 64 bits so that adding 12 to a huge length cannot wrap round.
        uint64_t len = Be32(b + pos);
        if (std::memcmp(b + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + len;
    }
    return false;
}

bool JpegComplete(const unsigned char* b, size_t size)
{
    // The end marker FF D9 is sought backwards, so extra bytes after it do no harm.
    for (size_t i = size; i >= 4; --i)
        if (b[i - 2] == 0xFF && b[i - 1] == 0xD9) return true;
    return false;
}

bool BmpComplete(const unsigned char* b, size_t size)
{
    // 26 bytes cover the 14-byte file header and the smallest, 12-byte information header.
    if (size < 26) return false;
    uint64_t offset = Le32(b + 10);
    uint32_t header = Le32(b + 14);
    int64_t w, h;
    uint32_t bpp, compression = 0;
    // The 12-byte header stores its sizes in 16 bits; the longer ones use 32 bits and add a
    // compression field.
    if (header == 12) {
        w = Le16(b + 18);
        h = static_cast<int16_t>(Le16(b + 20));
        bpp = Le16(b + 24);
    } else {
        if (size < 34) return false;
        w = static_cast<int32_t>(Le32(b + 18));
        h = static_cast<int32_t>(Le32(b + 22));
        bpp = Le16(b + 28);
        compression = Le32(b + 30);
    }
    if (w <= 0 || h == 0 || bpp == 0) return false;
    if (compression != 0 && compression != 3) return true;  // packed kinds the decoder refuses by itself
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits make 72 bits, which takes 12
    // bytes. A negative height means rows stored from the top, so its magnitude is used.
    uint64_t row = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
    return offset + row * static_cast<uint64_t>(h < 0 ? -h : h) <= size;
}

bool TgaComplete(const unsigned char* b, size_t size)
{
    if (size < 18) return false;
    // The pixels follow the 18-byte header, an identification field of b[0] bytes and, when
    // present, the colour map.
    uint64_t start = 18 + b[0];
    if (b[1]) start += uint64_t(Le16(b + 5)) * ((b[7] + 7) / 8);
    uint64_t pixels = uint64_t(Le16(b + 12)) * Le16(b + 14);
    uint64_t bpp = (b[16] + 7) / 8;
    if (bpp == 0 || pixels == 0) return false;
    int type = b[2];
    // Types below 9 are uncompressed, so their length follows from the dimensions; the run-length
    // kinds must be walked packet by packet.
    if (type < 9) return start + pixels * bpp <= size;
    uint64_t pos = start, done = 0;
    while (done < pixels) {
        if (pos >= size) return false;
        unsigned char packet = b[pos++];
        // The low seven bits hold the count less one. Byte 0x83 repeats one stored pixel 4 times,
        // while 0x03 is followed by 4 separate pixels.
        uint64_t count = (packet & 0x7F) + 1;
        pos += (packet & 0x80) ? bpp : count * bpp;
        if (pos > size) return false;
        done += count;
    }
    return true;
}

bool Complete(const unsigned char* b, size_t size)
{
    if (size >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return PngComplete(b, size);
    if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8) return JpegComplete(b, size);
    if (size >= 2 && b[0] == 'B' && b[1] == 'M') return BmpComplete(b, size);
    // TGA has no signature at its start, so it is the fallback once the other formats are ruled
    // out.
    return TgaComplete(b, size);
}

}  // namespace

bool ImageOverPixelCap(const void* bytes, size_t size, int* width, int* height)
{
    int w = 0, h = 0, channels = 0;
    // The library takes the length as an int, so a larger buffer is turned away before the cast.
    if (!bytes || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    if (!stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h, &channels))
        return false;
    if (width) *width = w;
    if (height) *height = h;
    return static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxImagePixels;
}

bool DecodeImageArgb(const void* bytes, size_t size, ImageArgb& out)
{
    // Cleared before any check, so a failed call never leaves an earlier picture behind.
    out = ImageArgb();
    if (!bytes || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    if (!Complete(static_cast<const unsigned char*>(bytes), size)) return false;
    // This reads only the header, so an oversized picture is refused before its pixels are
    // allocated.
    if (ImageOverPixelCap(bytes, size, nullptr, nullptr)) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count.
    stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h,
                                          &channels, 4);
    if (!rgba) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(rgba);
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // Reorders bytes R, G, B, A into one word: 11, 22, 33, FF in hex becomes FF112233.
        out.pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
    }
    stbi_image_free(rgba);
    return true;
}

// The encoder may deliver its output in several pieces, so each is appended.
static void AppendToString(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool WritePngArgb(const std::string& path, const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0) return false;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        uint32_t c = pixels[i];
        rgba[i * 4 + 0] = (c >> 16) & 0xFF;
        rgba[i * 4 + 1] = (c >> 8) & 0xFF;
        rgba[i * 4 + 2] = c & 0xFF;
        rgba[i * 4 + 3] = c >> 24;
    }
    std::string png;
    if (!stbi_write_png_to_func(AppendToString, &png, width, height, 4, rgba.data(), width * 4)) return false;
    // The temporary file sits beside the target, so the rename stays within one folder and an
    // existing file is not touched until the new one is fully written.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered data and can fail by itself. It comes first in the expression so
    // that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

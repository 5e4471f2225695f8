#include "TextHelpers.h"

#include <cstdarg>
#include <cstdio>

#include "CodePage1251.h"

namespace {

constexpr int kFormatBuffers = 16;
constexpr int kFormatBufferSize = 4096;
constexpr size_t kMaxUnits = 4096;      // UTF-16 units of the intermediate text
constexpr size_t kMaxBytes = 4096;      // bytes of the converted text
constexpr size_t kMaxResult = 4095;     // characters (bytes) handed out

// The loader thread formats too, so each thread takes buffers from its own ring.
thread_local char t_formatBuffers[kFormatBuffers][kFormatBufferSize];
thread_local int t_formatNext = 0;

constexpr char32_t kReplacement = 0xFFFD;

// One character of UTF-8 at text[*i]; a malformed sequence gives the replacement character for its first byte.
char32_t DecodeUtf8(const std::string& text, size_t* i)
{
    const unsigned char c = static_cast<unsigned char>(text[*i]);
    size_t n;
    char32_t ch;
    if (c < 0x80) {
        ++*i;
        return c;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 1;
        ch = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2;
        ch = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3;
        ch = c & 0x07;
    } else {
        ++*i;
        return kReplacement;
    }
    if (text.size() - *i <= n) {
        ++*i;
        return kReplacement;
    }
    for (size_t k = 1; k <= n; ++k) {
        const unsigned char cc = static_cast<unsigned char>(text[*i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++*i;
            return kReplacement;
        }
        ch = (ch << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (ch < kMin[n] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
        ++*i;
        return kReplacement;
    }
    *i += n + 1;
    return ch;
}

void AppendUtf8(char32_t ch, std::string* out)
{
    if (ch < 0x80) {
        out->push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out->push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

size_t Utf8Length(char32_t ch)
{
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
}

}  // namespace

char* FormatString(const char* format, ...)
{
    char* buffer = t_formatBuffers[t_formatNext];
    t_formatNext = (t_formatNext + 1) % kFormatBuffers;
    buffer[0] = 0;
    if (!format) return buffer;
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(buffer, kFormatBufferSize, format, args) < 0) buffer[0] = 0;
    va_end(args);
    return buffer;
}

void Utf8ToAnsi(const std::string& in, std::string* out)
{
    if (!out) return;
    std::string result;
    size_t units = 0;
    for (size_t i = 0; i < in.size();) {
        const char32_t ch = DecodeUtf8(in, &i);
        units += ch > 0xFFFF ? 2 : 1;
        if (units > kMaxUnits) break;
        if (ch == 0 || result.size() == kMaxResult) break;
        const int byte = UnicodeToCp1251(ch);
        result.push_back(byte < 0 ? kCp1251DefaultChar : static_cast<char>(byte));
    }
    *out = std::move(result);
}

bool Utf8CStringToAnsi(const char* text, std::string* out, int limit)
{
    if (!text || !out || limit < 1) return false;
    Utf8ToAnsi(std::string(text), out);
    return true;
}

bool AnsiToUtf8(const std::string& in, std::string* out)
{
    if (!out) return false;
    std::string result;
    const size_t count = in.size() < kMaxUnits ? in.size() : kMaxUnits;
    for (size_t i = 0; i < count; ++i) {
        const char32_t ch = Cp1251ToUnicode(static_cast<unsigned char>(in[i]));
        if (ch == 0) break;
        // Cut before a character that would not fit whole: a cut sequence would spoil the XML it is written to.
        if (result.size() + Utf8Length(ch) > kMaxResult) break;
        AppendUtf8(ch, &result);
    }
    static_assert(kMaxResult < kMaxBytes);
    *out = std::move(result);
    return true;
}

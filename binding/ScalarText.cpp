/*
 * Converts scalar values to and from the text held in XML. The integer and bool readers share
 * ReadDecimal, which yields a sign and a saturated magnitude, and each type then applies its own
 * range. Floats and identities have scanners of their own. The number writers format into a
 * thread-local buffer per overload, so a caller must copy a text before asking for another of the
 * same type.
 */
#include "ScalarText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Spelled out because the C library's isspace depends on the locale and is undefined for negative
// char values.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Stops at the terminating zero, which is not a space.
const char* SkipSpace(const char* p)
{
    while (IsSpace(*p)) ++p;
    return p;
}

// An optionally signed run of decimal digits; false when no digit follows. The magnitude saturates.
bool ReadDecimal(const char* text, bool* negative, unsigned long long* magnitude)
{
    const char* p = SkipSpace(text);
    *negative = false;
    if (*p == '+' || *p == '-') {
        *negative = *p == '-';
        ++p;
    }
    // A digit must follow the sign directly, so "-" and "- 5" hold no number. `magnitude` is not
    // written then.
    if (!IsDigit(*p)) return false;
    unsigned long long m = 0;
    bool overflow = false;
    for (; IsDigit(*p); ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        // Tests whether m * 10 + d would pass the maximum without computing it, since the product
        // could wrap. The flag stays set once raised, so later digits that would fit again cannot
        // undo the saturation.
        if (m > (std::numeric_limits<unsigned long long>::max() - d) / 10)
            overflow = true;
        else
            m = m * 10 + d;
    }
    *magnitude = overflow ? std::numeric_limits<unsigned long long>::max() : m;
    return true;
}

// Out-of-range numbers saturate, as stream extraction does.
template <class S>
S ReadSigned(const char* text)
{
    bool negative = false;
    unsigned long long m = 0;
    if (!ReadDecimal(text, &negative, &m)) return 0;
    using L = std::numeric_limits<S>;
    // For a short, "40000" gives 32767.
    if (!negative) return m > static_cast<unsigned long long>(L::max()) ? L::max() : static_cast<S>(m);
    const unsigned long long limit = static_cast<unsigned long long>(L::max()) + 1;
    // For a short the limit is 32768, so "-32768" and "-40000" both return the minimum here. The
    // negation below then only meets magnitudes that the type can hold.
    if (m >= limit) return L::min();
    return static_cast<S>(-static_cast<long long>(m));
}

// A minus sign wraps the magnitude, as stream extraction of an unsigned type does.
template <class U>
U ReadUnsigned(const char* text)
{
    bool negative = false;
    unsigned long long m = 0;
    if (!ReadDecimal(text, &negative, &m)) return 0;
    // The range is applied before the sign: for an unsigned short "-70000" gives 65535, while "-2"
    // wraps to 65534.
    if (m > std::numeric_limits<U>::max()) return std::numeric_limits<U>::max();
    const U v = static_cast<U>(m);
    return negative ? static_cast<U>(U(0) - v) : v;
}

template <class N>
const char* FormatInteger(N value, char (&buffer)[24])
{
    // to_chars writes no terminator, so one byte is held back for it. The longest int takes 11
    // characters, so the buffer cannot run short.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
    *result.ptr = 0;
    return buffer;
}

}  // namespace

// Marks out the number by hand and passes only that span to from_chars, which takes neither
// leading space nor a plus sign and would accept "inf". The sign is applied last, so both signs
// saturate alike.
void TextToValue(const char* text, float* value)
{
    *value = 0.0f;
    if (!text) return;
    const char* p = SkipSpace(text);
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    // The longest prefix of the form digits [. digits] [e [sign] digits]; "inf", "nan" and hex hold no value.
    const char* first = p;
    // Set by digits on either side of the point, so "5." and ".5" are numbers and "." is not.
    bool digits = false;
    while (IsDigit(*p)) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) ++p, digits = true;
    }
    if (!digits) return;
    const char* last = p;
    if (*p == 'e' || *p == 'E') {
        // Looks ahead with a second pointer, because the exponent counts only if it has a digit:
        // "2e+" reads as 2, "1.5e3x" as 1500.
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (IsDigit(*q)) {
            while (IsDigit(*q)) ++q;
            last = q;
        }
    }
    float f = 0.0f;
    auto result = std::from_chars(first, last, f, std::chars_format::general);
    // from_chars reports too large and too small with the same error, so the text is read again as
    // a double to tell them apart. "1e39" is above 1 and becomes the largest float; "1e-50" is
    // cast down to 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large saturates; too small goes to zero (or the nearest subnormal).
        double d = 0.0;
        auto wide = std::from_chars(first, last, d, std::chars_format::general);
        bool huge;
        if (wide.ec == std::errc())
            huge = d > 1.0;
        else {
            // Even a double cannot hold the number, so the sign of the exponent decides: "1e400"
            // saturates and "1e-400" gives 0.
            const char* e = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
            huge = !(e < last && e[1] == '-');
        }
        f = huge ? std::numeric_limits<float>::max() : (wide.ec == std::errc() ? static_cast<float>(d) : 0.0f);
    } else if (result.ec != std::errc()) {
        f = 0.0f;
    }
    *value = negative ? -f : f;
}

void TextToValue(const char* text, int* value)
{
    *value = text ? ReadSigned<int>(text) : 0;
}

void TextToValue(const char* text, short* value)
{
    *value = text ? ReadSigned<short>(text) : 0;
}

void TextToValue(const char* text, unsigned int* value)
{
    *value = text ? ReadUnsigned<unsigned int>(text) : 0;
}

void TextToValue(const char* text, unsigned short* value)
{
    *value = text ? ReadUnsigned<unsigned short>(text) : 0;
}

void TextToValue(const char* text, bool* value)
{
    // Only the number 1 is true; "true", "2" and text without a number are false.
    bool negative = false;
    // The sign is checked too, so "-1" is false, while "+1" and "01" are true.
    unsigned long long m = 0;
    *value = text && ReadDecimal(text, &negative, &m) && !negative && m == 1;
}

void TextToValue(const char* text, void** value)
{
    *value = nullptr;
    if (!text) return;
    const char* p = SkipSpace(text);
    // The prefix is optional. "0x" with no digit after it leaves `any` false and the result null.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    uint64_t id = 0;
    bool any = false;
    for (;; ++p) {
        unsigned d;
        if (IsDigit(*p))
            d = static_cast<unsigned>(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            d = static_cast<unsigned>(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            d = static_cast<unsigned>(*p - 'A' + 10);
        else
            break;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        id = id * 16 + d;
        any = true;
        // Identities are 32 bits wide; anything longer is not one that was written.
        if (id > 0xFFFFFFFFu) return;
    }
    if (any) *value = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

void TextToValue(const char* text, std::string* value)
{
    if (text)
        value->assign(text);
    else
        value->clear();
}

const char* ValueToText(const float& value)
{
    // C's %g with six significant digits, without the C library's locale.
    thread_local char buffer[48];
    // Six digits do not always restore the same float: 1234567 is written as "1.23457e+06".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 6);
    *result.ptr = 0;
    return buffer;
}

const char* ValueToText(const int& value)
{
    thread_local char buffer[24];
    return FormatInteger(value, buffer);
}

const char* ValueToText(const unsigned int& value)
{
    thread_local char buffer[24];
    return FormatInteger(value, buffer);
}

const char* ValueToText(const short& value)
{
    thread_local char buffer[24];
    return FormatInteger(value, buffer);
}

const char* ValueToText(const unsigned short& value)
{
    thread_local char buffer[24];
    return FormatInteger(value, buffer);
}

const char* ValueToText(const bool& value)
{
    return value ? "1" : "0";
}

const char* ValueToText(void* const& value)
{
    // Eight upper-case hex digits: the 32-bit identity the files carry.
    thread_local char buffer[9];
    static const char kHex[] = "0123456789ABCDEF";
    // Keeps the low 32 bits where pointers are wider.
    const uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    // The shift falls from 28 to 0, highest digit first, so 0x1F becomes "0000001F".
    for (int i = 0; i < 8; ++i) buffer[i] = kHex[(id >> (28 - 4 * i)) & 0xF];
    buffer[8] = 0;
    return buffer;
}

const char* ValueToText(const std::string& value)
{
    return value.c_str();
}

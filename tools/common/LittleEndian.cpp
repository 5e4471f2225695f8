/*
 * Splits numbers into bytes by shifting, so the result does not depend on the host's byte order.
 */
#include "LittleEndian.h"

#include <cstring>

void AppendLe16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void AppendLe32(std::string& out, uint32_t v)
{
    // Low half first: 0x04034b50 comes out as 50 4B 03 04.
    AppendLe16(out, v & 0xFFFF);
    AppendLe16(out, v >> 16);
}

void StoreLe32(std::vector<unsigned char>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void StoreFloatLe(std::vector<unsigned char>& bytes, size_t at, float v)
{
    uint32_t u = 0;
    // Copies the float's bit pattern; a cast would convert the value.
    std::memcpy(&u, &v, 4);
    StoreLe32(bytes, at, u);
}

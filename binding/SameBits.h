#pragma once
// Bitwise equality of the scalar fields of physics description records: their writer leaves a block out only
// when it is truly zero, so -0.0 and NaN are written, not taken for empty.
#include <bit>
#include <cstdint>
#include <type_traits>

#include "b2Math.h"

inline bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

inline bool SameBits(const b2Vec2& a, const b2Vec2& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
bool SameBits(T a, T b)
{
    return a == b;
}

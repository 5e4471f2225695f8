#pragma once
// The text forms of the scalar types held in XML element text and attributes.
// Reading takes the longest prefix that forms a value after leading white space ("12abc" reads 12); text that
// holds no value gives the type's empty value. Nothing here depends on the process locale.
#include <cstdint>
#include <string>
#include <type_traits>

void TextToValue(const char* text, float* value);
void TextToValue(const char* text, int* value);
void TextToValue(const char* text, unsigned int* value);
void TextToValue(const char* text, short* value);
void TextToValue(const char* text, unsigned short* value);
void TextToValue(const char* text, bool* value);
void TextToValue(const char* text, void** value);
void TextToValue(const char* text, std::string* value);

// Enumerations are held as their integer value.
template <class E>
    requires std::is_enum_v<E>
void TextToValue(const char* text, E* value)
{
    int v = 0;
    TextToValue(text, &v);
    *value = static_cast<E>(v);
}

// Typed pointers (body identities) are held like void*: opaque 32-bit identities, never dereferenced.
template <class P>
    requires(!std::is_void_v<P>)
void TextToValue(const char* text, P** value)
{
    void* v = nullptr;
    TextToValue(text, &v);
    *value = static_cast<P*>(v);
}

// The returned text lives in a buffer of the calling thread and stays valid until that thread's next call for
// the same type (a string's own characters are returned as they are).
const char* ValueToText(const float& value);
const char* ValueToText(const int& value);
const char* ValueToText(const unsigned int& value);
const char* ValueToText(const short& value);
const char* ValueToText(const unsigned short& value);
const char* ValueToText(const bool& value);
const char* ValueToText(void* const& value);
const char* ValueToText(const std::string& value);

template <class E>
    requires std::is_enum_v<E>
const char* ValueToText(const E& value)
{
    const int v = static_cast<int>(value);
    return ValueToText(v);
}

template <class P>
    requires(!std::is_void_v<P>)
const char* ValueToText(P* const& value)
{
    void* v = const_cast<std::remove_const_t<P>*>(value);
    return ValueToText(v);
}

// The types that bind as element text.
template <class T>
inline constexpr bool kIsScalarText =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
    std::is_same_v<T, short> || std::is_same_v<T, unsigned short> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::string> || std::is_enum_v<T> || std::is_pointer_v<T>;

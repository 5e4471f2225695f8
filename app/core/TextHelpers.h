#pragma once
// Formatting into short-lived buffers, and the conversion between the UTF-8 of the data files and the single-byte
// code page (Windows-1251) of the fonts.
#include <string>

// printf-style formatting into one of 16 buffers of 4096 bytes taken in turn; the text is cut to 4095 characters.
// A result stays valid for the next 15 calls on the same thread (each thread has its own ring).
char* FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// UTF-8 to the code page: at most 4096 UTF-16 units are converted and the result holds at most 4095 characters,
// up to the first zero. Characters the code page lacks and bytes that are not UTF-8 become '?'.
void Utf8ToAnsi(const std::string& in, std::string* out);

// As Utf8ToAnsi for a zero-terminated text; false when text or out is null or limit is below 1.
bool Utf8CStringToAnsi(const char* text, std::string* out, int limit);

// The code page to UTF-8: at most 4096 characters, a result of at most 4095 bytes (cut at a whole character), up
// to the first zero.
bool AnsiToUtf8(const std::string& in, std::string* out);

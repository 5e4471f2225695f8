#pragma once
// Numbers as the files the tools write store them: least significant byte first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void AppendLe16(std::string& out, uint32_t v);
void AppendLe32(std::string& out, uint32_t v);

// Overwrites the four bytes at bytes[at ...], which must already be there.
void StoreLe32(std::vector<unsigned char>& bytes, size_t at, uint32_t v);
void StoreFloatLe(std::vector<unsigned char>& bytes, size_t at, float v);

#pragma once
// UTF-8 decoding for text layout and the glyph atlas. Invalid bytes decode as U+FFFD, one byte
// each, so a broken string still lays out instead of stopping.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at `pos` and advances `pos` past it. `pos` must be < text.size().
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t cp);
std::string FromCodePoint(char32_t cp);
// Length in 16-bit units (code points above U+FFFF take two): the index space text layout
// reports line starts in.
int Utf16Length(std::string_view text);
std::u32string ToUtf32(std::string_view text);

}  // namespace engine::utf8

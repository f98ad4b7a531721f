/*
 * Converts text between the Latin-1 bytes of files and the UTF-8 held in memory. One decoder,
 * Utf8Sequence, judges each position: the validity test, the choice made on reading and the
 * conversion made on writing all rest on its result, so both directions agree on what counts as
 * UTF-8. Cutting a prefix does not decode and looks only at the top bits of a byte.
 */
#include "signal/text_encoding.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at text[i] and its code point;
// 0 when no valid sequence starts there (overlong forms, surrogates and
// values beyond U+10FFFF included).
size_t Utf8Sequence(std::string_view text, size_t i, uint32_t* code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    *code = b0;
    return 1;
  }
  size_t len;
  uint32_t c, min;
  if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length. The check after the loop uses it to
    // refuse overlong forms: C0 80 decodes to 0, which is below 0x80.
    len = 2, c = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3Fu);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return len;
}

// Two bytes are enough because the caller passes single file bytes, at most 0xFF: 0xE9 becomes C3
// A9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  uint32_t c;
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Sequence(text, i, &c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string TextFromFileField(std::string_view raw) {
  if (IsValidUtf8(raw)) return std::string(raw);
  std::string out;
  out.reserve(raw.size() + raw.size() / 4);
  for (char ch : raw) AppendUtf8(out, static_cast<unsigned char>(ch));
  return out;
}

std::string TextForFileField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  uint32_t c;
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8Sequence(text, i, &c);
    if (n == 0) {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    i += n;
  }
  return out;
}

std::string Utf8Prefix(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  // text[end] is in range, as the text is longer than max_bytes here.
  size_t end = max_bytes;
  // Step back over continuation bytes to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

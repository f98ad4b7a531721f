/*
 * Prepares texts for the book's pages: HTML special characters become entities, and toolkit
 * strings become UTF-8 without mnemonic marks or outer blanks.
 */
#include "manual/html_text.h"

namespace manual {

// One pass over the input, so the ampersand of an inserted entity is not escaped again.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string PlainLabel(const wxString& label) {
  const std::string text = label.utf8_string();
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // The second & of a pair is skipped: "A && B" gives "A & B".
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string Trimmed(const wxString& text) {
  std::string s = text.utf8_string();
  const size_t b = s.find_first_not_of(" \t\r\n");
  // Without this return, substr would throw on a text of blanks only.
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace manual

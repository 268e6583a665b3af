#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Decodes one UTF-8 sequence at `i`; returns its length (0 when malformed) and the code point.
std::size_t DecodeAt(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  std::size_t length = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80)
      return 0;
    // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are malformed too.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // The index is the sequence length, so C0 80, which decodes to 0 in two bytes, fails the 0x80
  // minimum.
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return length;
}

// Stepping one byte past a malformed sequence keeps the wrapping loop moving.
std::size_t LengthAt(std::string_view s, std::size_t i, char32_t& cp) {
  const std::size_t n = DecodeAt(s, i, cp);
  if (n == 0) {
    cp = U'?';
    return 1;
  }
  return n;
}

bool IsCjkPunctuation(char32_t cp) {
  return (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF0F) ||
         (cp >= 0xFF1A && cp <= 0xFF20) || (cp >= 0xFF3B && cp <= 0xFF40) ||
         (cp >= 0xFF5B && cp <= 0xFF65) || cp == 0x2026;
}

// Covers everything IsCjkPunctuation accepts as well, so a line may still break after such a mark.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x2FFFF) || cp == 0x2026;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  return s;
}

// A wrapped paragraph whose last line is one word (a lone "ad.") takes the last word of the line
// above down with it, when the two fit and the line above keeps two words or more (else the lone
// word would only move up a line). Words end at spaces, so Chinese, which wraps between
// characters, is left as it is.
void KeepLastWordCompany(std::vector<std::string>& out, std::size_t first, float maxWidth,
                         const MeasureText& measure) {
  if (out.size() < first + 2)
    return;
  std::string& last = out.back();
  std::string& above = out[out.size() - 2];
  if (last.empty() || last.find(' ') != std::string::npos)
    return;
  const std::size_t space = above.rfind(' ');
  if (space == std::string::npos || space == 0)
    return;
  const std::string_view kept = TrimRight(std::string_view(above).substr(0, space));
  const std::string joined = above.substr(space + 1) + ' ' + last;
  if (kept.find(' ') == std::string_view::npos || measure(joined) > maxWidth)
    return;
  last = joined;
  above = std::string(kept);
}

void WrapParagraph(std::string_view paragraph, float maxWidth, const MeasureText& measure,
                   std::vector<std::string>& out) {
  const std::size_t linesBefore = out.size();
  std::size_t lineStart = 0;
  // Where the current line may end, in order; the last one is the latest.
  std::vector<std::size_t> breaks;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    char32_t cp = 0;
    const std::size_t n = LengthAt(paragraph, i, cp);
    const bool cjk = IsCjk(cp);
    if (IsCjkPunctuation(cp)) {
      // CJK punctuation never starts a line: it stays with the character before it.
      if (!breaks.empty() && breaks.back() == i)
        breaks.pop_back();
    } else if (cjk && i > lineStart && (breaks.empty() || breaks.back() != i)) {
      breaks.push_back(i);
    }
    const std::size_t end = i + n;
    const bool first = i == lineStart;
    if (!first && cp != U' ' && measure(paragraph.substr(lineStart, end - lineStart)) > maxWidth) {
      const std::size_t cut = !breaks.empty() && breaks.back() > lineStart ? breaks.back() : i;
      out.emplace_back(TrimRight(paragraph.substr(lineStart, cut - lineStart)));
      lineStart = cut;
      while (lineStart < paragraph.size() && paragraph[lineStart] == ' ')
        ++lineStart;
      breaks.clear();
      i = lineStart;
      continue;
    }
    if (cp == U' ' || cjk)
      breaks.push_back(end);
    i = end;
  }
  if (lineStart < paragraph.size() || out.size() == linesBefore) {
    out.emplace_back(TrimRight(paragraph.substr(std::min(lineStart, paragraph.size()))));
  }
  KeepLastWordCompany(out, linesBefore, maxWidth, measure);
}

}  // namespace

std::vector<std::string> LayoutLines(std::string_view text, float maxWidth, TextWrapping wrapping,
                                     const MeasureText& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= gives empty text one empty line, and text ending in a newline a last empty one.
  while (start <= text.size()) {
    std::size_t newline = text.find('\n', start);
    if (newline == std::string_view::npos)
      newline = text.size();
    std::string_view paragraph = text.substr(start, newline - start);
    if (!paragraph.empty() && paragraph.back() == '\r')
      paragraph.remove_suffix(1);
    if (wrapping == TextWrapping::NoWrap || maxWidth <= 0.0f || !measure || paragraph.empty()) {
      lines.emplace_back(paragraph);
    } else {
      WrapParagraph(paragraph, maxWidth, measure, lines);
    }
    start = newline + 1;
  }
  return lines;
}

std::string SanitizeUtf8(std::string_view text, bool& changed) {
  changed = false;
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t n = DecodeAt(text, i, cp);
    if (n == 0) {
      out.push_back('?');
      changed = true;
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace engine

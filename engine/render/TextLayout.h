#pragma once
// TextLayout: splits UTF-8 text into the lines a text rectangle shows. Lines break at '\n'; when
// wrapping, also where a line would grow wider than the rectangle: after spaces, and before or
// after CJK characters (which have no spaces between words). Widths come from the caller's
// measure, in pixels, so any font can use it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextWrapping { Wrap, NoWrap };

// The width in pixels of a run of text.
using MeasureText = std::function<float(std::string_view)>;

// Lines of `text` as drawn in `maxWidth` pixels. A single character wider than the rectangle gets
// a line of its own. Trailing spaces at a wrap are dropped. A paragraph does not end on a line of
// one word when the word before it can join it there and leave two on the line above.
std::vector<std::string> LayoutLines(std::string_view text, float maxWidth, TextWrapping wrapping,
                                     const MeasureText& measure);

// The text with every malformed UTF-8 sequence replaced by '?'; `changed` tells whether any was.
std::string SanitizeUtf8(std::string_view text, bool& changed);

}  // namespace engine

/*
 * Turns a DrawText into textured quads on the renderer's target. Draw rounds the font size to
 * whole pixels, gets an open font for it, has the text broken into lines, then gets a texture for
 * each non-empty line and copies it into place. Fonts, layouts and line textures sit in three
 * separate caches, all keyed by pixel size, so text repeated from frame to frame costs lookups and
 * copies. When no font can be opened, nothing is drawn.
 */
#include "engine/render/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/render/sdl/FontLocator.h"

namespace engine {
namespace {

constexpr int MIN_PIXEL_SIZE = 1;
constexpr int MAX_PIXEL_SIZE = 512;
// Reaching this bound closes every open font, not just one: asking for a 25th size drops the 24
// before it.
constexpr std::size_t MAX_OPEN_FONTS = 24;
constexpr std::size_t LAYOUT_CACHE_SIZE = 256;

// Clamping comes before scaling, so an out-of-range colour saturates instead of wrapping in 8
// bits: 0.5 gives 128 and 1.7 gives 255.
Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

enum class Column { Left, Centre, Right };
enum class Row { Top, Middle, Bottom };

Column ColumnOf(TextAlign align) {
  switch (align) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
      return Column::Left;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
      return Column::Right;
    default:
      return Column::Centre;
  }
}

Row RowOf(TextAlign align) {
  switch (align) {
    case TextAlign::UpperLeft:
    case TextAlign::UpperCenter:
    case TextAlign::UpperRight:
      return Row::Top;
    case TextAlign::LowerLeft:
    case TextAlign::LowerCenter:
    case TextAlign::LowerRight:
      return Row::Bottom;
    default:
      return Row::Middle;
  }
}

}  // namespace

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer, std::size_t lineCacheSize)
    : renderer_(renderer), layouts_(LAYOUT_CACHE_SIZE), lines_(lineCacheSize) {
  // After a failure ttfReady_ stays false, FontFor returns null and Draw does nothing. Only a
  // successful start is paired with TTF_Quit in the destructor.
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
  } else {
    ttfReady_ = true;
  }
}

SdlTextRenderer::~SdlTextRenderer() {
  // Members are destroyed after this body runs, so the fonts are cleared by hand here: they have
  // to be closed while SDL_ttf is still running.
  lines_.Clear();
  fonts_.clear();
  if (ttfReady_)
    TTF_Quit();
}

// The pointer is borrowed from fonts_ and lasts only until a later call clears the map. Draw asks
// once per item and is done with it before the next.
TTF_Font* SdlTextRenderer::FontFor(int pixelSize) {
  if (!ttfReady_)
    return nullptr;
  if (auto it = fonts_.find(pixelSize); it != fonts_.end())
    return it->second.get();
  const std::optional<FontFace> face = FontLocator::CjkFace();
  if (!face)
    return nullptr;
  // Cached line textures do not need their font, so dropping every font is safe.
  if (fonts_.size() >= MAX_OPEN_FONTS)
    fonts_.clear();
  // SDL_ttf sizes are points at 72 dots an inch: one point is one pixel, the em height.
  TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), pixelSize, face->index);
  if (!font) {
    fontMissingLog_.Error("Text: cannot open font " + face->file + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_[pixelSize].reset(font);
  return font;
}

// The returned reference points into layouts_, so use it before another layout is looked up. Draw
// changes only lines_ while walking it.
const std::vector<std::string>& SdlTextRenderer::LinesOf(const DrawText& text, TTF_Font* font,
                                                         int pixelSize) {
  // Unwrapped text gets the width -1 in its key, so it shares one layout whatever its rectangle.
  // Wrapped widths are floored, so 200.2 and 200.7 share the layout for 200.
  const bool wrap = text.wrap && text.rect.width > 0.0f;
  const int width = wrap ? static_cast<int>(std::floor(text.rect.width)) : -1;
  // The numbers come first and hold no '|', so a '|' inside the text cannot make two keys alike.
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(width) + '|' + text.text;
  if (const auto* lines = layouts_.Find(key))
    return *lines;

  bool malformed = false;
  // The key above holds the raw text, so a cached layout skips both this cleaning and its warning.
  const std::string clean = SanitizeUtf8(text.text, malformed);
  if (malformed)
    Log::Warning("Text: malformed UTF-8 in \"" + clean + "\"; shown with '?'.");
  // SDL_ttf wants a terminated string, hence the copy of each run. A run that cannot be measured
  // counts as zero wide.
  const MeasureText measure = [font](std::string_view run) {
    const std::string s(run);
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
  };
  return layouts_.Put(key, LayoutLines(clean, static_cast<float>(width),
                                       wrap ? TextWrapping::Wrap : TextWrapping::NoWrap, measure));
}

// The pointer is borrowed from lines_ and is meant for use before the next call. A failure returns
// null and is not cached, so the next draw tries again.
SdlTextRenderer::LineTexture* SdlTextRenderer::LineFor(const std::string& line, TTF_Font* font,
                                                       int pixelSize, SDL_Color color) {
  // Alpha is left out of the key: text fading from 255 to 0 keeps using one texture.
  std::string key = std::to_string(pixelSize) + '|' + std::to_string(color.r) + ',' +
                    std::to_string(color.g) + ',' + std::to_string(color.b) + '|' + line;
  if (LineTexture* found = lines_.Find(key))
    return found;

  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), color);
  if (!surface) {
    Log::Warning(std::string("Text: cannot render \"") + line + "\": " + TTF_GetError());
    return nullptr;
  }
  LineTexture entry;
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  if (!entry.texture) {
    Log::Warning(std::string("Text: cannot upload a text line: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  return &lines_.Put(key, std::move(entry));
}

void SdlTextRenderer::Draw(const DrawText& text, int targetHeight) {
  if (text.text.empty() || text.color.a <= 0.0f)
    return;
  // Written as a negation so that a NaN size is turned away too.
  if (!(text.fontSize > 0.0f)) {
    Log::Warning("Text: font size " + std::to_string(text.fontSize) + " is not positive; \"" +
                 text.text + "\" not drawn.");
    return;
  }
  // A size of 0.3 rounds to 0 and is raised to 1; 900 is lowered to 512.
  const int pixelSize =
      std::clamp(static_cast<int>(std::lround(text.fontSize)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
  TTF_Font* font = FontFor(pixelSize);
  if (!font)
    return;

  const std::vector<std::string>& lines = LinesOf(text, font, pixelSize);
  const int lineSkip = TTF_FontLineSkip(font);
  const int fontHeight = TTF_FontHeight(font);
  const int count = static_cast<int>(lines.size());
  // The last line counts with its full height, not the skip: three lines with a skip of 30 and a
  // height of 28 make 2 * 30 + 28 = 88.
  const float blockHeight = static_cast<float>((count - 1) * lineSkip + fontHeight);

  // The rectangle in the target's top-down pixels.
  const float rectTop = static_cast<float>(targetHeight) - (text.rect.y + text.rect.height);
  // DrawText rectangles have y up from the bottom: with a target 720 high, y 100 and height 50
  // give a top of 570.
  float top = rectTop;
  switch (RowOf(text.align)) {
    case Row::Top:
      break;
    case Row::Middle:
      top = rectTop + (text.rect.height - blockHeight) * 0.5f;
      break;
    case Row::Bottom:
      top = rectTop + text.rect.height - blockHeight;
      break;
  }

  const SDL_Color color{Channel(text.color.r), Channel(text.color.g), Channel(text.color.b), 255};
  const Uint8 alpha = Channel(text.color.a);
  const Column column = ColumnOf(text.align);
  // The top is rounded once and whole skips are added to it, so the spacing between lines stays
  // even.
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    // An empty line has no texture but keeps its row, since the offset comes from i.
    if (line.empty())
      continue;
    LineTexture* texture = LineFor(line, font, pixelSize, color);
    if (!texture)
      continue;
    float left = text.rect.x;
    if (column == Column::Centre)
      left += (text.rect.width - static_cast<float>(texture->width)) * 0.5f;
    if (column == Column::Right)
      left += text.rect.width - static_cast<float>(texture->width);
    // Whole pixels keep the glyphs crisp.
    const SDL_Rect dst{static_cast<int>(std::lround(left)),
                       static_cast<int>(std::lround(top)) + i * lineSkip, texture->width,
                       texture->height};
    // Items that differ only in alpha share a texture, so the value is set again before each copy.
    SDL_SetTextureAlphaMod(texture->texture.get(), alpha);
    SDL_RenderCopy(renderer_, texture->texture.get(), nullptr, &dst);
  }
}

}  // namespace engine

#include "engine/render/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Threading.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/ShownFrame.h"
#include "engine/render/sdl/FontLocator.h"
#include "engine/render/sdl/ScaledCopies.h"
#include "engine/render/sdl/SdlContext.h"
#include "engine/render/sdl/SdlTextRenderer.h"

namespace engine {
namespace {

// Dead textures' uploads are looked for this often, in frames (about two seconds at 60).
constexpr std::uint64_t SWEEP_INTERVAL = 120;
// Pixels turned over per band of an upload (256 KB), so the buffer for it stays small.
constexpr std::size_t UPLOAD_BAND_PIXELS = 64 * 1024;
// Pixels a small picture's scaled copies may take whatever its own size (256 x 256, 256 KB).
constexpr std::size_t MIN_SCALED_COPY_PIXELS = 256 * 256;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The block of the upload a quad draws, in SDL's rows (top first); none when it is empty.
std::optional<SDL_Rect> SourceBlock(const DrawQuad& quad, int width, int height) {
  // The source rectangle counts rows from the bottom; SDL's from the top. An empty source means
  // the whole texture.
  if (quad.source.width <= 0.0f || quad.source.height <= 0.0f)
    return SDL_Rect{0, 0, width, height};
  const int x0 = std::clamp(static_cast<int>(std::lround(quad.source.x)), 0, width);
  const int x1 =
      std::clamp(static_cast<int>(std::lround(quad.source.x + quad.source.width)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::lround(quad.source.y)), 0, height);
  const int y1 =
      std::clamp(static_cast<int>(std::lround(quad.source.y + quad.source.height)), 0, height);
  if (x1 <= x0 || y1 <= y0)
    return std::nullopt;
  return SDL_Rect{x0, height - y1, x1 - x0, y1 - y0};
}

struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

struct Upload {
  std::weak_ptr<Texture> owner;
  // Null when the texture's pixels could not be had for this version.
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture;
  std::uint64_t version = 0;
  int width = 0;
  int height = 0;
  // The modulation last set on the SDL texture, so unchanged colours cost no call.
  SDL_Color mod{255, 255, 255, 255};
  // Every pixel of this version is opaque: drawn whole and unmodulated in alpha it replaces what
  // is under it, so it is copied without blending (the same pixels, and the software renderer
  // copies rows instead of blending every pixel).
  bool opaque = false;
  Uint32 format = SDL_PIXELFORMAT_RGBA32;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  // Blocks of this version scaled once to the sizes drawn (software renderer only).
  ScaledCopies scaled;
};

}  // namespace

struct SdlRenderBackend::State {
  std::shared_ptr<SdlContext> context;
  SDL_Renderer* renderer = nullptr;
  std::unordered_map<const Texture*, Upload> uploads;
  // One band of an upload's rows.
  std::vector<Rgba> scratch;
  // The software renderer's window pixels, in which opaque pictures are held so that copying one
  // unscaled is a copy of rows, not a conversion of every pixel; unknown: every picture is RGBA.
  Uint32 windowFormat = SDL_PIXELFORMAT_UNKNOWN;
  std::unique_ptr<SdlTextRenderer> text;
  std::uint64_t uploadCount = 0;
  std::uint64_t frames = 0;
  // The frame whose uploads last looked for dead textures' uploads first (none yet: all ones).
  std::uint64_t sweptFrame = ~std::uint64_t{0};
  // Whether uploads made ahead since the last Submit have looked for them.
  bool sweptAhead = false;
  int targetHeight = 0;
  int targetWidth = 0;
  // The picture area in the drawable, while a list is drawn.
  SDL_Rect viewport{};
  LogOnce uploadFailureLog;
  // The clip in effect while a list is drawn.
  bool clipping = false;
  SDL_Rect clip{};
  // The font's lookup, under way on a thread of its own from the backend's making.
  std::future<void> fontLookup;
  // The last colour BlendedOverClear worked out, for the colours and window format it was for.
  struct Blended {
    SDL_Color clear{};
    SDL_Color fill{};
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Color result{};
  };
  std::optional<Blended> lastBlended;
  // What the window shows, and whether the last Submit changed it.
  ShownFrame shown;
  bool presented = true;

  Upload* UploadFor(const std::shared_ptr<Texture>& texture);
  // Frees the uploads of Textures that no longer exist.
  void ReleaseDead();
  void Render(const DrawList& list);
  void SetClip(const std::optional<Rect>& rect);
  // Whether `item` replaces every pixel of the picture area (see Render).
  bool Covers(const DrawItem& item);
  // The quad of `item` when it is drawn over every pixel of the picture area, straight and uncut
  // (whatever its colour or picture); null otherwise.
  const DrawQuad* SpansPicture(const DrawItem& item) const;
  // What a fill of `fill` blended over the opaque `clear` leaves, as SDL's software renderer
  // blends it into the window's pixels; none when that cannot be worked out here.
  std::optional<SDL_Color> BlendedOverClear(SDL_Color clear, SDL_Color fill);
  // `clipped`: the item has a clip rectangle of its own.
  void DrawQuadItem(const DrawQuad& quad, bool clipped);
  // Shows what Render drew: of a software window only `changed` (see ShownFrame::ChangedArea),
  // when known; otherwise all of it.
  void Present(const std::optional<Rect>& changed);
  // Fills `rect` (null: the whole viewport) with the draw colour.
  void FillRect(const SDL_FRect* rect, bool opaque);
};

Upload* SdlRenderBackend::State::UploadFor(const std::shared_ptr<Texture>& texture) {
  const Texture* key = texture.get();
  if (texture->IsDestroyed() || texture->Width() <= 0 || texture->Height() <= 0) {
    uploads.erase(key);
    return nullptr;
  }
  auto it = uploads.find(key);
  // An expired owner means a new Texture now lives at a freed one's address.
  if (it != uploads.end() && it->second.owner.expired()) {
    uploads.erase(it);
    it = uploads.end();
  }
  if (it != uploads.end() && it->second.version == texture->Version())
    return it->second.texture ? &it->second : nullptr;
  // New pictures mostly come with a new scene: the uploads of the pictures that went with the
  // scene before go first, so the two sets are never held at once.
  if (sweptFrame != frames) {
    sweptFrame = frames;
    ReleaseDead();
    it = uploads.find(key);
  }

  // Pixels let go after an earlier upload come back from the picture's file; when they cannot,
  // the texture draws nothing until it changes or the uploads are lost again (one line said why).
  if (texture->IsReleased() && !texture->RestorePixels()) {
    Upload failed;
    failed.owner = texture;
    failed.version = texture->Version();
    uploads.insert_or_assign(key, std::move(failed));
    return nullptr;
  }

  const int w = texture->Width();
  const int h = texture->Height();
  const auto pixels = texture->Pixels();
  const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](Rgba p) { return p.a == 255; });
  const Uint32 format = opaque && windowFormat != SDL_PIXELFORMAT_UNKNOWN
                            ? windowFormat
                            : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
  if (it == uploads.end() || !it->second.texture || it->second.width != w ||
      it->second.height != h || it->second.format != format) {
    SDL_Texture* created = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!created) {
      uploadFailureLog.Error("Drawing: cannot upload texture '" + texture->name + "' (" +
                             std::to_string(w) + "x" + std::to_string(h) + "): " + SDL_GetError());
      if (it != uploads.end())
        uploads.erase(it);
      return nullptr;
    }
    SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
    Upload fresh;
    fresh.owner = texture;
    fresh.texture.reset(created);
    fresh.width = w;
    fresh.height = h;
    fresh.format = format;
    it = uploads.insert_or_assign(key, std::move(fresh)).first;
  }

  // SDL textures run top row first, ours bottom row first: the rows are turned over a band at a
  // time through a buffer of bounded size, whatever the picture's.
  const std::size_t rowPixels = static_cast<std::size_t>(w);
  const int bandRows = static_cast<int>(
      std::max<std::size_t>(1, UPLOAD_BAND_PIXELS / std::max<std::size_t>(rowPixels, 1)));
  scratch.resize(
      std::min<std::size_t>(static_cast<std::size_t>(bandRows), static_cast<std::size_t>(h)) *
      rowPixels);
  bool uploaded = true;
  for (int top = 0; top < h && uploaded; top += bandRows) {
    const int rows = std::min(bandRows, h - top);
    for (int row = 0; row < rows; ++row) {
      const Rgba* from = &pixels[static_cast<std::size_t>(h - 1 - (top + row)) * rowPixels];
      Rgba* to = &scratch[static_cast<std::size_t>(row) * rowPixels];
      if (format == SDL_PIXELFORMAT_RGBA32) {
        std::copy_n(from, rowPixels, to);
      } else {
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGBA32, from, w * static_cast<int>(sizeof(Rgba)),
                          format, to, w * static_cast<int>(sizeof(Rgba)));
      }
    }
    const SDL_Rect band{0, top, w, rows};
    uploaded = SDL_UpdateTexture(it->second.texture.get(), &band, scratch.data(),
                                 w * static_cast<int>(sizeof(Rgba))) == 0;
  }
  if (!uploaded) {
    uploadFailureLog.Error("Drawing: cannot upload the pixels of texture '" + texture->name +
                           "': " + SDL_GetError());
    uploads.erase(it);
    return nullptr;
  }
  it->second.version = texture->Version();
  it->second.scaled.Clear();
  it->second.opaque = opaque;
  ++uploadCount;
  // The renderer holds the picture now; a picture that can be had again from its file is not
  // kept twice.
  texture->ReleasePixels();
  return &it->second;
}

void SdlRenderBackend::State::SetClip(const std::optional<Rect>& rect) {
  if (!rect) {
    if (clipping)
      SDL_RenderSetClipRect(renderer, nullptr);
    clipping = false;
    return;
  }
  const int left = static_cast<int>(std::lround(rect->x));
  const int right = static_cast<int>(std::lround(rect->x + rect->width));
  const int top = targetHeight - static_cast<int>(std::lround(rect->y + rect->height));
  const int bottom = targetHeight - static_cast<int>(std::lround(rect->y));
  const SDL_Rect wanted{left, top, right - left, bottom - top};
  if (clipping && wanted.x == clip.x && wanted.y == clip.y && wanted.w == clip.w &&
      wanted.h == clip.h) {
    return;
  }
  clip = wanted;
  clipping = true;
  SDL_RenderSetClipRect(renderer, &clip);
}

void SdlRenderBackend::State::FillRect(const SDL_FRect* rect, bool opaque) {
  // An opaque fill replaces what is under it, so it needs no blending; without it the software
  // renderer writes the colour in one pass instead of blending every pixel (over a millisecond
  // for the whole screen at 1280x720, and a frame has several: the clear, backdrops, fades).
  if (opaque)
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  if (rect)
    SDL_RenderFillRectF(renderer, rect);
  else
    SDL_RenderFillRect(renderer, nullptr);
  if (opaque)
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::State::DrawQuadItem(const DrawQuad& quad, bool clipped) {
  QuadShape shape = ShapeOf(quad);
  // A negative size is read as a mirror, the way a negative scale is.
  if (shape.size.x < 0.0f) {
    shape.size.x = -shape.size.x;
    shape.flipX = !shape.flipX;
  }
  if (shape.size.y < 0.0f) {
    shape.size.y = -shape.size.y;
    shape.flipY = !shape.flipY;
  }
  if (shape.size.x == 0.0f || shape.size.y == 0.0f || quad.color.a <= 0.0f)
    return;

  const QuadFrame frame = FrameOf(shape);
  const float screenH = static_cast<float>(targetHeight);
  const SDL_FRect dst{frame.rect.x, screenH - (frame.rect.y + frame.rect.height), frame.rect.width,
                      frame.rect.height};
  const SDL_Color color{Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b),
                        Channel(quad.color.a)};

  if (!quad.texture) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    if (shape.rotationDegrees == 0.0f) {
      FillRect(&dst, color.a == 255);
      return;
    }
    const auto corners = CornersOf(shape);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i].position = {corners[static_cast<std::size_t>(i)].x,
                              screenH - corners[static_cast<std::size_t>(i)].y};
      vertices[i].color = color;
      vertices[i].tex_coord = {0.0f, 0.0f};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, vertices, 4, kIndices, 6);
    return;
  }

  Upload* upload = UploadFor(quad.texture);
  if (!upload)
    return;
  const std::optional<SDL_Rect> block = SourceBlock(quad, upload->width, upload->height);
  if (!block)
    return;
  const SDL_Rect src = *block;
  SDL_Texture* texture = upload->texture.get();
  if (color.r != upload->mod.r || color.g != upload->mod.g || color.b != upload->mod.b) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  }
  if (color.a != upload->mod.a)
    SDL_SetTextureAlphaMod(texture, color.a);
  upload->mod = color;

  // Turned and mirrored copies (few, and made through a turned picture of SDL's own) stay blended.
  const bool straight = shape.rotationDegrees == 0.0f && !shape.flipX && !shape.flipY;
  const SDL_BlendMode blend =
      straight && upload->opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (blend != upload->blend) {
    SDL_SetTextureBlendMode(texture, blend);
    upload->blend = blend;
  }
  if (straight) {
    // The software renderer sizes a copy in whole pixels, cut toward zero, as here. A copy cut by
    // a clip rectangle is scaled from a shifted block of the source, so those stay as they were.
    const int w = static_cast<int>(dst.w);
    const int h = static_cast<int>(dst.h);
    if (context && context->software && !clipped && w > 0 && h > 0 && (w != src.w || h != src.h)) {
      // The copies of a picture stay within twice its own pixels (a small one may grow more).
      const std::size_t maxPixels = std::max<std::size_t>(
          2 * static_cast<std::size_t>(upload->width) * static_cast<std::size_t>(upload->height),
          MIN_SCALED_COPY_PIXELS);
      if (SDL_Texture* copy = upload->scaled.For(renderer, texture, src, w, h, frames, maxPixels)) {
        SDL_SetTextureBlendMode(copy, blend);
        SDL_SetTextureColorMod(copy, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(copy, color.a);
        const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(renderer, copy, nullptr, &at);
        return;
      }
    }
    SDL_RenderCopyF(renderer, texture, &src, &dst);
    return;
  }
  const SDL_FPoint centre{frame.pivotPoint.x - frame.rect.x,
                          frame.rect.y + frame.rect.height - frame.pivotPoint.y};
  const int flip = (shape.flipX ? SDL_FLIP_HORIZONTAL : 0) | (shape.flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on a y-down screen, which is our counter-clockwise negated.
  SDL_RenderCopyExF(renderer, texture, &src, &dst, -static_cast<double>(shape.rotationDegrees),
                    &centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderBackend::State::Render(const DrawList& list) {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  SDL_RenderSetClipRect(renderer, nullptr);
  clipping = false;
  // The bars around a boxed picture are black; the picture itself is drawn inside the viewport,
  // whose coordinates (and clip rectangles) start at its own corner.
  SDL_Rect content{0, 0, outputWidth, outputHeight};
  if (context && context->content.w > 0 && context->content.h > 0)
    content = context->content;
  viewport = content;
  targetWidth = content.w;
  targetHeight = content.h;
  // Frames of one sheet that come back in this frame (a backend new to them) share its decoding.
  const Texture::ReloadBatch batch;
  // What lies under the last item that replaces the whole picture (a background) cannot show:
  // neither it nor the fills under it are drawn, a full screen of pixels written for nothing each.
  std::size_t first = list.items.size();
  while (first > 0 && !Covers(list.items[first - 1]))
    --first;
  const bool covered = first > 0;
  if (covered)
    --first;
  const Color& c = list.clearColor;
  const bool opaqueClear = Channel(c.a) == 255;
  SDL_Color clear{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  // A translucent fill over the whole picture straight on the clear colour (the loading overlay's
  // dim once the scene under it has gone) leaves one colour everywhere: the clear is filled with
  // that colour instead, the very pixels, without blending a screenful of them.
  if (!covered && opaqueClear && first < list.items.size()) {
    if (const DrawQuad* quad = SpansPicture(list.items[first]); quad && !quad->texture) {
      const SDL_Color fill{Channel(quad->color.r), Channel(quad->color.g), Channel(quad->color.b),
                           Channel(quad->color.a)};
      if (const std::optional<SDL_Color> blended = BlendedOverClear(clear, fill)) {
        clear = *blended;
        ++first;
      }
    }
  }
  const bool bars =
      content.x != 0 || content.y != 0 || content.w != outputWidth || content.h != outputHeight;
  SDL_RenderSetViewport(renderer, nullptr);
  if (bars || !(covered || opaqueClear)) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderSetViewport(renderer, &content);
  if (!covered) {
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    FillRect(nullptr, opaqueClear);
  }
  for (std::size_t i = first; i < list.items.size(); ++i) {
    const DrawItem& item = list.items[i];
    if (item.clip && (item.clip->width <= 0.0f || item.clip->height <= 0.0f))
      continue;
    SetClip(item.clip);
    if (const auto* quad = std::get_if<DrawQuad>(&item.shape)) {
      DrawQuadItem(*quad, item.clip.has_value());
    } else if (const auto* text = std::get_if<DrawText>(&item.shape)) {
      if (!this->text)
        this->text = std::make_unique<SdlTextRenderer>(renderer, TEXT_LINE_CACHE_SIZE);
      this->text->Draw(*text, targetHeight);
    }
  }
  SetClip(std::nullopt);
}

const DrawQuad* SdlRenderBackend::State::SpansPicture(const DrawItem& item) const {
  const auto* quad = std::get_if<DrawQuad>(&item.shape);
  // Only what DrawQuadItem draws unturned and unmirrored, uncut.
  if (!quad || item.clip || quad->rotationDegrees != 0.0f || quad->flipX || quad->flipY ||
      !(quad->size.x > 0.0f) || !(quad->size.y > 0.0f) || !(quad->color.a > 0.0f)) {
    return nullptr;
  }
  // The software renderer places a rectangle in whole pixels, each side cut toward zero.
  const QuadFrame frame = FrameOf(ShapeOf(*quad));
  const float top = static_cast<float>(targetHeight) - (frame.rect.y + frame.rect.height);
  const int left = static_cast<int>(static_cast<float>(viewport.x) + frame.rect.x);
  const int upper = static_cast<int>(static_cast<float>(viewport.y) + top);
  const int right = left + static_cast<int>(frame.rect.width);
  const int lower = upper + static_cast<int>(frame.rect.height);
  if (left > viewport.x || upper > viewport.y || right < viewport.x + viewport.w ||
      lower < viewport.y + viewport.h) {
    return nullptr;
  }
  return quad;
}

std::optional<SDL_Color> SdlRenderBackend::State::BlendedOverClear(SDL_Color clear,
                                                                   SDL_Color fill) {
  // Other renderers blend in their own arithmetic, which is not to be guessed at here.
  if (!context || !context->software || !context->window)
    return std::nullopt;
  SDL_Surface* target = SDL_GetWindowSurface(context->window);
  if (!target || !target->format)
    return std::nullopt;
  const Uint32 format = target->format->format;
  if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format))
    return std::nullopt;
  const auto same = [](SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  };
  if (lastBlended && lastBlended->format == format && same(lastBlended->clear, clear) &&
      same(lastBlended->fill, fill)) {
    return lastBlended->result;
  }
  // One pixel of the window's format, cleared and blended by a software renderer of its own: the
  // same arithmetic as the window's, so the colour is the one the fill would have left.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixel(
      SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format), SDL_FreeSurface);
  if (!pixel)
    return std::nullopt;
  SDL_Renderer* blender = SDL_CreateSoftwareRenderer(pixel.get());
  if (!blender)
    return std::nullopt;
  SDL_SetRenderDrawBlendMode(blender, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(blender, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(blender, nullptr);
  SDL_SetRenderDrawBlendMode(blender, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(blender, fill.r, fill.g, fill.b, fill.a);
  SDL_RenderFillRect(blender, nullptr);
  SDL_RenderFlush(blender);
  SDL_Color result{};
  const Uint32 value = *static_cast<const Uint32*>(pixel->pixels);
  SDL_GetRGBA(value, pixel->format, &result.r, &result.g, &result.b, &result.a);
  SDL_DestroyRenderer(blender);
  // A format that keeps no alpha reads back opaque; one that keeps it must have stayed opaque for
  // an opaque clear to stand for the two.
  if (result.a != 255)
    return std::nullopt;
  lastBlended = Blended{clear, fill, format, result};
  return result;
}

bool SdlRenderBackend::State::Covers(const DrawItem& item) {
  const DrawQuad* quad = SpansPicture(item);
  // Only what DrawQuadItem copies or fills unblended.
  if (!quad || Channel(quad->color.a) != 255)
    return false;
  if (!quad->texture)
    return true;
  const Upload* upload = UploadFor(quad->texture);
  return upload && upload->opaque && SourceBlock(*quad, upload->width, upload->height);
}

SdlRenderBackend::SdlRenderBackend(std::shared_ptr<SdlContext> context)
    : state_(std::make_unique<State>()) {
  state_->context = std::move(context);
  state_->renderer = state_->context ? state_->context->renderer : nullptr;
  if (state_->renderer && state_->context->software && state_->context->window) {
    const Uint32 format = SDL_GetWindowPixelFormat(state_->context->window);
    // Only a plain four-byte format holds an RGBA picture's colours as they are.
    if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format) &&
        SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888)
      state_->windowFormat = format;
  }
  // The first frame's text needs the font fontconfig finds, which takes it a few milliseconds to
  // look up: looked up beside the start-up's other work, it is there when the title first draws.
  // A build without threads (the page, whose font is a path it carries) finds it when first drawn.
  if (state_->renderer && THREADS_AVAILABLE)
    state_->fontLookup = std::async(std::launch::async, [] { FontLocator::CjkFace(); });
}

SdlRenderBackend::~SdlRenderBackend() {
  // SDL textures go before the renderer that made them; the context (and renderer) goes last.
  state_->text.reset();
  state_->uploads.clear();
}

void SdlRenderBackend::BeginFrame() {
  if (++state_->frames % SWEEP_INTERVAL == 0)
    ReleaseDeadTextures();
}

void SdlRenderBackend::Submit(const DrawList& list) {
  if (!state_->renderer)
    return;
  const Vec2 size = Size();
  state_->sweptAhead = false;
  state_->presented = !state_->shown.Matches(list, size);
  if (!state_->presented)
    return;
  const std::optional<Rect> changed = state_->shown.ChangedArea(list, size);
  // The pictures of the last frame may have gone with it: held here while this one uploads, they
  // would keep their uploads alive beside the new ones.
  state_->shown.Forget();
  state_->Render(list);
  state_->Present(changed);
  state_->shown.Remember(list, size);
}

void SdlRenderBackend::State::Present(const std::optional<Rect>& changed) {
  // A software window hands the whole window to the display on every present (the X server
  // copies 1280 x 720 pixels and the frame waits for it); a frame that moved a few items needs
  // only their part sent. The picture is still drawn whole, so what is sent is the frame's own.
  if (changed && context && context->software && !context->dummyDriver && context->window) {
    SDL_RenderFlush(renderer);
    if (changed->width <= 0.0f || changed->height <= 0.0f)
      return;  // what changed lies off screen
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // Whole pixels around it, and a margin for the renderer's cutting of rectangles.
    constexpr int MARGIN = 2;
    const int left = std::max(0, viewport.x + static_cast<int>(std::floor(changed->x)) - MARGIN);
    const int right =
        std::min(outputWidth,
                 viewport.x + static_cast<int>(std::ceil(changed->x + changed->width)) + MARGIN);
    const int top =
        std::max(0, viewport.y + targetHeight -
                        static_cast<int>(std::ceil(changed->y + changed->height)) - MARGIN);
    const int bottom =
        std::min(outputHeight,
                 viewport.y + targetHeight - static_cast<int>(std::floor(changed->y)) + MARGIN);
    if (right <= left || bottom <= top)
      return;
    const SDL_Rect part{left, top, right - left, bottom - top};
    if (SDL_UpdateWindowSurfaceRects(context->window, &part, 1) == 0)
      return;
  }
  SDL_RenderPresent(renderer);
}

bool SdlRenderBackend::PresentedLastFrame() const {
  return state_->presented;
}

void SdlRenderBackend::ShownPictureLost() {
  state_->shown.Forget();
}

bool SdlRenderBackend::Capture(const DrawList& frame, Texture& out) {
  if (!state_->renderer) {
    Log::Error("Screenshot failed: the SDL backend has no renderer.");
    return false;
  }
  state_->Render(frame);
  // The picture is the whole window, bars included.
  SDL_RenderSetViewport(state_->renderer, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(state_->renderer, &w, &h);
  if (w <= 0 || h <= 0) {
    Log::Error("Screenshot failed: the window has no drawable area.");
    return false;
  }
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  // Read before any present: afterwards the back buffer's contents are undefined.
  if (SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) !=
      0) {
    Log::Error(std::string("Screenshot failed: cannot read the frame: ") + SDL_GetError());
    return false;
  }
  out.LoadTopDown(w, h, rows);
  out.Apply();
  return true;
}

Vec2 SdlRenderBackend::Size() const {
  int w = 0, h = 0;
  if (state_->renderer)
    SDL_GetRendererOutputSize(state_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::uint64_t SdlRenderBackend::UploadCount() const {
  return state_->uploadCount;
}

std::size_t SdlRenderBackend::CachedTextureCount() const {
  return state_->uploads.size();
}

std::size_t SdlRenderBackend::ScaledCopyCount() const {
  std::size_t count = 0;
  for (const auto& entry : state_->uploads)
    count += entry.second.scaled.Count();
  return count;
}

std::size_t SdlRenderBackend::CachedTextLineCount() const {
  return state_->text ? state_->text->CachedLineCount() : 0;
}

void SdlRenderBackend::UploadsLost() {
  std::vector<std::shared_ptr<Texture>> held;
  for (const auto& entry : state_->uploads) {
    if (std::shared_ptr<Texture> owner = entry.second.owner.lock())
      held.push_back(std::move(owner));
  }
  Log::Info("Drawing: the renderer lost its textures; uploading " + std::to_string(held.size()) +
            " again");
  // The SDL textures are gone or stale: what is left of them goes, and every one is made again
  // now, in one go, so the pictures whose pixels went come back from each file once (a sheet's
  // frames share one decoding of the sheet) instead of a frame at a time. Text lines are made
  // again as they are drawn.
  state_->uploads.clear();
  state_->text.reset();
  state_->shown.Forget();
  const Texture::ReloadBatch batch;
  for (const auto& texture : held)
    state_->UploadFor(texture);
}

bool SdlRenderBackend::UploadAhead(const std::shared_ptr<Texture>& texture) {
  if (!state_->renderer || !texture)
    return false;
  // Ahead of a new scene, the uploads of the scene that went go first, as before a frame's
  // first new upload: the two sets are never held at once.
  if (!state_->sweptAhead) {
    state_->sweptAhead = true;
    state_->ReleaseDead();
  }
  const std::uint64_t before = state_->uploadCount;
  state_->UploadFor(texture);
  return state_->uploadCount != before;
}

bool SdlRenderBackend::IsUploaded(const Texture& texture) const {
  if (!state_->renderer)
    return true;
  const auto it = state_->uploads.find(&texture);
  // An expired owner means a new Texture now lives at a freed one's address.
  return it != state_->uploads.end() && !it->second.owner.expired() &&
         it->second.version == texture.Version();
}

void SdlRenderBackend::State::ReleaseDead() {
  std::erase_if(uploads, [](const auto& entry) {
    const std::shared_ptr<Texture> owner = entry.second.owner.lock();
    return !owner || owner->IsDestroyed();
  });
  // Sizes not drawn for a while (a screen left, a picture that stopped growing) let their copies
  // go.
  if (frames >= SWEEP_INTERVAL) {
    for (auto& entry : uploads)
      entry.second.scaled.DropUnusedSince(frames - SWEEP_INTERVAL);
  }
}

void SdlRenderBackend::ReleaseDeadTextures() {
  state_->ReleaseDead();
}

}  // namespace engine

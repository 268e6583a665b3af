#include "engine/video/web/BrowserVideoStream.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// The page's table of open videos, Module.engineVideos.open[id]: the element, its Blob URL, what
// its events said (size, end, failure), whether it has shown a picture not yet copied and the
// copy under way. Every event only notes its news there; the frame loop reads it in Present, so
// nothing calls into the program from a browser callback.
//
// Reading a picture back from the browser's decoder into memory takes milliseconds (4 to 5 for
// 320 x 180 in a headless Chromium drawing on the CPU), too long for the frame loop 15 times a
// second: where the browser has VideoFrame, a worker of the page's own (the copier) takes each
// new picture and copies it to RGBA (VideoFrame.copyTo), and the frame loop only moves the
// finished rows into the texture. A browser without it, or whose copy fails once, draws the
// element onto a canvas on the frame loop instead.
// clang-format off
EM_JS(int, PageVideoOpen, (const char* path, int loop), {
  var videos = Module.engineVideos ||
      (Module.engineVideos = {next: 1, open: {}, copier: null, copierFailed: false});
  var id = videos.next++;
  var name = UTF8ToString(path);
  var state = {error: "", fresh: false, ended: false, width: 0, height: 0, url: "", video: null,
               canvas: null, context: null, shownTime: -1, held: false, frameCallbacks: false,
               copying: false, copied: null, spare: null, drawHere: false};
  videos.open[id] = state;
  var bytes;
  try {
    bytes = FS.readFile(name);
  } catch (e) {
    state.error = 'the file cannot be read (' + (e.errno !== undefined ? 'error ' + e.errno : e) + ')';
    return id;
  }
  // The type the file's ending names, so that a format this browser does not play is refused
  // now; an unknown ending is left for the browser to recognise.
  var types = {webm: 'video/webm', mkv: 'video/x-matroska', mp4: 'video/mp4', m4v: 'video/mp4',
               mov: 'video/quicktime', ogv: 'video/ogg', '3gp': 'video/3gpp'};
  var dot = name.lastIndexOf('.');
  var type = dot >= 0 ? types[name.slice(dot + 1).toLowerCase()] || "" : "";
  var video = document.createElement('video');
  if (type && !video.canPlayType(type)) {
    state.error = 'this browser does not play ' + type + ' video';
    return id;
  }
  state.url = URL.createObjectURL(type ? new Blob([bytes], {type: type}) : new Blob([bytes]));
  state.video = video;
  // Muted and inline: a browser lets such a video play without the player's tap, and a phone
  // does not take it to full screen.
  video.muted = true;
  video.defaultMuted = true;
  video.playsInline = true;
  video.setAttribute('playsinline', "");
  video.loop = loop !== 0;
  video.preload = 'auto';
  video.addEventListener('loadedmetadata', function() {
    state.width = video.videoWidth;
    state.height = video.videoHeight;
  });
  video.addEventListener('ended', function() { state.ended = true; });
  video.addEventListener('error', function() {
    var reasons = {1: 'its loading was stopped', 2: 'its loading failed',
                   3: 'the browser could not decode it', 4: 'the browser does not play its format'};
    var failure = video.error;
    if (!state.error)
      state.error = (failure && reasons[failure.code] || 'the browser could not play it') +
                    (failure && failure.message ? ' (' + failure.message + ')' : "");
  });
  if (typeof video.requestVideoFrameCallback === 'function') {
    state.frameCallbacks = true;
    var onFrame = function() {
      state.fresh = true;
      if (videos.open[id] === state)
        video.requestVideoFrameCallback(onFrame);
    };
    video.requestVideoFrameCallback(onFrame);
  }
  state.start = function() {
    var started = video.play();
    if (started && started.catch)
      started.catch(function(error) {
        // A pause or a close that comes first interrupts a start; that is no failure.
        if (error.name !== 'AbortError' && !state.error)
          state.error = 'the browser did not start it (' + error.name + ': ' + error.message + ')';
      });
  };
  video.src = state.url;
  state.start();
  return id;
});
// clang-format on

constexpr int NEW_PICTURE = 1;
constexpr int AT_END = 2;
constexpr int FAILED = 4;

// What the element has to tell this frame (the flags above); hands a new picture to the copier.
// `moving` 0 holds the element still, 1 lets it play (again).
// clang-format off
EM_JS(int, PageVideoPoll, (int id, int moving), {
  var videos = Module.engineVideos;
  var state = videos.open[id];
  if (state.error)
    return 4;
  var video = state.video;
  if (!moving && !state.held && !video.paused) {
    state.held = true;
    video.pause();
  } else if (moving && state.held) {
    state.held = false;
    state.start();
  }
  var useCopier = state.frameCallbacks && !state.drawHere && !videos.copierFailed &&
                  typeof VideoFrame === 'function' && typeof Worker === 'function';
  if (useCopier && !videos.copier) {
    // The copier's answers only note the finished picture (or its failure) for the frame loop.
    var source = 'onmessage = function(event) {' +
        '  var job = event.data, frame = job.frame, rect = frame.visibleRect;' +
        '  var bytes = rect.width * rect.height * 4;' +
        '  var rows = job.spare && job.spare.byteLength === bytes ? job.spare : new ArrayBuffer(bytes);' +
        '  frame.copyTo(rows, {format: "RGBA"}).then(function() {' +
        '    frame.close();' +
        '    postMessage({id: job.id, rows: rows, width: rect.width, height: rect.height}, [rows]);' +
        '  }, function(error) {' +
        '    frame.close();' +
        '    postMessage({id: job.id, error: String(error)});' +
        '  });' +
        '};';
    videos.copier = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
    // A copier that does not start leaves every copy to the canvas.
    videos.copier.onerror = function() {
      videos.copierFailed = true;
      Object.keys(videos.open).forEach(function(key) {
        var waiting = videos.open[key];
        if (waiting.copying) {
          waiting.copying = false;
          waiting.fresh = true;
        }
      });
    };
    videos.copier.onmessage = function(event) {
      var answer = event.data;
      var copied = videos.open[answer.id];
      if (!copied)
        return;
      copied.copying = false;
      if (answer.error) {
        // The canvas draws this picture and every later one.
        videos.copierFailed = true;
        copied.fresh = true;
        return;
      }
      copied.copied = answer;
    };
  }
  if (useCopier && state.fresh && !state.copying && !state.copied && state.width > 0 &&
      video.readyState >= 2) {
    try {
      var frame = new VideoFrame(video);
      var job = {id: id, frame: frame, spare: state.spare};
      var moved = state.spare ? [frame, state.spare] : [frame];
      state.spare = null;
      state.fresh = false;
      state.copying = true;
      videos.copier.postMessage(job, moved);
    } catch (e) {
      state.drawHere = true;
    }
  }
  var flags = 0;
  if (state.copied) {
    if (state.copied.width === state.width && state.copied.height === state.height) {
      flags |= 1;
    } else {
      // Pictures whose stored size is not the one shown (stretched pixels): the canvas scales
      // them to the shown size.
      state.copied = null;
      state.drawHere = true;
      state.fresh = true;
    }
  }
  if (!useCopier || state.drawHere) {
    var shown = state.frameCallbacks ? state.fresh : video.currentTime !== state.shownTime;
    if (shown && state.width > 0 && video.readyState >= 2)
      flags |= 1;
  }
  // A video played once ends after its last picture is in the texture.
  if (state.ended && !state.copying && !state.copied)
    flags |= 2;
  return flags;
});
// clang-format on

// clang-format off
EM_JS(int, PageVideoWidth, (int id), { return Module.engineVideos.open[id].width; });
EM_JS(int, PageVideoHeight, (int id), { return Module.engineVideos.open[id].height; });
EM_JS(double, PageVideoDuration, (int id), {
  var video = Module.engineVideos.open[id].video;
  return video && isFinite(video.duration) ? video.duration : 0;
});
// clang-format on

// The newest picture, width x height, into the program's memory at `into` with its bottom row
// first, as textures keep them: the copier's rows turned over, or else the element drawn turned
// over onto a canvas. 0 when it fails.
// clang-format off
EM_JS(int, PageVideoDraw, (int id, void* into, int width, int height), {
  var state = Module.engineVideos.open[id];
  if (state.copied) {
    var rows = new Uint8Array(state.copied.rows);
    var stride = width * 4;
    for (var y = 0; y < height; ++y)
      HEAPU8.set(rows.subarray(y * stride, (y + 1) * stride), into + (height - 1 - y) * stride);
    state.spare = state.copied.rows;
    state.copied = null;
    return 1;
  }
  try {
    if (!state.canvas || state.canvas.width !== width || state.canvas.height !== height) {
      if (typeof OffscreenCanvas === 'function') {
        state.canvas = new OffscreenCanvas(width, height);
      } else {
        state.canvas = document.createElement('canvas');
        state.canvas.width = width;
        state.canvas.height = height;
      }
      state.context = state.canvas.getContext('2d', {willReadFrequently: true});
    }
    var context = state.context;
    context.setTransform(1, 0, 0, -1, 0, height);
    context.drawImage(state.video, 0, 0, width, height);
    HEAPU8.set(context.getImageData(0, 0, width, height).data, into);
  } catch (e) {
    state.error = 'its picture could not be copied (' + e + ')';
    return 0;
  }
  state.fresh = false;
  state.shownTime = state.video.currentTime;
  return 1;
});
// clang-format on

// clang-format off
EM_JS(void, PageVideoRewind, (int id), {
  var state = Module.engineVideos.open[id];
  state.ended = false;
  state.held = false;
  state.video.currentTime = 0;
  state.start();
});
// clang-format on

// The failure's text, in memory the caller frees.
// clang-format off
EM_JS(char*, PageVideoError, (int id), {
  var text = Module.engineVideos.open[id].error;
  var bytes = lengthBytesUTF8(text) + 1;
  var copy = _malloc(bytes);
  stringToUTF8(text, copy, bytes);
  return copy;
});
// clang-format on

// Stops the element, lets go of its file and revokes the file's Blob URL.
// clang-format off
EM_JS(void, PageVideoClose, (int id), {
  var state = Module.engineVideos.open[id];
  delete Module.engineVideos.open[id];
  if (state.video) {
    state.video.pause();
    state.video.removeAttribute('src');
    state.video.load();
  }
  if (state.url)
    URL.revokeObjectURL(state.url);
});
// clang-format on

std::string ErrorOf(int id) {
  char* text = PageVideoError(id);
  std::string error = text ? text : "";
  std::free(text);
  return error.empty() ? "the browser could not play it" : error;
}

// Frames in a row whose clock stands still before the element is held: a single frame without
// time (a hitch) must not stop and restart it.
constexpr int STILL_FRAMES_TO_HOLD = 3;

}  // namespace

std::unique_ptr<BrowserVideoStream> BrowserVideoStream::Open(const std::string& path,
                                                             VideoLoop loop, std::string& error) {
  const int id = PageVideoOpen(path.c_str(), loop == VideoLoop::Loop ? 1 : 0);
  if (PageVideoPoll(id, 1) & FAILED) {
    error = ErrorOf(id);
    PageVideoClose(id);
    return nullptr;
  }
  return std::unique_ptr<BrowserVideoStream>(new BrowserVideoStream(id));
}

BrowserVideoStream::BrowserVideoStream(int id) : id_(id) {}

BrowserVideoStream::~BrowserVideoStream() {
  PageVideoClose(id_);
}

bool BrowserVideoStream::SizeAllowed() const {
  return PageVideoWidth(id_) <= MAX_SIDE && PageVideoHeight(id_) <= MAX_SIDE;
}

int BrowserVideoStream::Width() const {
  return SizeAllowed() ? PageVideoWidth(id_) : 0;
}

int BrowserVideoStream::Height() const {
  return SizeAllowed() ? PageVideoHeight(id_) : 0;
}

double BrowserVideoStream::EndTime() const {
  return PageVideoDuration(id_);
}

BrowserVideoStream::Presented BrowserVideoStream::Present(double clock, Texture& target) {
  Presented result;
  stillFrames_ = clock > lastClock_ ? 0 : stillFrames_ + 1;
  lastClock_ = clock;
  const int flags = PageVideoPoll(id_, stillFrames_ < STILL_FRAMES_TO_HOLD ? 1 : 0);
  if (flags & FAILED) {
    result.error = ErrorOf(id_);
    return result;
  }
  if (!SizeAllowed()) {
    result.error = "its pictures of " + std::to_string(PageVideoWidth(id_)) + " x " +
                   std::to_string(PageVideoHeight(id_)) + " are larger than " +
                   std::to_string(MAX_SIDE) + " on a side";
    return result;
  }
  const int width = Width();
  const int height = Height();
  if ((flags & NEW_PICTURE) && width > 0 && target.Width() == width && target.Height() == height) {
    if (!PageVideoDraw(id_, target.MutablePixels().data(), width, height)) {
      result.error = ErrorOf(id_);
      return result;
    }
    result.converted = true;
  }
  result.ended = (flags & AT_END) != 0;
  return result;
}

bool BrowserVideoStream::Rewind() {
  PageVideoRewind(id_);
  return true;
}

}  // namespace engine

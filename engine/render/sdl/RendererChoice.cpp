/*
 * Separates looking at the machine from deciding: ProbeGraphicsFacts opens devices and reads the
 * environment, while DecideRenderer works from its arguments alone. An explicit request beats
 * every fact. Under Auto the first rule that fits wins, so the order of the tests matters.
 */
#include "engine/render/sdl/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Mesa reads the variable as a yes/no switch: an empty value or a "no" leaves the GPU in use.
bool SaysYes(const std::string& value) {
  const std::string v = Lower(value);
  // Whatever is not listed counts as yes: "No" becomes "no" and is refused, while "1" passes.
  return !v.empty() && v != "0" && v != "n" && v != "no" && v != "f" && v != "false";
}

#if defined(__linux__)
// Opening for reading and writing tests permission as well as presence, so a node this user may
// not use counts as absent.
bool CanOpen(const std::filesystem::path& node) {
  const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

bool AnyRenderNode() {
  std::error_code ec;
  // With `ec`, a missing directory gives an empty loop instead of an exception. The rfind at
  // position 0 is a prefix test: "renderD128" passes, "card0" does not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0 && CanOpen(entry.path()))
      return true;
  }
  return false;
}

bool AnyNvidiaNode() {
  // The device nodes of the first few GPUs; the control node alone is there without a GPU too.
  for (int i = 0; i < 8; ++i) {
    if (CanOpen("/dev/nvidia" + std::to_string(i)))
      return true;
  }
  return false;
}
#endif

}  // namespace

std::optional<RendererKind> ParseRendererKind(std::string_view name) {
  // Comparing with RendererKindName keeps the spellings in one place; case matters, so "GPU" gives
  // nullopt.
  for (RendererKind kind : {RendererKind::Auto, RendererKind::Gpu, RendererKind::Software}) {
    if (name == RendererKindName(kind))
      return kind;
  }
  return std::nullopt;
}

std::string_view RendererKindName(RendererKind kind) {
  switch (kind) {
    case RendererKind::Auto:
      return "auto";
    case RendererKind::Gpu:
      return "gpu";
    case RendererKind::Software:
      return "software";
  }
  return "auto";
}

RendererDecision DecideRenderer(RendererKind asked, const GraphicsFacts& facts) {
  if (asked == RendererKind::Gpu)
    return {RendererKind::Gpu, "asked for"};
  if (asked == RendererKind::Software)
    return {RendererKind::Software, "asked for"};
  if (!facts.probed)
    return {RendererKind::Gpu, "auto: GPU assumed on this platform"};
  // Tested before the devices, since the variable overrides a working GPU.
  if (facts.alwaysSoftware && SaysYes(*facts.alwaysSoftware))
    return {RendererKind::Software, "auto: LIBGL_ALWAYS_SOFTWARE is set"};
  if (facts.renderNode)
    return {RendererKind::Gpu, "auto: a DRI render node can be opened"};
  if (facts.nvidiaNode)
    return {RendererKind::Gpu, "auto: an NVIDIA device can be opened"};
  return {RendererKind::Software, "auto: no GPU device can be opened"};
}

GraphicsFacts ProbeGraphicsFacts() {
  GraphicsFacts facts;
#if defined(__linux__)
  facts.probed = true;
  facts.renderNode = AnyRenderNode();
  // False here can also mean not looked for, because an open render node already settles the
  // choice.
  facts.nvidiaNode = !facts.renderNode && AnyNvidiaNode();
  if (const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE"))
    facts.alwaysSoftware = value;
#endif
  return facts;
}

}  // namespace engine

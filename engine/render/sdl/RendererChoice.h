#pragma once
// RendererChoice: which of SDL's renderers the window draws with. On a machine without a GPU the
// accelerated renderer is a software rasterizer behind OpenGL (Mesa's llvmpipe): it maps a
// compiler, builds shaders and starts a thread per core to draw what SDL's own software renderer
// draws alike for a fraction of the memory and time. `Auto` picks from cheap facts about the
// machine's graphics devices, gathered without loading any GL library (loading one to ask it
// would already cost what the choice is meant to save).
//
//   const RendererDecision d = DecideRenderer(RendererKind::Auto, ProbeGraphicsFacts());
//   // d.kind is Gpu or Software, d.reason says why in a few words for the log.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Auto: the GPU renderer when the machine has a GPU, else software. Gpu: SDL's accelerated
// renderer (falling back to software when it cannot be made). Software: SDL's software renderer.
enum class RendererKind { Auto, Gpu, Software };

// "auto", "gpu" or "software" (as on the command line); nullopt for anything else.
std::optional<RendererKind> ParseRendererKind(std::string_view name);
std::string_view RendererKindName(RendererKind kind);

// What the machine shows of its graphics drivers.
struct GraphicsFacts {
  // Only Linux is probed; elsewhere a GPU is assumed, as every desktop there has one.
  bool probed = false;
  // A DRI render node (/dev/dri/renderD*) this process can open: Mesa's GPU drivers use these.
  bool renderNode = false;
  // NVIDIA's own driver's device node (/dev/nvidia0 and the like) can be opened.
  bool nvidiaNode = false;
  // The value of LIBGL_ALWAYS_SOFTWARE, when set: Mesa then draws in software whatever the GPU.
  std::optional<std::string> alwaysSoftware;
};

struct RendererDecision {
  RendererKind kind = RendererKind::Gpu;  // Gpu or Software, never Auto
  std::string reason;
};

// The renderer to make for `asked`, given `facts`.
RendererDecision DecideRenderer(RendererKind asked, const GraphicsFacts& facts);

// Looks at this machine: opens (and closes) device nodes and reads the environment; loads nothing.
GraphicsFacts ProbeGraphicsFacts();

}  // namespace engine

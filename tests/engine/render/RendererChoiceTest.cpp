/*
 * Checks by table how the renderer asked for and the facts about the machine's graphics lead to
 * the renderer used, and how renderer names are parsed. The facts are handed in as a plain struct,
 * so the results do not depend on the machine that runs the tests. An explicit request stands
 * whatever the facts say; only Auto weighs them.
 */
#include "engine/render/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::GraphicsFacts;
using engine::RendererKind;

struct ChoiceCase {
  const char* what;
  RendererKind asked;
  GraphicsFacts facts;
  RendererKind expected;
};

// Probed with no node found is not the same as the default facts, where nothing was probed: Auto
// picks software for the first and the GPU for the second.
constexpr GraphicsFacts kNoGpu{.probed = true};
constexpr GraphicsFacts kRenderNode{.probed = true, .renderNode = true};
constexpr GraphicsFacts kNvidia{.probed = true, .nvidiaNode = true};

// Works on a copy, so the shared constants above stay unchanged.
GraphicsFacts WithAlwaysSoftware(GraphicsFacts facts, const char* value) {
  facts.alwaysSoftware = value;
  return facts;
}

TEST(RendererChoice, AutoUsesTheGpuOnlyWhereAGpuDeviceCanBeOpened) {
  const ChoiceCase cases[] = {
      {"no device node", RendererKind::Auto, kNoGpu, RendererKind::Software},
      {"a DRI render node", RendererKind::Auto, kRenderNode, RendererKind::Gpu},
      {"an NVIDIA node", RendererKind::Auto, kNvidia, RendererKind::Gpu},
      {"not Linux: nothing probed", RendererKind::Auto, GraphicsFacts{}, RendererKind::Gpu},
      {"Mesa told to draw in software", RendererKind::Auto, WithAlwaysSoftware(kRenderNode, "1"),
       RendererKind::Software},
      {"... with true", RendererKind::Auto, WithAlwaysSoftware(kNvidia, "true"),
       RendererKind::Software},
      {"... told no", RendererKind::Auto, WithAlwaysSoftware(kRenderNode, "0"), RendererKind::Gpu},
      {"... told false", RendererKind::Auto, WithAlwaysSoftware(kRenderNode, "FALSE"),
       RendererKind::Gpu},
      {"... set empty", RendererKind::Auto, WithAlwaysSoftware(kRenderNode, ""), RendererKind::Gpu},
      {"... told no without a GPU", RendererKind::Auto, WithAlwaysSoftware(kNoGpu, "no"),
       RendererKind::Software},
      {"gpu asked without a GPU", RendererKind::Gpu, kNoGpu, RendererKind::Gpu},
      {"gpu asked, Mesa in software", RendererKind::Gpu, WithAlwaysSoftware(kRenderNode, "1"),
       RendererKind::Gpu},
      {"software asked with a GPU", RendererKind::Software, kRenderNode, RendererKind::Software},
      {"software asked, not Linux", RendererKind::Software, GraphicsFacts{},
       RendererKind::Software},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::RendererDecision d = engine::DecideRenderer(c.asked, c.facts);
    EXPECT_EQ(d.kind, c.expected);
    // The log line says why; an automatic choice says it was one.
    EXPECT_FALSE(d.reason.empty());
    // rfind with position 0 tests for a prefix. The comparison works both ways: an explicit
    // request must not give a reason that starts with "auto".
    EXPECT_EQ(d.reason.rfind("auto", 0) == 0, c.asked == RendererKind::Auto) << d.reason;
  }
}

TEST(RendererChoice, NamesRoundTripAndOthersAreRefused) {
  for (RendererKind kind : {RendererKind::Auto, RendererKind::Gpu, RendererKind::Software})
    EXPECT_EQ(engine::ParseRendererKind(engine::RendererKindName(kind)), kind);
  // One name is pinned as a literal, since the round trip alone would pass with any consistent set
  // of names.
  EXPECT_EQ(engine::ParseRendererKind("software"), RendererKind::Software);
  // Names match exactly: another case, a part of a name or a trailing space gives an empty result.
  for (const char* bad : {"", "GPU", "soft", "opengl", "software "})
    EXPECT_FALSE(engine::ParseRendererKind(bad).has_value()) << "'" << bad << "'";
}

}  // namespace

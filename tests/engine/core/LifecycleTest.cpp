/*
 * Runs small scenes through the engine and compares the hooks their scripts heard with an exact
 * expected sequence. The table cases share one body: build and load the scene, run a frame, act on
 * it between frames, run more frames, then compare the journal. The tests after the table cover
 * changes made from inside a tick, disabled scripts, cloning, references to destroyed objects and
 * reparenting. Recorders write through a raw pointer, so each journal is declared before its
 * engine and outlives it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Engine.h"

namespace enginetest {
namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;

constexpr double kFrame = 1.0 / 60.0;

struct LifecycleCase {
  // Becomes part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  // Builds the scene content (runs inside the scene builder).
  std::function<void(Scene&, Journal&)> build;
  // Runs after the load, between frames; may be empty.
  std::function<void(Engine&, Journal&)> act;
  // Counts only the frames after act; one frame has already run by then. Deferred work such as
  // destroying needs at least 1 here.
  int framesAfter;
  // The whole journal, including what the load logged, unless act clears it first.
  Journal expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInContractOrder) {
  const LifecycleCase& c = GetParam();
  Journal journal;
  Engine engine;
  // The builder captures by reference; the case and the journal both outlive the engine that holds
  // it.
  engine.Scenes().Registry().Register("S", [&](Scene& s) { c.build(s, journal); });
  ASSERT_NE(engine.Scenes().LoadSceneNow("S"), nullptr);
  engine.Step(kFrame);
  if (c.act)
    c.act(engine, journal);
  for (int i = 0; i < c.framesAfter; ++i)
    engine.Step(kFrame);
  // Compared while the engine is still alive, so hooks run by its shutdown play no part.
  EXPECT_EQ(journal, c.expected);
}

// Searches the loaded scenes in order, testing each root before its descendants, and returns the
// first match or null. Inactive objects are found too, which the cases rely on to wake them. Most
// callers use the result unchecked, so the name must exist.
SceneObject* Find(Engine& e, const char* name) {
  for (Scene* s : e.Scenes().LoadedScenes()) {
    for (SceneObject* r : s->Roots()) {
      if (r->Name() == name)
        return r;
      if (SceneObject* d = r->FindDescendant(name))
        return d;
    }
  }
  return nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"SceneLoadCreatesEverythingBeforeAnyBegin",
                      [](Scene& s, Journal& j) {
                        s.CreateObject("a").AddComponent<Recorder>(&j, "a");
                        // Create and activate come as a pair per object, parent before child, and
                        // the first begin waits until c, the last object, has had its pair.
                        SceneObject& b = s.CreateObject("b");
                        b.AddComponent<Recorder>(&j, "b");
                        b.CreateChild("c").AddComponent<Recorder>(&j, "c");
                      },
                      nullptr,
                      0,
                      {"a:create", "a:activate", "b:create", "b:activate", "c:create", "c:activate",
                       "a:begin", "b:begin", "c:begin"}},
        LifecycleCase{"InactiveObjectIsCreatedAtFirstActivation",
                      [](Scene& s, Journal& j) {
                        SceneObject& o = s.CreateObject("late");
                        o.AddComponent<Recorder>(&j, "late");
                        // The recorder was added while the object was still active, yet it hears
                        // nothing: activation is judged after the builder is done, so switching
                        // off in here is early enough.
                        o.SetActive(false);
                      },
                      [](Engine& e, Journal& j) {
                        // Marks the point between load and activation. Since the expected journal
                        // starts with it, the load and the first frame must have logged nothing.
                        j.push_back("--");
                        Find(e, "late")->SetActive(true);
                      },
                      1,
                      {"--", "late:create", "late:activate", "late:begin"}},
        LifecycleCase{"ChildOfInactiveParentWaitsForTheParent",
                      [](Scene& s, Journal& j) {
                        SceneObject& p = s.CreateObject("p");
                        p.CreateChild("kid").AddComponent<Recorder>(&j, "kid");
                        p.SetActive(false);
                      },
                      [](Engine& e, Journal& j) {
                        Find(e, "kid")->SetActive(true);  // already active itself: nothing happens
                        // Comes after the call on the kid, so a hook wrongly run by that call
                        // would show up ahead of the marker.
                        j.push_back("--");
                        Find(e, "p")->SetActive(true);
                      },
                      1,
                      {"--", "kid:create", "kid:activate", "kid:begin"}},
        LifecycleCase{
            "DeactivateAndReactivateRunOnlyActivateHooks",
            [](Scene& s, Journal& j) { s.CreateObject("x").AddComponent<Recorder>(&j, "x"); },
            [](Engine& e, Journal& j) {
              // Drops the entries from the load. What remains shows that switching off and on
              // again repeats neither create nor begin.
              j.clear();
              Find(e, "x")->SetActive(false);
              Find(e, "x")->SetActive(true);
            },
            1,
            {"x:deactivate", "x:activate"}},
        LifecycleCase{
            "DestroyIsDeferredToTheEndOfTheFrame",
            [](Scene& s, Journal& j) {
              SceneObject& o = s.CreateObject("d");
              o.AddComponent<Recorder>(&j, "d");
              o.CreateChild("dc").AddComponent<Recorder>(&j, "dc");
            },
            [](Engine& e, Journal& j) {
              j.clear();
              // The pointer stays usable after Destroy, because the object is only marked and
              // lives until the end of the frame.
              SceneObject* d = Find(e, "d");
              d->Destroy();
              j.push_back(d->IsDestroyPending() ? "pending" : "gone");
              // Set on d alone, so the journal has no tick line for dc. At the frame's end both
              // objects are deactivated, parent first, before either is removed.
              d->GetComponent<Recorder>()->logTicks = true;
            },
            1,
            // Still ticks in the frame it is destroyed in, then leaves at the frame's end.
            {"pending", "d:tick", "d:deactivate", "dc:deactivate", "d:remove", "dc:remove"}},
        LifecycleCase{
            "DestroyOfInactiveObjectRemovesWithoutDeactivating",
            [](Scene& s, Journal& j) { s.CreateObject("i").AddComponent<Recorder>(&j, "i"); },
            [](Engine& e, Journal& j) {
              Find(e, "i")->SetActive(false);
              // Clears after the switch-off, so its deactivate is gone. The lone remove then
              // proves that destroying an inactive object does not deactivate it a second time.
              j.clear();
              Find(e, "i")->Destroy();
            },
            1,
            {"i:remove"}},
        LifecycleCase{"NeverActiveObjectGetsNoHooksAtAll",
                      [](Scene& s, Journal& j) {
                        SceneObject& o = s.CreateObject("n");
                        o.AddComponent<Recorder>(&j, "n");
                        // Never active means never created, and remove is only heard by scripts
                        // that had their create. The destroy therefore leaves the journal empty.
                        o.SetActive(false);
                      },
                      [](Engine& e, Journal&) { Find(e, "n")->Destroy(); },
                      1,
                      {}},
        LifecycleCase{"CloneOfActiveTemplateIsCreatedAtOnce",
                      [](Scene& s, Journal& j) {
                        SceneObject& holder = s.CreateObject("holder");
                        // Keeps the template silent: its own flag is active but its parent's is
                        // not. Every tpl line in the journal thus comes from the copy, which
                        // carries the same tag.
                        holder.SetActive(false);
                        holder.CreateChild("tpl").AddComponent<Recorder>(&j, "tpl");
                        s.CreateObject("parent");
                      },
                      [](Engine& e, Journal& j) {
                        SceneObject& copy = SceneObject::Clone(*Find(e, "tpl"), Find(e, "parent"),
                                                               {1, 2, 0}, {0, 0, 0});
                        // Logged right after Clone returns. Create and activate stand before this
                        // line, so they ran inside the call, while begin waits for the next frame.
                        // The x of 1 passed in prints as 1.000000.
                        j.push_back(copy.Name() + "@" +
                                    std::to_string(copy.GetTransform().Position().x));
                      },
                      1,
                      {"tpl:create", "tpl:activate", "tpl@1.000000", "tpl:begin"}},
        LifecycleCase{"KeptObjectSurvivesUnloadOfItsScene",
                      [](Scene& s, Journal& j) {
                        s.CreateObject("keep").AddComponent<Recorder>(&j, "keep");
                        s.CreateObject("drop").AddComponent<Recorder>(&j, "drop");
                      },
                      [](Engine& e, Journal& j) {
                        j.clear();
                        // Takes the object out of the scene's fate without running a hook: the
                        // expected journal has no keep line, neither for this call nor for the
                        // unload.
                        Find(e, "keep")->KeepAcrossLoads();
                        Scene* scene = e.Scenes().FindSceneByName("S");
                        // Only requests the unload; the one frame that follows carries it out.
                        e.Scenes().UnloadSceneAsync(engine::SceneHandle(&e.Scenes(), scene->Id()));
                      },
                      1,
                      {"drop:deactivate", "drop:remove"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

// A script that acts on others from its hooks, to check the walks survive changes under them.
class Meddler : public engine::SceneScript {
  ENGINE_COMPONENT(Meddler)
 public:
  // Called on each tick and may be left empty. It outlives the builder that sets it, so it must
  // not hold references to the builder's local objects.
  std::function<void(Meddler&)> onTick;
  void Tick() override {
    if (onTick)
      onTick(*this);
  }
};

TEST(Lifecycle, ObjectsActivatedDuringTickStartNextFrame) {
  Journal journal;
  Engine engine;
  engine.Scenes().Registry().Register("S", [&](Scene& s) {
    auto& m = s.CreateObject("m").AddComponent<Meddler>();
    SceneObject& later = s.CreateObject("later");
    later.AddComponent<Recorder>(&journal, "later").logTicks = true;
    later.SetActive(false);
    m.onTick = [&](Meddler& self) {
      // Frame 2 is the second Step below. The object is looked up by name rather than captured
      // from the builder.
      if (self.GetTime().FrameCount() == 2)
        Find(engine, "later")->SetActive(true);
    };
  });
  engine.Scenes().LoadSceneNow("S");
  engine.Step(kFrame);
  engine.Step(kFrame);
  // Splits frame 2 from frame 3. Create and activate run at once inside the tick that wakes the
  // object; begin and the first tick fall after the marker.
  journal.push_back("|");
  engine.Step(kFrame);
  EXPECT_EQ(journal, (Journal{"later:create", "later:activate", "|", "later:begin", "later:tick"}));
}

TEST(Lifecycle, DisabledScriptSkipsTicksButKeepsItsObjectActive) {
  Journal journal;
  Engine engine;
  Recorder* r = nullptr;
  engine.Scenes().Registry().Register("S", [&](Scene& s) {
    r = &s.CreateObject("o").AddComponent<Recorder>(&journal, "o");
    r->logTicks = true;
  });
  engine.Scenes().LoadSceneNow("S");
  engine.Step(kFrame);
  // Forgets the first frame, including its tick, so the single tick expected below can only come
  // from the last Step.
  journal.clear();
  r->SetEnabled(false);
  // Runs with the script disabled and must add nothing between the deactivate and the activate.
  engine.Step(kFrame);
  r->SetEnabled(true);
  engine.Step(kFrame);
  EXPECT_EQ(journal, (Journal{"o:deactivate", "o:activate", "o:tick"}));
  EXPECT_TRUE(r->Object().ActiveInHierarchy());
}

// Holds a reference into its own subtree and one outside it.
class Linker : public engine::SceneScript {
  ENGINE_COMPONENT(Linker)
 public:
  engine::Ref<SceneObject> inside;
  engine::Ref<SceneObject> outside;
  // A plain value, copied with the component and needing no line in RemapReferences.
  int counter = 0;
  // A copied reference still points at the template's objects. Each Ref field has to be passed to
  // the map here, which swaps it for the copy if its target was cloned too and leaves it alone
  // otherwise.
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(inside);
    map.Remap(outside);
  }
};

TEST(Lifecycle, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopies) {
  Engine engine;
  engine.Scenes().Registry().Register("S", [](Scene&) {});
  Scene* scene = engine.Scenes().LoadSceneNow("S");
  SceneObject& other = scene->CreateObject("other");
  SceneObject& tpl = scene->CreateObject("tpl");
  SceneObject& part = tpl.CreateChild("part");
  part.GetTransform().SetLocalPosition({0.5f, 0, 0});
  auto& link = tpl.AddComponent<Linker>();
  link.inside = &part;
  link.outside = &other;
  link.counter = 7;

  SceneObject& copy = SceneObject::Clone(tpl, nullptr, {10, 0, 0}, {0, 0, 90});
  auto* copyLink = copy.GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_EQ(copyLink->counter, 7);
  EXPECT_EQ(copyLink->inside.Get(), copy.Find("part"));
  // Fails if the remap is left out, since the plain copy of the field would still name the
  // template's part.
  EXPECT_NE(copyLink->inside.Get(), &part);
  EXPECT_EQ(copyLink->outside.Get(), &other);
  // The child keeps its local offset and follows the copy's rotation.
  engine::Vec3 p = copy.Find("part")->GetTransform().Position();
  // The offset (0.5, 0, 0) turned 90 degrees about z becomes (0, 0.5, 0); added to the copy's
  // position (10, 0, 0) it gives (10, 0.5, 0).
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
}

TEST(Lifecycle, RefReadsNullAfterTheTargetIsDestroyed) {
  Engine engine;
  engine.Scenes().Registry().Register("S", [](Scene&) {});
  Scene* scene = engine.Scenes().LoadSceneNow("S");
  engine::Ref<SceneObject> ref = &scene->CreateObject("victim");
  ref->Destroy();
  EXPECT_TRUE(ref);  // still answers during the frame
  // The end of this frame removes the object, and the reference turns null by itself.
  engine.Step(kFrame);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingDuringTickOfAnotherScriptIsSafe) {
  Journal journal;
  Engine engine;
  engine.Scenes().Registry().Register("S", [&](Scene& s) {
    auto& m = s.CreateObject("killer").AddComponent<Meddler>();
    s.CreateObject("victim").AddComponent<Recorder>(&journal, "victim").logTicks = true;
    m.onTick = [&](Meddler&) {
      // The victim is gone by the second frame, so the lookup then returns null.
      if (SceneObject* v = Find(engine, "victim")) {
        v->Destroy();
        // Deactivates at once, while Destroy alone would leave the victim ticking until the
        // frame's end. That is why no victim:tick is expected although logTicks is on, and why
        // only the remove is left for later.
        v->SetActive(false);
      }
    };
  });
  engine.Scenes().LoadSceneNow("S");
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(Find(engine, "victim"), nullptr);
  EXPECT_EQ(journal, (Journal{"victim:create", "victim:activate", "victim:begin",
                              "victim:deactivate", "victim:remove"}));
}

TEST(Lifecycle, ReparentingUnderInactiveParentDeactivates) {
  Journal journal;
  Engine engine;
  engine.Scenes().Registry().Register("S", [&](Scene& s) {
    s.CreateObject("mover").AddComponent<Recorder>(&journal, "mover");
    s.CreateObject("sleeping").SetActive(false);
  });
  engine.Scenes().LoadSceneNow("S");
  engine.Step(kFrame);
  journal.clear();
  Find(engine, "mover")->SetParent(Find(engine, "sleeping"));
  // No frame has run since SetParent, so the deactivate happened within that call.
  EXPECT_EQ(journal, (Journal{"mover:deactivate"}));
  EXPECT_EQ(Find(engine, "mover")->Path(), "sleeping/mover");
}

}  // namespace
}  // namespace enginetest

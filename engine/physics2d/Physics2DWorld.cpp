/*
 * Drives Box2D from the engine's components. Each fixed step pushes changed transforms into the
 * bodies, rebuilds fixtures whose shape no longer fits, steps Box2D, writes moved bodies back to
 * their transforms and then calls the scripts. The link_ struct on a component holds its Box2D
 * handles and the values last exchanged, and comparing against those shows which side has changed.
 * Components are held by raw pointer, so they must be removed before they die. The contact
 * callbacks only queue events and record touching pairs, because Box2D forbids creating or
 * destroying bodies while it steps.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {
namespace {
constexpr float PI = std::numbers::pi_v<float>;
// Differences below this (world units or radians) do not rebuild a fixture: rebuilding resets
// Box2D's contacts, and transforms read back after a step carry rounding noise of about 1e-6.
constexpr float SHAPE_TOLERANCE = 1e-4f;
// Box2D's linear slop: shapes thinner than this do not collide reliably.
constexpr float MIN_EXTENT = 0.005f;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The rotation about z, in radians, of a world rotation (what a 2D body can carry).
float AngleOf(const Quaternion& q) {
  // Turns the x axis and measures its heading in the xy plane: a quarter turn about z gives (0,
  // 1), and atan2(1, 0) is pi/2.
  Vec3 axis = q.Rotate({1.0f, 0.0f, 0.0f});
  // An x axis turned straight along z has no heading in the plane, so the angle falls back to
  // zero.
  if (axis.x == 0.0f && axis.y == 0.0f)
    return 0.0f;
  return std::atan2(axis.y, axis.x);
}

float WrapAngle(float radians) {
  // The remainder is taken from the nearest whole turn, so the result lies between -pi and pi: an
  // angle worth 350 degrees becomes one worth -10.
  return std::remainder(radians, 2.0f * PI);
}

Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians);
  float s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool SameRotation(const Quaternion& a, const Quaternion& b) {
  // The comparison is exact. A quaternion and its negation are the same rotation but count as
  // different here, which costs PushBody no more than one extra push.
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool Near(Vec2 a, Vec2 b) {
  return std::abs(a.x - b.x) <= SHAPE_TOLERANCE && std::abs(a.y - b.y) <= SHAPE_TOLERANCE;
}

b2BodyType ToB2(BodyType2D type) {
  switch (type) {
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
  // Create stores this pointer in each fixture it makes, so a collider must be detached before it
  // dies.
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// An object destroyed this frame still answers until the end of the frame, but hears no more
// physics events; so do its children.
bool DestroyPending(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (o->IsDestroyPending())
      return true;
  }
  return false;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

PairKey MakeKey(std::uint64_t a, std::uint64_t b) {
  // The smaller id goes first, so 7 with 3 and 3 with 7 both give {3, 7} and a pair has one key
  // whichever side Box2D names first.
  return a < b ? PairKey{a, b} : PairKey{b, a};
}

enum class EventKind { Overlap, Contact };

// Which collider of a queued event is hearing it.
enum class Side { A, B };

// An event seen during a step, delivered after it. Ids tell a collider that was switched off and
// on again in between (its old events are void).
struct QueuedEvent {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  std::uint64_t idA = 0;
  std::uint64_t idB = 0;
  EventKind kind = EventKind::Overlap;
  // Contacts fill this and the next two fields. Overlaps found by FindKinematicOverlaps set the
  // point alone, and OnOverlapBegin receives none of them.
  Vec2 point;
  Vec2 normal;            // from a towards b
  Vec2 relativeVelocity;  // of b relative to a
};

// A collider's shape in the frame of the body that carries it.
struct BodyShape {
  ColliderShape2D shape = ColliderShape2D::Box;
  // Relative to the body's position and turned back by its angle, but already scaled: Box2D bodies
  // carry no scale of their own.
  Vec2 center;
  float angle = 0.0f;
  Vec2 halfSize;
  float radius = 0.0f;
};

class FixtureQuery final : public b2QueryCallback {
 public:
  // Returning true keeps the query going; false would end it at the first fixture. What is
  // collected are candidates by bounding box, so callers must still test the real shape.
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*> found;
};
}  // namespace

struct Physics2DWorld::Impl final : public b2ContactListener {
  explicit Impl(Physics2DWorldDef d) : def(d), world(ToB2(d.gravity)) {
    // Box2D keeps this raw pointer, so the Impl must stay at one address; the owner holds it
    // through a unique_ptr.
    world.SetContactListener(this);
    world.SetAllowSleeping(false);
  }

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  void SyncTransforms();
  void PushBody(Rigidbody2D& body);
  void Refresh(Collider2D& collider);
  void RefreshAll();
  void Detach(Collider2D& collider);
  void Create(Collider2D& collider, Rigidbody2D* holder, const BodyShape& shape);
  std::optional<BodyShape> ShapeOf(Collider2D& collider, Rigidbody2D* holder);
  void ApplyMass(Rigidbody2D& body);
  void ForgetPairs(std::uint64_t id);
  void DropUnconfirmedPairs();
  void FindKinematicOverlaps();
  void WriteBack();
  void DeliverEvents();
  void Deliver(const QueuedEvent& event, Side side);

  static Rigidbody2D* FindHolder(const Collider2D& collider);

  Physics2DWorldDef def;
  b2World world;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<QueuedEvent> events;
  // Collider pairs touching through Box2D contacts. False marks a pair whose fixture was just
  // rebuilt: if the next step finds it touching again, it is the same touch and reports nothing.
  std::map<PairKey, bool> touching;
  // Trigger overlaps the world finds itself (pairs with no dynamic body), as of the last step.
  std::set<PairKey> kinematicOverlaps;
  // True while fixtures or contacts are torn down only to come back. EndContact runs inside those
  // Box2D calls and reads this flag to choose between marking a pair and erasing it.
  bool rebuilding = false;
  // Each registration takes a fresh number, so a collider switched off and on again no longer
  // matches events queued under its old id.
  std::uint64_t nextId = 1;
};

Physics2DWorld::Physics2DWorld(Engine& engine) : Physics2DWorld(engine, Physics2DWorldDef{}) {}

Physics2DWorld::Physics2DWorld(Engine& engine, Physics2DWorldDef def)
    : impl_(std::make_unique<Impl>(def)) {
  (void)engine;
}

Physics2DWorld::~Physics2DWorld() {
  // Components that outlive the world must not touch its bodies again.
  for (Collider2D* c : impl_->colliders)
    c->link_ = {};
  // With world and body null, a Rigidbody2D destroyed later skips RemoveBody, and its getters fall
  // back to recorded values or the transform.
  for (Rigidbody2D* b : impl_->bodies)
    b->link_ = {};
}

Vec2 Physics2DWorld::Gravity() const {
  return FromB2(impl_->world.GetGravity());
}

void Physics2DWorld::SetGravity(Vec2 gravity) {
  if (!Finite(gravity)) {
    Log::Warning("Physics2DWorld: ignored a gravity that is not finite.");
    return;
  }
  impl_->world.SetGravity(ToB2(gravity));
}

void Physics2DWorld::FixedStep(float seconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative times.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    Log::Warning("Physics2DWorld: ignored a step that is not a positive time.");
    return;
  }
  impl_->SyncTransforms();
  impl_->world.Step(seconds, impl_->def.velocityIterations, impl_->def.positionIterations);
  // This has to follow the step, since it is BeginContact during the step that confirms the pairs
  // marked by a rebuild.
  impl_->DropUnconfirmedPairs();
  impl_->FindKinematicOverlaps();
  impl_->WriteBack();
  // Delivery comes last: handlers then see the transforms already written, and Box2D is unlocked,
  // so they may destroy or switch off components.
  impl_->DeliverEvents();
}

void Physics2DWorld::SyncTransforms() {
  impl_->SyncTransforms();
}

std::vector<Collider2D*> Physics2DWorld::OverlapPoint(Vec2 point) {
  std::vector<Collider2D*> out;
  if (!Finite(point)) {
    Log::Warning("Physics2DWorld: OverlapPoint was given a point that is not finite.");
    return out;
  }
  impl_->SyncTransforms();
  FixtureQuery query;
  b2AABB box;
  // A small box around the point picks the candidates. TestPoint then decides on the true shape,
  // which matters because a circle does not fill the corners of its bounding box.
  box.lowerBound = b2Vec2(point.x - MIN_EXTENT, point.y - MIN_EXTENT);
  box.upperBound = b2Vec2(point.x + MIN_EXTENT, point.y + MIN_EXTENT);
  impl_->world.QueryAABB(&query, box);
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (c && f->TestPoint(ToB2(point)) && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  }
  return out;
}

void Physics2DWorld::AddBody(Rigidbody2D& body) {
  if (body.link_.body)
    return;
  const Rigidbody2DDef& d = body.def_;
  Transform& t = body.GetTransform();
  Vec3 position = t.Position();
  Quaternion rotation = t.Rotation();
  b2BodyDef bd;
  bd.type = ToB2(d.type);
  bd.position = b2Vec2(position.x, position.y);
  bd.angle = AngleOf(rotation);
  bd.linearVelocity = ToB2(d.velocity);
  // The definition is in degrees per second and Box2D wants radians: 90 becomes about 1.571.
  bd.angularVelocity = d.angularVelocity * PI / 180.0f;
  bd.linearDamping = d.linearDamping;
  bd.angularDamping = d.angularDamping;
  bd.gravityScale = d.gravityScale;
  bd.fixedRotation = d.fixedRotation;
  bd.allowSleep = false;

  Rigidbody2D::Link& link = body.link_;
  link.world = this;
  link.body = impl_->world.CreateBody(&bd);
  // The transform and Box2D's pose are recorded separately, so that PushBody and WriteBack can
  // each compare their own side exactly, without conversion noise looking like a move.
  link.syncedPosition = position;
  link.syncedRotation = rotation;
  link.syncedBodyPosition = {position.x, position.y};
  link.syncedBodyAngle = bd.angle;
  impl_->bodies.push_back(&body);
  // The body has no fixtures yet, so it gets its mass with no inertia; Create and Detach apply the
  // mass again as colliders come and go.
  impl_->ApplyMass(body);
  // Colliders below this body that already exist move onto it.
  impl_->RefreshAll();
}

void Physics2DWorld::RemoveBody(Rigidbody2D& body) {
  auto& list = impl_->bodies;
  list.erase(std::remove(list.begin(), list.end(), &body), list.end());
  Rigidbody2D::Link& link = body.link_;
  if (link.body) {
    // A later activation resumes the motion it had.
    body.def_.velocity = FromB2(link.body->GetLinearVelocity());
    // Its colliders stay switched on: they join another body at the next synchronisation, and
    // their touches carry over rather than being reported again.
    for (Collider2D* c : impl_->colliders) {
      // DestroyBody below frees the body's fixtures as well. Clearing these pointers first keeps a
      // later Detach from touching a freed fixture, and the missing fixture makes the next Refresh
      // build a new one.
      if (c->link_.holder == &body) {
        c->link_.holder = nullptr;
        c->link_.fixture = nullptr;
      }
    }
    impl_->rebuilding = true;
    impl_->world.DestroyBody(link.body);
    impl_->rebuilding = false;
  }
  link = {};
}

void Physics2DWorld::UpdateBodySettings(Rigidbody2D& body) {
  b2Body* b = body.link_.body;
  if (!b)
    return;
  const Rigidbody2DDef& d = body.def_;
  if (b->GetType() != ToB2(d.type)) {
    // SetType destroys the body's contacts. With the flag set, their pairs are kept as
    // unconfirmed, so a touch that continues is not reported as a new one.
    impl_->rebuilding = true;
    b->SetType(ToB2(d.type));
    impl_->rebuilding = false;
  }
  b->SetGravityScale(d.gravityScale);
  b->SetFixedRotation(d.fixedRotation);
  // This must come last: SetType and SetFixedRotation can make Box2D recompute the mass from the
  // fixtures' density, which would replace the mass asked for.
  impl_->ApplyMass(body);
}

void Physics2DWorld::AddCollider(Collider2D& collider) {
  if (collider.link_.world)
    return;
  collider.link_.world = this;
  collider.link_.id = impl_->nextId++;
  impl_->colliders.push_back(&collider);
  impl_->Refresh(collider);
}

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
  auto& list = impl_->colliders;
  list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
  // The order matters. Detach ends the live contacts, ForgetPairs then clears whatever is still
  // stored under this id, and only after that may the link holding the id be reset.
  impl_->Detach(collider);
  impl_->ForgetPairs(collider.link_.id);
  collider.link_ = {};
}

void Physics2DWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b)
    return;
  // A pair already in the map is either still touching or was marked false by a rebuild. Both
  // cases end up true and queue nothing, so only a pair that is new to the map makes an event.
  auto [it, inserted] = touching.try_emplace(MakeKey(a->link_.id, b->link_.id), true);
  if (!inserted) {
    it->second = true;
    return;
  }
  QueuedEvent e{.a = a, .b = b, .idA = a->link_.id, .idB = b->link_.id};
  if (fa->IsSensor() || fb->IsSensor()) {
    e.kind = EventKind::Overlap;
  } else {
    e.kind = EventKind::Contact;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Two boxes meeting along an edge give two points, and their mean is the middle of that edge:
    // (1, 0) and (3, 0) give (2, 0).
    int count = contact->GetManifold()->pointCount;
    b2Vec2 p(0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
      p += wm.points[i];
    if (count > 0) {
      p *= 1.0f / static_cast<float>(count);
    } else {
      p = 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
    }
    e.point = FromB2(p);
    e.normal = FromB2(wm.normal);
    // Velocities are taken at the contact point, so spin counts: a body turning in place still has
    // a velocity at its rim.
    e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                                fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  events.push_back(std::move(e));
}

void Physics2DWorld::Impl::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b)
    return;
  auto it = touching.find(MakeKey(a->link_.id, b->link_.id));
  if (it == touching.end())
    return;
  // A pair kept as false is settled by the next step: BeginContact sets it back to true, or
  // DropUnconfirmedPairs removes it.
  if (rebuilding) {
    it->second = false;
  } else {
    touching.erase(it);
  }
}

void Physics2DWorld::Impl::SyncTransforms() {
  std::vector<Rigidbody2D*> bodyList = bodies;
  for (Rigidbody2D* b : bodyList)
    PushBody(*b);
  RefreshAll();
}

void Physics2DWorld::Impl::PushBody(Rigidbody2D& body) {
  Rigidbody2D::Link& link = body.link_;
  if (!link.body)
    return;
  Transform& t = body.GetTransform();
  Vec3 position = t.Position();
  Quaternion rotation = t.Rotation();
  // WriteBack records the transform it leaves behind, so a body moved only by physics compares
  // equal here and is not pushed back into Box2D.
  if (position == link.syncedPosition && SameRotation(rotation, link.syncedRotation))
    return;
  if (!Finite(position.xy())) {
    Log::Warning("Rigidbody2D on '" + body.Object().Name() +
                 "': the transform is not finite; the body stays where it was.");
    link.syncedPosition = position;
    link.syncedRotation = rotation;
    return;
  }
  float angle = AngleOf(rotation);
  // SetTransform changes the pose and leaves the velocity alone, so a moved body carries on with
  // its motion.
  link.body->SetTransform(b2Vec2(position.x, position.y), angle);
  link.syncedPosition = position;
  link.syncedRotation = rotation;
  // Recording the pushed pose as Box2D's own lets WriteBack see only what the step adds to it.
  link.syncedBodyPosition = position.xy();
  link.syncedBodyAngle = angle;
}

void Physics2DWorld::Impl::RefreshAll() {
  std::vector<Collider2D*> list = colliders;
  for (Collider2D* c : list)
    Refresh(*c);
}

Rigidbody2D* Physics2DWorld::Impl::FindHolder(const Collider2D& collider) {
  // The search starts at the collider's own object and goes up, so the nearest live body wins. A
  // Rigidbody2D without a Box2D body is passed over, and a parent's body may take the collider
  // instead.
  for (const SceneObject* o = &collider.Object(); o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* body = dynamic_cast<Rigidbody2D*>(component.get());
      if (body && body->link_.body)
        return body;
    }
  }
  return nullptr;
}

std::optional<BodyShape> Physics2DWorld::Impl::ShapeOf(Collider2D& collider, Rigidbody2D* holder) {
  Collider2D::Link& link = collider.link_;
  Transform& ct = collider.GetTransform();
  // Without a holder the collider's own transform is the frame, so the angle comes out as zero and
  // the centre is just the scaled offset.
  const Transform& frame = holder ? holder->GetTransform() : ct;
  Vec2 framePosition = frame.Position().xy();
  float frameAngle = AngleOf(frame.Rotation());
  ColliderGeometry2D geometry = collider.LocalGeometry();
  Vec3 scale = ct.LossyScale();

  BodyShape s;
  s.shape = geometry.shape;
  Vec2 worldCenter = ct.TransformPoint(Vec3(geometry.offset)).xy();
  // Undoes the body's position, then its rotation. For a body at (2, 0) turned by 90 degrees, a
  // world centre of (2, 3) gives the difference (0, 3), which turned back is (3, 0).
  s.center = Rotate(worldCenter - framePosition, -frameAngle);
  s.angle = WrapAngle(AngleOf(ct.Rotation()) - frameAngle);
  // The absolute value allows for mirrored objects: a size of 1 at scale -2 gives a half size of
  // 1, not -1.
  s.halfSize = {std::abs(geometry.size.x * scale.x) * 0.5f,
                std::abs(geometry.size.y * scale.y) * 0.5f};
  // A circle cannot be stretched, so the larger axis scale wins: radius 0.5 at scale (1, 3)
  // becomes 1.5.
  s.radius = std::abs(geometry.radius) * std::max(std::abs(scale.x), std::abs(scale.y));

  const std::string& name = collider.Object().Name();
  if (!Finite(s.center) || !Finite(s.halfSize) || !std::isfinite(s.radius) ||
      !std::isfinite(s.angle)) {
    link.badShapeLog.Warning(std::string(collider.TypeName()) + " on '" + name +
                             "': its transform is not finite; it collides with nothing.");
    return std::nullopt;
  }
  // Only the measure that belongs to the shape is tested, as a circle has no use for a half size
  // nor a box for a radius.
  bool tooSmall = s.shape == ColliderShape2D::Box
                      ? (s.halfSize.x < MIN_EXTENT || s.halfSize.y < MIN_EXTENT)
                      : s.radius < MIN_EXTENT;
  if (tooSmall) {
    link.badShapeLog.Warning(std::string(collider.TypeName()) + " on '" + name +
                             "': scaled to almost nothing; using the smallest size Box2D handles.");
    s.halfSize = {std::max(s.halfSize.x, MIN_EXTENT), std::max(s.halfSize.y, MIN_EXTENT)};
    s.radius = std::max(s.radius, MIN_EXTENT);
  }
  return s;
}

void Physics2DWorld::Impl::Refresh(Collider2D& collider) {
  Collider2D::Link& link = collider.link_;
  Rigidbody2D* holder = FindHolder(collider);

  // A collider with a static body of its own moves that body; its shape stays in the body's frame.
  if (!holder && link.ownBody && link.fixture) {
    Transform& t = collider.GetTransform();
    Vec3 position = t.Position();
    float angle = AngleOf(t.Rotation());
    if ((position != link.pushedPosition || angle != link.pushedAngle) && Finite(position.xy())) {
      // Moving the static body keeps its fixture and contacts, so dragging such a collider about
      // does not cost a rebuild.
      link.ownBody->SetTransform(b2Vec2(position.x, position.y), angle);
      link.pushedPosition = position;
      link.pushedAngle = angle;
    }
  }

  std::optional<BodyShape> shape = ShapeOf(collider, holder);
  // The comparison is with the values of the last build, not of the last call, so slow drift adds
  // up: moving 0.00003 each time triggers a rebuild on the fourth, when 0.00012 exceeds the
  // tolerance.
  if (link.fixture && link.holder == holder && !link.shapeDirty && shape) {
    bool same = Near(shape->center, link.builtCenter) &&
                std::abs(WrapAngle(shape->angle - link.builtAngle)) <= SHAPE_TOLERANCE &&
                Near(shape->halfSize, link.builtHalfSize) &&
                std::abs(shape->radius - link.builtRadius) <= SHAPE_TOLERANCE;
    if (same)
      return;
  }
  // When no valid shape is left, nothing is created afterwards; the marked pairs then go
  // unconfirmed and are dropped after the next step.
  rebuilding = true;
  Detach(collider);
  rebuilding = false;
  if (shape)
    Create(collider, holder, *shape);
}

void Physics2DWorld::Impl::Detach(Collider2D& collider) {
  Collider2D::Link& link = collider.link_;
  // Destroying a collider's own body takes the fixture with it, so only a fixture on a holder's
  // body is destroyed by itself.
  if (link.ownBody) {
    world.DestroyBody(link.ownBody);
  } else if (link.fixture && link.holder && link.holder->link_.body) {
    link.holder->link_.body->DestroyFixture(link.fixture);
    // DestroyFixture makes Box2D recompute the mass from density, so the requested mass has to be
    // set again.
    ApplyMass(*link.holder);
  }
  link.ownBody = nullptr;
  link.fixture = nullptr;
  link.holder = nullptr;
}

void Physics2DWorld::Impl::Create(Collider2D& collider, Rigidbody2D* holder,
                                  const BodyShape& shape) {
  Collider2D::Link& link = collider.link_;
  b2Body* body = nullptr;
  if (holder) {
    body = holder->link_.body;
  } else {
    Transform& t = collider.GetTransform();
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = ToB2(t.Position().xy());
    bd.angle = AngleOf(t.Rotation());
    body = world.CreateBody(&bd);
    link.ownBody = body;
    // Storing the pose used for creation keeps the next Refresh from seeing it as a move.
    link.pushedPosition = t.Position();
    link.pushedAngle = bd.angle;
  }

  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fd;
  if (shape.shape == ColliderShape2D::Box) {
    // A body's fixture has no transform of its own, so the centre and angle within the body are
    // built into the polygon's vertices.
    box.SetAsBox(shape.halfSize.x, shape.halfSize.y, ToB2(shape.center), shape.angle);
    fd.shape = &box;
  } else {
    circle.m_p = ToB2(shape.center);
    circle.m_radius = shape.radius;
    fd.shape = &circle;
  }
  // Density only spreads the mass; the body's mass is set from its Rigidbody2D.
  fd.density = 1.0f;
  fd.friction = collider.Friction();
  fd.restitution = collider.Bounciness();
  fd.isSensor = collider.IsTrigger();
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  // CreateFixture clones the shape, so the local box or circle may go out of scope afterwards.
  link.fixture = body->CreateFixture(&fd);
  link.holder = holder;
  link.builtCenter = shape.center;
  link.builtAngle = shape.angle;
  link.builtHalfSize = shape.halfSize;
  link.builtRadius = shape.radius;
  link.shapeDirty = false;
  if (holder)
    ApplyMass(*holder);
}

void Physics2DWorld::Impl::ApplyMass(Rigidbody2D& body) {
  b2Body* b = body.link_.body;
  // In Box2D only dynamic bodies have mass; for the other types there is nothing to set.
  if (!b || b->GetType() != b2_dynamicBody)
    return;
  // Recomputes mass, centre and inertia from the fixtures at density 1, which clears the effect of
  // an earlier SetMassData.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  float mass = body.def_.mass;
  // A box of 1 by 2 has a computed mass of 2. If 6 is asked for, the inertia is multiplied by 3
  // while the centre stays where the shapes put it.
  if (md.mass > 0.0f) {
    // Keep the shapes' distribution, scaled to the mass asked for.
    md.I *= mass / md.mass;
  } else {
    md.center = b2Vec2(0.0f, 0.0f);
    md.I = 0.0f;
  }
  md.mass = mass;
  b->SetMassData(&md);
}

void Physics2DWorld::Impl::ForgetPairs(std::uint64_t id) {
  for (auto it = touching.begin(); it != touching.end();) {
    // Erasing returns the next iterator, so the loop advances in exactly one of the two branches.
    // Entries marked false by an earlier rebuild are caught here too, since no EndContact will
    // come for them.
    it = (it->first.first == id || it->first.second == id) ? touching.erase(it) : std::next(it);
  }
  for (auto it = kinematicOverlaps.begin(); it != kinematicOverlaps.end();) {
    it = (it->first == id || it->second == id) ? kinematicOverlaps.erase(it) : std::next(it);
  }
}

void Physics2DWorld::Impl::DropUnconfirmedPairs() {
  // No event is sent for a dropped pair, but once it is gone a later touch counts as new.
  std::erase_if(touching, [](const auto& entry) { return !entry.second; });
}

void Physics2DWorld::Impl::FindKinematicOverlaps() {
  // Box2D makes contacts only where one side is dynamic. Triggers must still hear kinematic
  // bodies moving through static colliders and through each other.
  std::set<PairKey> now;
  for (Rigidbody2D* rb : bodies) {
    b2Body* body = rb->link_.body;
    if (!body || body->GetType() != b2_kinematicBody)
      continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      FixtureQuery query;
      world.QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : query.found) {
        b2Body* other = g->GetBody();
        // Box2D already reports pairs with a dynamic side through BeginContact; taking them here
        // as well would announce them twice.
        if (other == body || other->GetType() == b2_dynamicBody)
          continue;
        if (!f->IsSensor() && !g->IsSensor())
          continue;
        // The query matched bounding boxes only, so the real shapes are tested. Box and circle
        // shapes have a single child, hence index 0.
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                           other->GetTransform()))
          continue;
        Collider2D* a = ColliderOf(f);
        Collider2D* b = ColliderOf(g);
        if (!a || !b)
          continue;
        PairKey key = MakeKey(a->link_.id, b->link_.id);
        // Two kinematic bodies find each other once from each side, and the failed insert drops
        // the second find. A pair already in kinematicOverlaps was overlapping last step and is no
        // news.
        if (!now.insert(key).second || kinematicOverlaps.count(key))
          continue;
        events.push_back(
            {.a = a,
             .b = b,
             .idA = a->link_.id,
             .idB = b->link_.id,
             .kind = EventKind::Overlap,
             .point = FromB2(0.5f * (f->GetAABB(0).GetCenter() + g->GetAABB(0).GetCenter()))});
      }
    }
  }
  // Pairs that have parted are absent from the new set, so they are reported again if they meet
  // later.
  kinematicOverlaps.swap(now);
}

void Physics2DWorld::Impl::WriteBack() {
  for (Rigidbody2D* rb : bodies) {
    Rigidbody2D::Link& link = rb->link_;
    if (!link.body || link.body->GetType() == b2_staticBody)
      continue;
    Vec2 position = FromB2(link.body->GetPosition());
    float angle = link.body->GetAngle();
    // A body the step did not move leaves its transform unwritten.
    if (position == link.syncedBodyPosition && angle == link.syncedBodyAngle)
      continue;
    Transform& t = rb->GetTransform();
    // Box2D knows nothing of z, so the object keeps its own depth.
    if (position != link.syncedBodyPosition)
      t.SetPosition(Vec3(position, t.Position().z));
    // Only the change is applied: going from 0.5 to 0.6 radians turns the object by about 5.7
    // degrees.
    if (angle != link.syncedBodyAngle) {
      // Turn about world z only, keeping any tilt the object has.
      float turn = WrapAngle(angle - link.syncedBodyAngle) * 180.0f / PI;
      t.SetRotation(Quaternion::AngleAxis(turn, {0.0f, 0.0f, 1.0f}) * t.Rotation());
    }
    // Read back from the transform rather than taken from the values just set, because setting may
    // round them and PushBody compares exactly.
    link.syncedPosition = t.Position();
    link.syncedRotation = t.Rotation();
    link.syncedBodyPosition = position;
    link.syncedBodyAngle = angle;
  }
}

void Physics2DWorld::Impl::DeliverEvents() {
  std::vector<QueuedEvent> batch;
  // The queue is emptied before any handler runs, so events queued meanwhile wait for the next
  // delivery instead of changing the list being walked.
  batch.swap(events);
  for (const QueuedEvent& e : batch) {
    Deliver(e, Side::A);
    Deliver(e, Side::B);
  }
}

namespace {
bool Live(const Ref<Collider2D>& ref, std::uint64_t id, std::uint64_t currentId) {
  Collider2D* c = ref.Get();
  return c && id == currentId && c->IsActiveAndEnabled() && !DestroyPending(c->Object());
}
}  // namespace

void Physics2DWorld::Impl::Deliver(const QueuedEvent& e, Side side) {
  const bool sideA = side == Side::A;
  const Ref<Collider2D>& self = sideA ? e.a : e.b;
  const Ref<Collider2D>& other = sideA ? e.b : e.a;
  std::uint64_t selfId = sideA ? e.idA : e.idB;
  std::uint64_t otherId = sideA ? e.idB : e.idA;
  auto bothLive = [&] {
    // Both references are checked before link_ is read through them, as either collider may be
    // gone by now.
    return self && other && Live(self, selfId, self->link_.id) &&
           Live(other, otherId, other->link_.id);
  };
  if (!bothLive())
    return;

  // The collider's own object hears it, and so does the object holding its body.
  std::vector<Ref<SceneScript>> listeners;
  auto collect = [&listeners](const SceneObject& object) {
    for (const auto& component : object.Components()) {
      auto* script = dynamic_cast<SceneScript*>(component.get());
      // When collider and body sit on the same object, both passes find the same scripts; this
      // check lets each hear the event once.
      if (script && std::find(listeners.begin(), listeners.end(), script) == listeners.end())
        listeners.emplace_back(script);
    }
  };
  collect(self->Object());
  if (Rigidbody2D* holder = self->link_.holder)
    collect(holder->Object());

  // The list was complete before the first call, so handlers may add or remove components without
  // disturbing the loop. A script added by one of them does not hear this event.
  for (const Ref<SceneScript>& ref : listeners) {
    // An earlier handler may have destroyed or switched off either side.
    if (!bothLive())
      return;
    SceneScript* script = ref.Get();
    if (!script || !script->IsActiveAndEnabled())
      continue;
    if (e.kind == EventKind::Overlap) {
      script->OnOverlapBegin(*other);
    } else {
      // The event is stored from a's point of view. For side B the signs flip, so a normal of (0,
      // 1) becomes (0, -1) and still points from the listener's collider to the other.
      Contact2D contact{.collider = self.Get(),
                        .otherCollider = other.Get(),
                        .otherRigidbody = other->link_.holder,
                        .point = e.point,
                        .normal = sideA ? e.normal : -e.normal,
                        .relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity};
      script->OnContactBegin(contact);
    }
  }
}

}  // namespace engine

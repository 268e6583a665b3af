/*
 * Mirrors active bodies and colliders into a Bullet world, steps it and answers ray casts. Before
 * a step or cast, changed transforms are pushed to the bodies, then each collider is compared with
 * the box it was last built from and rebuilt if it differs. After a step, the poses of dynamic
 * bodies go back to their transforms. A shape is a child of a compound, either its rigid body's or
 * one on a static body of its own. The Link structs hold the pointers, but the world creates and
 * deletes what they point to.
 */
#include "engine/physics3d/Physics3DWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Rigidbody3D.h"

namespace engine {
namespace {
// Differences below this do not rebuild a shape: transforms read back after a step carry
// rounding noise, and a rebuild re-adds the body to the world.
constexpr float SHAPE_TOLERANCE = 1e-4f;
// Smallest half edge a box may get: a size of 1 scaled by 0.001 gives 0.0005 and is raised to
// this.
constexpr float MIN_HALF_EXTENT = 0.001f;

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}

Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}

Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Exact, unlike NearRotation, to detect that a transform was written since the last sync. Here q
// and -q differ, which costs no more than a redundant push.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool Near(Vec3 a, Vec3 b) {
  return std::abs(a.x - b.x) <= SHAPE_TOLERANCE && std::abs(a.y - b.y) <= SHAPE_TOLERANCE &&
         std::abs(a.z - b.z) <= SHAPE_TOLERANCE;
}

// q and -q are the same rotation.
bool NearRotation(const Quaternion& a, const Quaternion& b) {
  // For unit quaternions |dot| is the cosine of half the angle between them. It falls 1e-4 short
  // of 1 at a turn of about 1.6 degrees, so smaller turns keep the built shape. Refresh compares
  // with the built rotation, so small turns add up until they pass the limit.
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  return std::abs(std::abs(dot) - 1.0f) <= SHAPE_TOLERANCE;
}

// Carries no scale; BoxOf works the scale into the half sizes instead.
btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// A collider's box in the frame of the body that carries it.
struct BodyBox {
  Vec3 center;
  Quaternion rotation;
  Vec3 halfSize;
};
}  // namespace

struct Physics3DWorld::Impl {
  explicit Impl(Physics3DWorldDef d)
      : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(ToBt(d.gravity));
  }

  void SyncTransforms();
  void PushBody(Rigidbody3D& body);
  void Refresh(Collider3D& collider);
  void RefreshAll();
  void Detach(Collider3D& collider);
  void Create(Collider3D& collider, Rigidbody3D* holder, const BodyBox& box);
  std::optional<BodyBox> BoxOf(Collider3D& collider, Rigidbody3D* holder);
  void ApplySettings(Rigidbody3D& body);
  void WriteBack();
  static Rigidbody3D* FindHolder(const Collider3D& collider);

  // The world below keeps pointers to these four, so they are declared before it: members are
  // built in this order and destroyed in reverse.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::vector<Rigidbody3D*> bodies;
  std::vector<Collider3D*> colliders;
};

namespace {
// The nearest hit among colliders whose object's layer is in the mask. Layers are judged per
// collider here, because the colliders of one body may sit on different layers. That also keeps
// rays clear of Bullet's two-way group/mask check, which would need every body's own mask to
// contain the ray's group.
class LayerRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask)
      : ClosestRayResultCallback(from, to), mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != nullptr;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    Collider3D* c = ColliderOf(result);
    // Returning the current closest fraction leaves the search range unshortened, so a collider
    // behind a masked-out one can still be hit.
    if (!c || (mask_ & LayerBit(*c)) == 0)
      return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  Collider3D* collider = nullptr;

 private:
  static Collider3D* ColliderOf(const btCollisionWorld::LocalRayResult& result) {
    const auto* compound =
        dynamic_cast<const btCompoundShape*>(result.m_collisionObject->getCollisionShape());
    if (!compound || compound->getNumChildShapes() == 0)
      return nullptr;
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    if (child < 0 || child >= compound->getNumChildShapes())
      return nullptr;
    // Looked up through the child's user pointer, set in Create, because removing a child can
    // change the indices of the others.
    return static_cast<Collider3D*>(compound->getChildShape(child)->getUserPointer());
  }

  static std::uint32_t LayerBit(const Collider3D& c) {
    int layer = c.Object().layer;
    // A layer outside 0..31 would make the shift undefined, so it counts as layer 0. Layer 2 gives
    // 1u << 2 = 4, the bit the default mask leaves out.
    if (layer < 0 || layer > 31)
      layer = 0;
    return 1u << layer;
  }

  std::uint32_t mask_;
};
}  // namespace

Physics3DWorld::Physics3DWorld(Engine& engine) : Physics3DWorld(engine, Physics3DWorldDef{}) {}

Physics3DWorld::Physics3DWorld(Engine& engine, Physics3DWorldDef def)
    : impl_(std::make_unique<Impl>(def)) {
  (void)engine;
}

Physics3DWorld::~Physics3DWorld() {
  // Components that outlive the world let go of their Bullet objects here.
  std::vector<Collider3D*> colliders = impl_->colliders;
  // RemoveCollider and RemoveBody erase from the registered lists, so the loops run over copies.
  // They also clear each link, so a component destroyed after the world finds no world to call.
  for (Collider3D* c : colliders)
    RemoveCollider(*c);
  std::vector<Rigidbody3D*> bodies = impl_->bodies;
  for (Rigidbody3D* b : bodies)
    RemoveBody(*b);
}

Vec3 Physics3DWorld::Gravity() const {
  return FromBt(impl_->world.getGravity());
}

void Physics3DWorld::SetGravity(Vec3 gravity) {
  if (!Finite(gravity)) {
    Log::Warning("Physics3DWorld: ignored a gravity that is not finite.");
    return;
  }
  // Bodies with gravity switched off carry their own zero gravity and are left alone.
  impl_->world.setGravity(ToBt(gravity));
}

void Physics3DWorld::FixedStep(float seconds) {
  // Written as a negated test so that NaN is refused too.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    Log::Warning("Physics3DWorld: ignored a step that is not a positive time.");
    return;
  }
  // Transforms set by code must reach Bullet before the step; WriteBack would otherwise overwrite
  // those of dynamic bodies with the old course.
  impl_->SyncTransforms();
  // No sub-steps: the engine's fixed step is the physics step.
  impl_->world.stepSimulation(seconds, 0);
  impl_->WriteBack();
}

void Physics3DWorld::SyncTransforms() {
  impl_->SyncTransforms();
}

bool Physics3DWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                             int layerMask) {
  float length = direction.Length();
  if (!Finite(origin) || !Finite(direction) || !(length > 0.0f) || std::isnan(maxDistance)) {
    Log::Warning(
        "Physics3DWorld: Raycast needs a finite origin, a non-zero direction and a "
        "distance; nothing was cast.");
    return false;
  }
  if (maxDistance <= 0.0f || impl_->colliders.empty())
    return false;
  // Must come before the bounds are read, so that both bounds and shapes reflect moves made since
  // the last step.
  impl_->SyncTransforms();
  Vec3 unit = direction / length;

  // An endless ray stops just past the farthest corner of everything there is, which keeps the
  // hit fraction precise.
  btVector3 low;
  btVector3 high;
  impl_->broadphase.getBroadphaseAabb(low, high);
  float reach = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of corner choose high or low per axis: corner 5, binary 101, is high x,
    // low y, high z.
    Vec3 p{(corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
           (corner & 4) ? high.z() : low.z()};
    reach = std::max(reach, Vec3::Distance(p, origin));
  }
  // If the farthest corner is 20 units away, an infinite distance becomes 21 and a limit of 5
  // stays 5. A hit at fraction 0.5 of 21 units is then 10.5 away.
  float castLength = std::min(maxDistance, reach + 1.0f);

  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + unit * castLength);
  LayerRayCallback callback(from, to, static_cast<std::uint32_t>(layerMask));
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.collider)
    return false;

  float distance = callback.m_closestHitFraction * castLength;
  hit.point = origin + unit * distance;
  hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
  hit.distance = distance;
  hit.collider = callback.collider;
  hit.rigidbody = callback.collider->link_.holder;
  hit.object = &callback.collider->Object();
  return true;
}

void Physics3DWorld::AddBody(Rigidbody3D& body) {
  if (body.link_.body)
    return;
  Rigidbody3D::Link& link = body.link_;
  link.world = this;
  link.compound = new btCompoundShape();
  btRigidBody::btRigidBodyConstructionInfo info(body.def_.mass, nullptr, link.compound);
  link.body = new btRigidBody(info);
  link.body->setUserPointer(&body);
  const Transform& t = body.GetTransform();
  link.body->setWorldTransform(PoseOf(t));
  link.body->setInterpolationWorldTransform(PoseOf(t));
  link.body->setLinearVelocity(ToBt(body.def_.velocity));
  link.syncedPosition = t.Position();
  link.syncedRotation = t.Rotation();
  impl_->bodies.push_back(&body);
  impl_->ApplySettings(body);
  // Colliders below this body that already exist move onto it.
  impl_->RefreshAll();
}

void Physics3DWorld::RemoveBody(Rigidbody3D& body) {
  auto& list = impl_->bodies;
  list.erase(std::remove(list.begin(), list.end(), &body), list.end());
  Rigidbody3D::Link& link = body.link_;
  if (link.body) {
    // AddBody starts the next Bullet body from this value, so the linear velocity survives
    // switching the component off and on.
    body.def_.velocity = FromBt(link.body->getLinearVelocity());
    // Its colliders stay on; they become static or join another body at the next synchronisation.
    for (Collider3D* c : impl_->colliders) {
      if (c->link_.holder == &body) {
        // The shape is deleted, not moved, because its box was computed in this body's frame. With
        // shape null, the next Refresh builds a new one for whichever holder it finds then.
        link.compound->removeChildShape(c->link_.shape);
        delete c->link_.shape;
        c->link_.shape = nullptr;
        c->link_.holder = nullptr;
      }
    }
    if (link.body->isInWorld())
      impl_->world.removeRigidBody(link.body);
    delete link.body;
    delete link.compound;
  }
  link = {};
}

void Physics3DWorld::UpdateBodySettings(Rigidbody3D& body) {
  if (body.link_.body)
    impl_->ApplySettings(body);
}

void Physics3DWorld::AddCollider(Collider3D& collider) {
  if (collider.link_.world)
    return;
  collider.link_.world = this;
  impl_->colliders.push_back(&collider);
  impl_->Refresh(collider);
}

void Physics3DWorld::RemoveCollider(Collider3D& collider) {
  auto& list = impl_->colliders;
  list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
  impl_->Detach(collider);
  collider.link_ = {};
}

void Physics3DWorld::Impl::ApplySettings(Rigidbody3D& rb) {
  btRigidBody* body = rb.link_.body;
  const Rigidbody3DDef& d = rb.def_;
  // Bullet takes changes of type and mass cleanly only outside the world.
  if (body->isInWorld())
    world.removeRigidBody(body);
  int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (d.isKinematic) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // With zero mass, forces and contacts cannot move the body. The velocities are cleared so that
    // none is left over when it becomes dynamic again.
    body->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  } else {
    body->setCollisionFlags(flags);
    // Used while the body has no shape to compute from: the inertia of a solid unit cube, m / 6
    // per axis, so mass 6 gives 1.
    btVector3 inertia(d.mass / 6.0f, d.mass / 6.0f, d.mass / 6.0f);
    if (rb.link_.compound->getNumChildShapes() > 0)
      rb.link_.compound->calculateLocalInertia(d.mass, inertia);
    body->setMassProps(d.mass, inertia);
  }
  body->updateInertiaTensor();
  body->setDamping(d.linearDamping, d.angularDamping);
  body->setLinearFactor(ToBt(d.linearFactor));
  body->setAngularFactor(ToBt(d.angularFactor));
  if (d.useGravity && !d.isKinematic) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    // The flag makes both addRigidBody and the world's setGravity pass the body over, so the zero
    // set here stays.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  body->forceActivationState(DISABLE_DEACTIVATION);
  // Adding gives the body the world's gravity unless it opted out above.
  world.addRigidBody(body);
}

void Physics3DWorld::Impl::SyncTransforms() {
  std::vector<Rigidbody3D*> list = bodies;
  // Bodies go first, so a body re-added while its colliders are refreshed enters the world at its
  // current pose.
  for (Rigidbody3D* b : list)
    PushBody(*b);
  RefreshAll();
}

void Physics3DWorld::Impl::PushBody(Rigidbody3D& rb) {
  Rigidbody3D::Link& link = rb.link_;
  if (!link.body)
    return;
  const Transform& t = rb.GetTransform();
  Vec3 position = t.Position();
  Quaternion rotation = t.Rotation();
  // WriteBack records what the transform returned, so a difference here means it was moved since
  // and the body must jump to it.
  if (position == link.syncedPosition && SameRotation(rotation, link.syncedRotation))
    return;
  link.syncedPosition = position;
  link.syncedRotation = rotation;
  if (!Finite(position)) {
    Log::Warning("Rigidbody3D on '" + rb.Object().Name() +
                 "': the transform is not finite; the body stays where it was.");
    return;
  }
  link.body->setWorldTransform(PoseOf(t));
  link.body->setInterpolationWorldTransform(PoseOf(t));
  // Without this, a ray cast before the next step would test the old bounds.
  world.updateSingleAabb(link.body);
}

void Physics3DWorld::Impl::RefreshAll() {
  std::vector<Collider3D*> list = colliders;
  for (Collider3D* c : list)
    Refresh(*c);
}

Rigidbody3D* Physics3DWorld::Impl::FindHolder(const Collider3D& collider) {
  for (const SceneObject* o = &collider.Object(); o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* body = dynamic_cast<Rigidbody3D*>(component.get());
      // A Rigidbody3D without a live Bullet body is passed over, and the search goes on through
      // the parents.
      if (body && body->link_.body)
        return body;
    }
  }
  return nullptr;
}

std::optional<BodyBox> Physics3DWorld::Impl::BoxOf(Collider3D& collider, Rigidbody3D* holder) {
  const Transform& ct = collider.GetTransform();
  // Without a holder the collider is its own frame, so moving or turning it leaves the box
  // unchanged and Refresh need only push the pose.
  const Transform& frame = holder ? holder->GetTransform() : ct;
  Quaternion frameInverse = frame.Rotation().Inverse();
  Vec3 scale = ct.LossyScale();
  Vec3 size = collider.LocalBoxSize();

  BodyBox box;
  // The world offset turned into the frame: an unrotated holder at (10, 0, 0) and a collider at
  // (12, 0, 0) with a zero center give (2, 0, 0).
  box.center = frameInverse.Rotate(ct.TransformPoint(collider.Center()) - frame.Position());
  box.rotation = frameInverse * ct.Rotation();
  // A mirrored scale must not give a negative extent: size 2 with scale -3 gives |-6| * 0.5 = 3.
  box.halfSize = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f,
                  std::abs(size.z * scale.z) * 0.5f};
  Collider3D::Link& link = collider.link_;
  if (!Finite(box.center) || !Finite(box.halfSize)) {
    link.badShapeLog.Warning(std::string(collider.TypeName()) + " on '" + collider.Object().Name() +
                             "': its transform is not finite; it collides with nothing.");
    return std::nullopt;
  }
  if (box.halfSize.x < MIN_HALF_EXTENT || box.halfSize.y < MIN_HALF_EXTENT ||
      box.halfSize.z < MIN_HALF_EXTENT) {
    link.badShapeLog.Warning(std::string(collider.TypeName()) + " on '" + collider.Object().Name() +
                             "': scaled to almost nothing; using the smallest size it can have.");
    box.halfSize = {std::max(box.halfSize.x, MIN_HALF_EXTENT),
                    std::max(box.halfSize.y, MIN_HALF_EXTENT),
                    std::max(box.halfSize.z, MIN_HALF_EXTENT)};
  }
  return box;
}

void Physics3DWorld::Impl::Refresh(Collider3D& collider) {
  Collider3D::Link& link = collider.link_;
  Rigidbody3D* holder = FindHolder(collider);

  // A static collider moves its own body; its box stays in that body's frame.
  if (!holder && link.ownBody) {
    const Transform& t = collider.GetTransform();
    Vec3 position = t.Position();
    Quaternion rotation = t.Rotation();
    if ((position != link.pushedPosition || !SameRotation(rotation, link.pushedRotation)) &&
        Finite(position)) {
      link.ownBody->setWorldTransform(PoseOf(t));
      world.updateSingleAabb(link.ownBody);
      link.pushedPosition = position;
      link.pushedRotation = rotation;
    }
  }

  std::optional<BodyBox> box = BoxOf(collider, holder);
  // The shape is kept only if holder, box and flag are all unchanged. The flag catches edits
  // smaller than the tolerance.
  if (link.shape && link.holder == holder && !link.shapeDirty && box &&
      Near(box->center, link.builtCenter) && NearRotation(box->rotation, link.builtRotation) &&
      Near(box->halfSize, link.builtHalfSize))
    return;
  Detach(collider);
  if (box)
    Create(collider, holder, *box);
}

void Physics3DWorld::Impl::Detach(Collider3D& collider) {
  Collider3D::Link& link = collider.link_;
  if (link.ownBody) {
    if (link.ownBody->isInWorld())
      world.removeRigidBody(link.ownBody);
    delete link.ownBody;
    delete link.ownCompound;
  } else if (link.shape && link.holder && link.holder->link_.body) {
    link.holder->link_.compound->removeChildShape(link.shape);
    ApplySettings(*link.holder);
  }
  // A Bullet compound does not own its children, so the shape is deleted separately, once nothing
  // refers to it. It may already be null, which delete accepts.
  delete link.shape;
  link.shape = nullptr;
  link.ownBody = nullptr;
  link.ownCompound = nullptr;
  link.holder = nullptr;
}

void Physics3DWorld::Impl::Create(Collider3D& collider, Rigidbody3D* holder, const BodyBox& box) {
  Collider3D::Link& link = collider.link_;
  link.shape = new btBoxShape(ToBt(box.halfSize));
  link.shape->setUserPointer(&collider);
  btTransform local(ToBt(box.rotation), ToBt(box.center));
  if (holder) {
    holder->link_.compound->addChildShape(local, link.shape);
    ApplySettings(*holder);
  } else {
    const Transform& t = collider.GetTransform();
    link.ownCompound = new btCompoundShape();
    link.ownCompound->addChildShape(local, link.shape);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, link.ownCompound);
    link.ownBody = new btRigidBody(info);
    // Set before adding, because Bullet takes the body's bounds from its pose at that moment.
    link.ownBody->setWorldTransform(PoseOf(t));
    world.addRigidBody(link.ownBody);
    link.pushedPosition = t.Position();
    link.pushedRotation = t.Rotation();
  }
  link.holder = holder;
  link.builtCenter = box.center;
  link.builtRotation = box.rotation;
  link.builtHalfSize = box.halfSize;
  link.shapeDirty = false;
}

void Physics3DWorld::Impl::WriteBack() {
  for (Rigidbody3D* rb : bodies) {
    Rigidbody3D::Link& link = rb->link_;
    // A kinematic body's transform leads and Bullet follows, so nothing is written back.
    if (!link.body || rb->def_.isKinematic)
      continue;
    const btTransform& pose = link.body->getWorldTransform();
    Transform& t = rb->GetTransform();
    t.SetPosition(FromBt(pose.getOrigin()));
    t.SetRotation(FromBt(pose.getRotation()));
    // Read back from the transform, not copied from the pose: if the transform rounds the value,
    // PushBody's exact comparison would take the difference for a move.
    link.syncedPosition = t.Position();
    link.syncedRotation = t.Rotation();
  }
}

}  // namespace engine

// The Bullet backend of the physics world.
//
// [SECTION] records: one Body per live collider (and per rigid body that has none)
// [SECTION] world set-up and pair filtering
// [SECTION] building and dropping records
// [SECTION] the physics step: mirroring transforms, stepping, contacts and zone entries
// [SECTION] ray casts
// [SECTION] rigid body calls
// [SECTION] character controller sweeps
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/height_field.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_shapes.h"
#include "platform/physics/rigid_body.h"

namespace ws {

namespace {

btVector3 bt(const vec3& v) {
    return {v.x, v.y, v.z};
}
vec3 ws3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const quat& q) {
    return {q.x, q.y, q.z, q.w};
}
quat wsq(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}

// Sweeps stop this far short of what they hit, so the next sweep does not start touching it.
constexpr float kSkin = 0.02f;
// Contact points closer than this count as touching, in metres.
constexpr float kTouchDistance = 0.01f;
// A kinematic thing that has kept still this many steps rests: the simulation no longer boxes it
// every step (a grazing herd's hit zones, an animal nobody sees), until it moves again.
constexpr int kRestAfterSteps = 8;

}  // namespace

// [SECTION] records

enum class Motion { Static, Kinematic, Dynamic };

struct Body {
    uint64_t id = 0;
    PhysicsWorld::Impl* world = nullptr;
    SceneObject* object = nullptr;
    Collider* collider = nullptr;  // null: a rigid body without a collider
    RigidBody* rigid = nullptr;    // set when this record is that body's
    Motion motion = Motion::Static;
    bool trigger = false;
    bool controller = false;  // a character controller: it boxes itself as it moves, and never rests
    int stillSteps = 0;       // steps since it last moved, while kinematic
    int layer = 0;
    bool scales = true;  // the object's scale applies to the shape (not to terrain or controllers)
    vec3 offset{0.0f};   // from the object's origin to the shape's, object space (scaled if `scales`)
    vec3 scale{1.0f};
    uint64_t version = 0;   // transform version last mirrored
    uint64_t bornStep = 0;  // moves before the first step after this are placement, not motion
    size_t slot = 0;        // index in the world's list of records that move like it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::vector<float> heights;  // the height field's own copy
    HeightFieldView field;       // over `heights`, for the character controllers' ground queries
    std::shared_ptr<Mesh> mesh;  // keeps the triangles' storage alive
    std::unique_ptr<btCollisionObject> object_;
    btRigidBody* dynamic() const {
        return motion == Motion::Dynamic ? static_cast<btRigidBody*>(object_.get()) : nullptr;
    }
};

namespace {
Body* bodyOf(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}
Body* bodyOf(const btBroadphaseProxy* p) {
    return p ? bodyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}
}  // namespace

// [SECTION] world set-up and pair filtering

// Contact manifolds and pair algorithms come from pools made up front; past them Bullet takes each
// from the heap. Even a thousand animals keep fewer than twenty manifolds, so Bullet's 4,096 of each
// would hold 4 MB that nothing uses.
namespace {
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

struct PhysicsWorld::Impl : btOverlapFilterCallback {
    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unordered_map<Body*, std::unique_ptr<Body>> bodies;
    std::vector<Body*> terrains;  // the height-field records, for the controllers' ground queries
    // The records by motion. A level holds thousands of static ones; each step only glances at
    // them for a changed transform, layer or trigger flag, while the others are mirrored in full.
    std::vector<Body*> still, moving;
    uint32_t matrix[kLayerCount];  // bit b of matrix[a]: layers a and b collide
    uint64_t nextId = 1;
    uint64_t steps = 0;
    uint64_t destroyed =
        0;  // records dropped so far, so a walk over record pointers knows when to look again
    struct PairKey {
        uint64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    std::unordered_set<PairKey, PairHash> touching;  // pairs that touched at the last step

    explicit Impl(PhysicsWorld& o) : owner(&o) {
        std::fill(std::begin(matrix), std::end(matrix), kAllLayers);
        world.getPairCache()->setOverlapFilterCallback(this);
        // Only moving things get their bounds recomputed each step; the thousands of static
        // trees are updated by hand when they move.
        world.setForceUpdateAllAabbs(false);
        // A moving thing's box in the broadphase reaches ahead along its motion by half its size,
        // so a walking animal's hit zones are re-sorted in the tree every few frames, not every one.
        broadphase.m_prediction = 1.0f;
        world.setGravity(bt(o.gravity()));
    }
    ~Impl() override {
        for (auto& [p, b] : bodies) {
            world.removeCollisionObject(b->object_.get());
            if (b->collider) b->collider->backend = nullptr;
            if (b->rigid) b->rigid->backend = nullptr;
        }
    }

    bool collide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }

    // Pairs worth a narrow-phase test: trigger zones with the solid things that move into them, and
    // dynamic bodies with anything solid. Static and kinematic things do not need contacts among
    // themselves. A zone never meets another zone, the static ground it is carried over, or a
    // collider of its own object tree: a herd's hit zones overlap each other, their animal and the
    // terrain all the time, and none of that is an entry anyone listens for.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Body* a = bodyOf(p0);
        const Body* b = bodyOf(p1);
        if (!a || !b || !a->collider || !b->collider || a->object == b->object) return false;
        if (!collide(a->layer, b->layer)) return false;
        if (a->trigger || b->trigger) {
            if (a->trigger && b->trigger) return false;
            const Body& other = a->trigger ? *b : *a;
            return other.motion != Motion::Static && &rootOf(*a->object) != &rootOf(*b->object);
        }
        return a->motion == Motion::Dynamic || b->motion == Motion::Dynamic;
    }

    static const Transform& rootOf(const SceneObject& o) {
        const Transform* t = &o.transform();
        while (t->parent()) t = t->parent();
        return *t;
    }

    // [SECTION] building and dropping records

    static vec3 scaleOf(const Transform& t) { return glm::abs(t.lossyScale()); }

    btTransform poseOf(const Body& b) const {
        const Transform& t = b.object->transform();
        const vec3 off = b.scales ? b.offset * b.scale : b.offset;
        return btTransform(bt(t.rotation()), bt(t.position() + t.rotation() * off));
    }

    static void warn(const SceneObject& o, const char* type, const std::string& what) {
        logWarning("physics", "%s on '%s': %s; it is left out", type, o.transform().path().c_str(),
                   what.c_str());
    }

    // The collision shape of a collider; null (with a warning) when its values make none.
    bool makeShape(Body& b, bool forDynamic) {
        Collider& c = *b.collider;
        b.offset = c.centre;
        if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
            const float r = std::max(cc->radius, 0.01f);
            b.shape = std::make_unique<btCapsuleShape>(r, std::max(cc->height - 2 * r, 0.0f));
            b.scales = false;
        } else if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            b.shape = std::make_unique<btBoxShape>(bt(glm::abs(box->size) * 0.5f));
        } else if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
            b.shape = std::make_unique<btSphereShape>(std::max(s->radius, 0.0f));
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
            const float r = std::max(cap->radius, 0.0f);
            const float h = std::max(cap->height - 2 * r, 0.0f);
            if (cap->direction == 0)
                b.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (cap->direction == 2)
                b.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                b.shape = std::make_unique<btCapsuleShape>(r, h);
        } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
            if (m->mesh && m->mesh->drawOnly) {
                warn(*b.object, "MeshCollider", "its mesh is one that is only drawn");
                return false;
            }
            if (!m->mesh || m->mesh->data.indices.size() < 3 || m->mesh->data.positions.empty()) {
                warn(*b.object, "MeshCollider", "it has no triangles");
                return false;
            }
            const MeshData& d = m->mesh->data;
            for (uint32_t i : d.indices)
                if (i >= d.positions.size()) {
                    warn(*b.object, "MeshCollider", "an index points past the vertices");
                    return false;
                }
            b.mesh = m->mesh;
            if (forDynamic) {
                auto hull = std::make_unique<btConvexHullShape>(&d.positions[0].x, int(d.positions.size()),
                                                                sizeof(vec3));
                hull->optimizeConvexHull();
                b.shape = std::move(hull);
            } else {
                b.triangles = std::make_unique<btTriangleIndexVertexArray>(
                    int(d.indices.size() / 3),
                    reinterpret_cast<int*>(const_cast<uint32_t*>(d.indices.data())),
                    int(3 * sizeof(uint32_t)), int(d.positions.size()), const_cast<float*>(&d.positions[0].x),
                    int(sizeof(vec3)));
                b.shape = std::make_unique<btBvhTriangleMeshShape>(b.triangles.get(), true);
            }
        } else if (auto* t = dynamic_cast<TerrainCollider*>(&c)) {
            const size_t n = size_t(std::max(t->resolution, 0));
            if (t->resolution < 2 || t->size <= 0 || t->heights.size() != n * n) {
                warn(*b.object, "TerrainCollider",
                     "heights has " + std::to_string(t->heights.size()) + " values, resolution " +
                         std::to_string(t->resolution) + " needs " + std::to_string(n * n) +
                         " and size must be above 0");
                return false;
            }
            b.heights = t->heights;
            b.field = {b.heights.data(), t->resolution, t->spacing()};
            const auto [lo, hi] = std::minmax_element(b.heights.begin(), b.heights.end());
            auto hf = std::make_unique<btHeightfieldTerrainShape>(t->resolution, t->resolution,
                                                                  b.heights.data(), *lo, *hi, 1, false);
            hf->setLocalScaling(btVector3(t->spacing(), 1, t->spacing()));
            hf->buildAccelerator();  // long rays skip whole blocks of the grid
            // Bullet centres the field on its bounds; ours starts at the object.
            b.offset = vec3(t->size * 0.5f, (*lo + *hi) * 0.5f, t->size * 0.5f);
            b.scales = false;
            b.shape = std::move(hf);
        } else {
            return false;  // a bare Collider has no shape
        }
        return true;
    }

    std::vector<Body*>& listOf(const Body& b) { return b.motion == Motion::Static ? still : moving; }
    void enlist(Body& b) {
        std::vector<Body*>& l = listOf(b);
        b.slot = l.size();
        l.push_back(&b);
    }
    void delist(const Body& b) {
        std::vector<Body*>& l = listOf(b);
        l[b.slot] = l.back();
        l[b.slot]->slot = b.slot;
        l.pop_back();
    }

    void add(Body& b) {
        btCollisionObject* o = b.object_.get();
        o->setUserPointer(&b);
        if (auto* rb = b.dynamic())
            world.addRigidBody(rb, -1, -1);
        else
            world.addCollisionObject(o, -1, -1);
    }

    void setMotionFlags(Body& b) {
        btCollisionObject* o = b.object_.get();
        int f = o->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.motion == Motion::Static) f |= btCollisionObject::CF_STATIC_OBJECT;
        if (b.motion == Motion::Kinematic) f |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(f);
        if (b.motion == Motion::Static)
            o->forceActivationState(ISLAND_SLEEPING);
        else if (b.motion == Motion::Kinematic)
            o->forceActivationState(DISABLE_DEACTIVATION);
    }

    Body* create(SceneObject& obj, Collider* c, RigidBody* rb) {
        auto owned = std::make_unique<Body>();
        Body& b = *owned;
        b.id = nextId++;
        b.world = this;
        b.object = &obj;
        b.collider = c;
        b.rigid = rb;
        b.layer = obj.layer;
        b.bornStep = steps;
        b.trigger = c && c->isTrigger;
        const bool controller = dynamic_cast<CharacterController*>(c) != nullptr;
        const bool terrain = dynamic_cast<TerrainCollider*>(c) != nullptr;
        b.controller = controller;
        b.motion = rb ? (rb->isKinematic || controller || terrain ? Motion::Kinematic : Motion::Dynamic)
                      : (controller || (c && c->moves_) ? Motion::Kinematic : Motion::Static);
        if (c) {
            if (!makeShape(b, b.motion == Motion::Dynamic)) return nullptr;
        } else {
            b.shape = std::make_unique<btEmptyShape>();
        }
        b.scale = scaleOf(obj.transform());
        if (b.scales) b.shape->setLocalScaling(bt(b.scale));
        if (b.motion == Motion::Dynamic) {
            const float mass = std::max(rb->mass, 1e-3f);
            btVector3 inertia(1, 1, 1);
            if (c) b.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            btVector3 lo, hi;
            b.shape->getAabb(btTransform::getIdentity(), lo, hi);
            const float extent =
                std::max(0.01f, float((hi - lo).minAxis() >= 0 ? (hi - lo)[(hi - lo).minAxis()] : 0.1f));
            // Fast small bodies (bullets) would tunnel through thin things without this.
            body->setCcdMotionThreshold(extent * 0.5f);
            body->setCcdSweptSphereRadius(extent * 0.4f);
            body->setLinearVelocity(bt(rb->velocity_));
            body->setAngularVelocity(bt(rb->angularVelocity_));
            b.object_ = std::move(body);
        } else {
            b.object_ = std::make_unique<btCollisionObject>();
            b.object_->setCollisionShape(b.shape.get());
        }
        b.object_->setWorldTransform(poseOf(b));
        b.version = obj.transform().version();
        setMotionFlags(b);
        if (auto* d = b.dynamic()) applyBodySettings(b, *d, owner->scene().engine().clock.fixedDeltaTime);
        add(b);
        if (c) c->backend = &b;
        if (rb) rb->backend = &b;
        if (b.field.heights) terrains.push_back(&b);
        enlist(b);
        bodies.emplace(&b, std::move(owned));
        return &b;
    }

    void destroy(Body* b) {
        if (auto* d = b->dynamic(); d && b->rigid) {
            b->rigid->velocity_ = ws3(d->getLinearVelocity());
            b->rigid->angularVelocity_ = ws3(d->getAngularVelocity());
        }
        world.removeCollisionObject(b->object_.get());
        if (b->collider) b->collider->backend = nullptr;
        if (b->rigid) b->rigid->backend = nullptr;
        std::erase(terrains, b);
        delist(*b);
        bodies.erase(b);
        ++destroyed;
    }

    void refresh(SceneObject& obj) {
        RigidBody* rb = nullptr;
        for (RigidBody* r : obj.getComponents<RigidBody>()) {
            if (r->backend) destroy(static_cast<Body*>(r->backend));
            if (!rb && r->isActiveAndEnabled()) rb = r;
        }
        std::vector<Collider*> live;
        for (Collider* c : obj.getComponents<Collider>()) {
            if (c->backend) destroy(static_cast<Body*>(c->backend));
            if (c->isActiveAndEnabled()) live.push_back(c);
        }
        bool bodyTaken = false;
        for (Collider* c : live) {
            const bool joins = rb && !bodyTaken && !dynamic_cast<CharacterController*>(c);
            if (create(obj, c, joins ? rb : nullptr) && joins) bodyTaken = true;
        }
        if (rb && !bodyTaken) create(obj, nullptr, rb);
    }

    // [SECTION] the physics step

    void applyBodySettings(Body& b, btRigidBody& d, float seconds) {
        RigidBody& rb = *b.rigid;
        const float mass = std::max(rb.mass, 1e-3f);
        if (d.getInvMass() != 1.0f / mass) {
            btVector3 inertia(1, 1, 1);
            if (b.collider) b.shape->calculateLocalInertia(mass, inertia);
            d.setMassProps(mass, inertia);
        }
        if (rb.useGravity) {
            d.setFlags(d.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            d.setGravity(world.getGravity());
        } else {
            d.setFlags(d.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            d.setGravity(btVector3(0, 0, 0));
        }
        // Drag slows a body by 1 / (1 + drag * dt) each step; Bullet's damping d scales by (1 - d)^dt.
        auto damping = [seconds](float drag) {
            if (drag <= 0 || seconds <= 0) return 0.0f;
            return float(1.0 - std::pow(1.0 / (1.0 + double(drag) * seconds), 1.0 / seconds));
        };
        d.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }

    // Brings a record in line with its transform and component values. False when the record
    // had to be rebuilt (the caller's pointer is then stale).
    bool mirror(Body& b, float seconds) {
        const bool trigger = b.collider && b.collider->isTrigger;
        const bool kinematicFlag = b.rigid && b.rigid->isKinematic;
        if (trigger != b.trigger || (b.rigid && kinematicFlag != (b.motion != Motion::Dynamic) &&
                                     !dynamic_cast<CharacterController*>(b.collider))) {
            refresh(*b.object);
            return false;
        }
        btCollisionObject* o = b.object_.get();
        if (b.layer != b.object->layer) {
            b.layer = b.object->layer;
            world.removeCollisionObject(o);
            add(b);
        }
        const Transform& t = b.object->transform();
        if (t.version() != b.version) {
            b.version = t.version();
            if (b.scales) {
                const vec3 s = scaleOf(t);
                if (s != b.scale) {
                    b.scale = s;
                    b.shape->setLocalScaling(bt(s));
                }
            }
            o->setWorldTransform(poseOf(b));
            if (b.motion == Motion::Static && steps > b.bornStep) {
                // It moves after all: from now on it is kinematic, and it must meet the zones
                // and bodies it already overlaps.
                delist(b);
                b.motion = Motion::Kinematic;
                enlist(b);
                if (b.collider) b.collider->moves_ = true;
                setMotionFlags(b);
                world.removeCollisionObject(o);
                add(b);
            }
            if (auto* d = b.dynamic()) {
                d->setInterpolationWorldTransform(o->getWorldTransform());
                d->activate(true);
            }
            if (b.stillSteps >= kRestAfterSteps) o->forceActivationState(DISABLE_DEACTIVATION);
            b.stillSteps = 0;
            // The simulation step that follows boxes every awake thing again (a walking herd's hit
            // zones among them); only the rest are boxed here.
            if (!o->isActive() || !simulates(seconds)) world.updateSingleAabb(o);
        } else if (b.motion == Motion::Kinematic && !b.controller && b.stillSteps < kRestAfterSteps &&
                   ++b.stillSteps == kRestAfterSteps) {
            // Asleep, it still meets what moves into it: a pair is tested while either side is awake.
            o->forceActivationState(ISLAND_SLEEPING);
        }
        if (auto* d = b.dynamic()) applyBodySettings(b, *d, seconds);
        return true;
    }

    void writeBack(Body& b) {
        btRigidBody* d = b.dynamic();
        if (!d || !d->isActive()) return;
        const btTransform& x = d->getWorldTransform();
        const quat r = wsq(x.getRotation());
        Transform& t = b.object->transform();
        t.setPositionAndRotation(ws3(x.getOrigin()) - r * (b.offset * b.scale), r);
        b.version = t.version();
    }

    struct Event {
        Ref<SceneObject> to;
        Ref<Collider> other;
        bool zone;
        Collision c;
    };

    static RigidBody* rigidOf(const Body& b) { return b.rigid; }

    // Whether stepSimulation(seconds, 0) runs a step; it leaves out a time too small to tell from 0.
    static bool simulates(float seconds) { return seconds > 0 && !btFuzzyZero(seconds); }

    void step(float seconds) {
        // Mirroring may rebuild records, so the ones due are listed first.
        std::vector<Body*> due(moving);
        for (Body* b : still)
            if (b->version != b->object->transform().version() || b->layer != b->object->layer ||
                b->trigger != b->collider->isTrigger)
                due.push_back(b);
        // Until a record is rebuilt, every one listed is still there.
        const uint64_t before = destroyed;
        for (Body* b : due)
            if (destroyed == before || bodies.count(b)) mirror(*b, seconds);
        ++steps;
        if (seconds > 0) world.stepSimulation(seconds, 0);
        for (Body* b : moving) writeBack(*b);

        // Pairs that touch now; those that did not at the last step raise their hooks.
        std::unordered_set<PairKey, PairHash> now;
        std::vector<Event> events;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Body* a = bodyOf(m->getBody0());
            Body* b = bodyOf(m->getBody1());
            if (!a || !b || !a->collider || !b->collider) continue;
            int touch = -1;
            for (int k = 0; k < m->getNumContacts() && touch < 0; ++k)
                if (m->getContactPoint(k).getDistance() < kTouchDistance) touch = k;
            if (touch < 0) continue;
            const PairKey key{std::min(a->id, b->id), std::max(a->id, b->id)};
            if (!now.insert(key).second || touching.count(key)) continue;
            const btManifoldPoint& pt = m->getContactPoint(touch);
            auto velocityOf = [](const Body* x) {
                return x->dynamic() ? ws3(x->dynamic()->getLinearVelocity()) : vec3(0.0f);
            };
            if (a->trigger || b->trigger) {
                if (a->trigger)
                    events.push_back({Ref<SceneObject>(a->object), Ref<Collider>(b->collider), true, {}});
                if (b->trigger)
                    events.push_back({Ref<SceneObject>(b->object), Ref<Collider>(a->collider), true, {}});
            } else {
                const vec3 rel = velocityOf(b) - velocityOf(a);
                // normalWorldOnB points from B towards A.
                events.push_back({Ref<SceneObject>(a->object),
                                  Ref<Collider>(b->collider),
                                  false,
                                  {b->collider, b->object, rigidOf(*b), ws3(pt.getPositionWorldOnB()),
                                   ws3(pt.m_normalWorldOnB), rel}});
                events.push_back({Ref<SceneObject>(b->object),
                                  Ref<Collider>(a->collider),
                                  false,
                                  {a->collider, a->object, rigidOf(*a), ws3(pt.getPositionWorldOnA()),
                                   -ws3(pt.m_normalWorldOnB), -rel}});
            }
        }
        touching = std::move(now);
        for (Event& e : events) {
            SceneObject* to = e.to.get();
            Collider* other = e.other.get();
            if (!to || !other) continue;
            std::vector<Ref<Component>> targets;
            for (auto& c : to->components()) targets.emplace_back(c.get());
            for (auto& r : targets) {
                Component* c = r.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                if (e.zone)
                    c->onZoneEnter(*other);
                else
                    c->onCollide(e.c);
            }
        }
    }

    // [SECTION] ray casts

    struct RayFilter {
        uint32_t mask;
        bool pass(const btBroadphaseProxy* p) const {
            const Body* b = bodyOf(p);
            return b && b->collider && ((mask >> (b->layer & 31)) & 1u);
        }
    };

    struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
        RayFilter filter;
        ClosestRay(const btVector3& a, const btVector3& b, uint32_t mask)
            : ClosestRayResultCallback(a, b), filter{mask} {}
        bool needsCollision(btBroadphaseProxy* p) const override { return filter.pass(p); }
    };

    // Keeps the nearest hit of each collider: a mesh or a height field may be crossed many times.
    // A solid's hit also keeps where the ray leaves it (castRay hands that over in `exitFraction`);
    // a surface is left where it is met.
    struct AllRay : btCollisionWorld::RayResultCallback {
        RayFilter filter;
        struct Hit {
            const btCollisionObject* o;
            float fraction;
            float exit;
            btVector3 normal;
        };
        std::vector<Hit> hits;
        float exitFraction = -1;
        explicit AllRay(uint32_t mask) : filter{mask} {}
        bool needsCollision(btBroadphaseProxy* p) const override { return filter.pass(p); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_collisionObject = r.m_collisionObject;
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const float f = float(r.m_hitFraction);
            const float exit = exitFraction >= 0 ? exitFraction : f;
            exitFraction = -1;
            for (Hit& h : hits)
                if (h.o == r.m_collisionObject) {
                    if (f < h.fraction) h = {h.o, f, std::max(h.exit, exit), n};
                    return m_closestHitFraction;
                }
            hits.push_back({r.m_collisionObject, f, exit, n});
            return m_closestHitFraction;
        }
    };

    // The exact hit of a ray (unit direction, metres) on a box, sphere or capsule record, or
    // nothing; `handled` is false for the other shapes.
    static std::optional<RayShapeHit> rayPrimitive(const btCollisionObject& o, const btVector3& from,
                                                   const btVector3& unit, float length, bool& handled) {
        const btTransform& x = o.getWorldTransform();
        const btCollisionShape* shape = o.getCollisionShape();
        const vec3 lo = ws3(x.invXform(from)), ld = ws3(x.getBasis().transpose() * unit);
        handled = true;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                return rayBox(lo, ld, ws3(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()),
                              length);
            case SPHERE_SHAPE_PROXYTYPE:
                return raySphere(lo, ld, float(static_cast<const btSphereShape*>(shape)->getRadius()),
                                 length);
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCapsuleShape*>(shape);
                return rayCapsule(lo, ld, c->getUpAxis(), float(c->getHalfHeight()), float(c->getRadius()),
                                  length);
            }
            default:
                handled = false;
                return std::nullopt;
        }
    }

    // The world's ray test with our own narrow phase for the simple shapes (see ray_shapes.h for
    // why); meshes and height fields keep the physics' exact triangle tests.
    void castRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
        struct Candidates : btBroadphaseRayCallback {
            btVector3 from, to, unit;
            float length;
            btCollisionWorld::RayResultCallback* cb;
            AllRay* all;
            bool process(const btBroadphaseProxy* proxy) override {
                if (!cb->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                bool handled = false;
                const std::optional<RayShapeHit> h = rayPrimitive(*o, from, unit, length, handled);
                if (!handled) {
                    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                    btTransform(btQuaternion::getIdentity(), to), o,
                                                    o->getCollisionShape(), o->getWorldTransform(), *cb);
                } else if (h && h->distance / length < cb->m_closestHitFraction) {
                    btVector3 normal = o->getWorldTransform().getBasis() * bt(h->normal);
                    btCollisionWorld::LocalRayResult r(o, nullptr, normal, h->distance / length);
                    if (all) all->exitFraction = h->exit / length;
                    cb->addSingleResult(r, true);
                }
                return true;
            }
        } c;
        c.from = from;
        c.to = to;
        c.length = float((to - from).length());
        c.unit = (to - from) / c.length;
        c.cb = &cb;
        c.all = dynamic_cast<AllRay*>(&cb);
        for (int i = 0; i < 3; ++i) {
            c.m_rayDirectionInverse[i] = c.unit[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / c.unit[i];
            c.m_signs[i] = c.m_rayDirectionInverse[i] < 0;
        }
        c.m_lambda_max = c.length;
        broadphase.rayTest(from, to, c);
    }

    static bool prepareRay(const vec3& origin, const vec3& dir, float& maxDistance, vec3& unit) {
        const float len = glm::length(dir);
        if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
        unit = dir / len;
        maxDistance = std::min(maxDistance, kMaxRayDistance);
        return std::isfinite(origin.x + origin.y + origin.z);
    }

    static RaycastHit hitOf(const btCollisionObject* o, const vec3& origin, const vec3& unit, float distance,
                            const btVector3& normal) {
        Body* b = bodyOf(o);
        RaycastHit h;
        h.distance = distance;
        h.point = origin + unit * distance;
        h.normal = glm::normalize(ws3(normal));
        h.collider = b->collider;
        h.object = b->object;
        return h;
    }

    // [SECTION] character controller sweeps

    struct SweepResult {
        bool hit = false;
        float fraction = 1;
        vec3 normal{0.0f};
    };

    // Whether `o` stands in the way of the controller `self`.
    bool blocks(const Body& self, const Body* o) const {
        return o && o != &self && o->collider && !o->trigger && o->object != self.object &&
               collide(self.layer, o->layer);
    }

    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        const Body* self;
        const Impl* impl;
        btVector3 dir;
        Sweep(const Body* s, const Impl* w, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), self(s), impl(w), dir(to - from) {}
        bool needsCollision(btBroadphaseProxy* p) const override { return impl->blocks(*self, bodyOf(p)); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            // Moving along or away from a surface is never blocked by it; this keeps a capsule
            // that rests on the ground from sticking to it.
            if (n.dot(dir) >= -1e-6f * dir.length()) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, true);
        }
    };

    SweepResult sweep(const Body& self, const vec3& from, const vec3& to) const {
        SweepResult out;
        if (glm::length(to - from) < 1e-6f) return out;
        Sweep cb(&self, this, bt(from), bt(to));
        const btQuaternion q = btQuaternion::getIdentity();
        world.convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), btTransform(q, bt(from)),
                              btTransform(q, bt(to)), cb, 0);
        if (cb.hasHit()) {
            out.hit = true;
            out.fraction = float(cb.m_closestHitFraction);
            out.normal = glm::normalize(ws3(cb.m_hitNormalWorld));
        }
        return out;
    }

    struct SlideResult {
        vec3 pos;
        bool ground = false;                  // met walkable ground
        bool blocked = false;                 // met something too steep to walk on
        vec3 groundNormal{0.0f, 1.0f, 0.0f};  // of the last walkable ground met
    };

    // Moves by `motion`, sliding along what it meets. Walls (too steep to walk) are treated as
    // upright, so they are never climbed; with stopOnGround, walkable ground ends the move.
    SlideResult slide(const Body& self, vec3 pos, vec3 motion, float minGroundY, bool stopOnGround) const {
        SlideResult r;
        for (int i = 0; i < 4; ++i) {
            const float len = glm::length(motion);
            if (len < 1e-5f) break;
            const vec3 dir = motion / len;
            const SweepResult h = sweep(self, pos, pos + motion);
            if (!h.hit) {
                pos += motion;
                break;
            }
            const float travel = std::max(0.0f, h.fraction * len - kSkin);
            pos += dir * travel;
            vec3 n = h.normal;
            if (n.y >= minGroundY) {
                r.ground = true;
                r.groundNormal = n;
                if (stopOnGround) break;
            } else if (n.y > -0.01f) {
                r.blocked = true;
                n.y = 0;
                if (glm::length(n) < 1e-4f) break;
                n = glm::normalize(n);
            }
            vec3 rest = dir * (len - travel);
            rest -= n * glm::dot(rest, n);
            motion = rest;
        }
        r.pos = pos;
        return r;
    }

    struct GroundMove {
        vec3 pos;
        bool ground = false;
        vec3 normal{0.0f, 1.0f, 0.0f};
    };

    // The general walk: up by `rise` (when positive), across with a step onto a low ledge, then
    // down by the fall plus `snap` (a reach that keeps a walk downhill on the ground) onto
    // walkable ground.
    GroundMove walkBySweeps(const Body& self, const vec3& centre, const vec3& across, float dy, float snap,
                            float minGroundY, float stepOffset, bool wasGrounded) const {
        const float fall = std::max(-dy, 0.0f);
        vec3 p = centre;
        if (dy > 0) p = slide(self, p, vec3(0, dy, 0), minGroundY, false).pos;
        SlideResult side = slide(self, p, across, minGroundY, false);
        GroundMove m;
        m.ground = side.ground && dy <= 0;
        m.normal = side.groundNormal;
        float rise = 0;
        if (side.blocked && stepOffset > 0 && wasGrounded) {
            // A ledge may be low enough to step onto: go up, across, and settle below.
            const vec3 up = slide(self, p, vec3(0, stepOffset, 0), minGroundY, false).pos;
            const SlideResult over = slide(self, up, across, minGroundY, false);
            auto flat = [](vec3 v) { return glm::length(vec3(v.x, 0, v.z)); };
            if (flat(over.pos - p) > flat(side.pos - p) + 1e-3f) {
                const SweepResult h = sweep(self, over.pos, over.pos - vec3(0, up.y - p.y + fall, 0));
                if (h.hit && h.normal.y >= minGroundY) {
                    side = over;
                    rise = up.y - p.y;
                }
            }
        }
        p = side.pos;
        const float reach = fall + rise + snap;
        const SweepResult h = sweep(self, p, p - vec3(0, reach, 0));
        if (h.hit && h.normal.y >= minGroundY) {
            p.y -= std::max(0.0f, h.fraction * reach - kSkin);
            m.ground = true;
            m.normal = h.normal;
        } else if (h.hit && h.fraction * reach < fall + rise) {
            // Too steep to stand on: slide down along it.
            p = slide(self, p, vec3(0, -(fall + rise), 0), minGroundY, true).pos;
        } else {
            p.y -= fall + rise;
        }
        m.pos = p;
        return m;
    }

    // A short walk over a height field with nothing else within reach, answered from the field's
    // grid with the same outcome as the sweeps: across by `across`, then down by `reach` at most
    // onto walkable ground, else by `fall`. Nothing when the sweeps have to decide (another
    // collider near, ground too steep, off the field's edge, a long move, a capsule in the ground).
    std::optional<GroundMove> walkOverTerrain(const Body& self, const vec3& centre, const vec3& across,
                                              float fall, float reach, float minGroundY) {
        const auto& capsule = static_cast<const btCapsuleShape&>(*self.shape);
        const float r = float(capsule.getRadius()), halfCylinder = float(capsule.getHalfHeight());
        const float lateral = glm::length(vec2(across.x, across.z));
        if (lateral > r) return std::nullopt;
        const vec3 q = centre + across;
        const Body* field = nullptr;
        float restY = 0;
        vec3 normal{0.0f};
        for (const Body* t : terrains) {
            const btTransform& x = t->object_->getWorldTransform();
            if (!blocks(self, t) || x.getBasis() != btMatrix3x3::getIdentity()) continue;
            const vec3 corner = ws3(x.getOrigin()) - t->offset;
            const auto rest = restSphereOnHeightField(t->field, q.x - corner.x, q.z - corner.z, r);
            if (!rest) continue;
            field = t;
            restY = corner.y + rest->centreY + halfCylinder;
            normal = rest->normal;
            break;
        }
        if (!field || normal.y < minGroundY) return std::nullopt;
        // Sliding up a walkable slope lifts the capsule by at most its tangent per metre across.
        const float gap = q.y - restY;
        const float climb = lateral * std::sqrt(std::max(0.0f, 1 - normal.y * normal.y)) / normal.y;
        if (gap < -(climb + kSkin + 0.01f)) return std::nullopt;
        GroundMove m;
        m.normal = normal;
        m.ground = gap <= reach;
        m.pos = vec3(q.x,
                     gap < 0    ? restY + kSkin
                     : m.ground ? q.y - std::max(0.0f, gap - kSkin)
                                : q.y - fall,
                     q.z);

        // The sweeps would meet anything whose bounds reach the space the capsule passes through.
        vec3 lo = glm::min(glm::min(centre, m.pos), q - vec3(0, reach, 0));
        vec3 hi = glm::max(glm::max(centre, m.pos), q);
        const vec3 extent(r + kSkin, r + halfCylinder + kSkin, r + kSkin);
        struct Near : btBroadphaseAabbCallback {
            const Impl* impl;
            const Body* self;
            const Body* field;
            bool found = false;
            bool process(const btBroadphaseProxy* p) override {
                const Body* o = bodyOf(p);
                if (o != field && impl->blocks(*self, o)) found = true;
                return !found;
            }
        } near;
        near.impl = this;
        near.self = &self;
        near.field = field;
        broadphase.aabbTest(bt(lo - extent), bt(hi + extent), near);
        if (near.found) return std::nullopt;
        return m;
    }
};

namespace {
Body* recordOf(void* p) {
    return static_cast<Body*>(p);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float seconds) {
    impl_->step(seconds);
}
void PhysicsWorld::refreshObject(SceneObject& o) {
    impl_->refresh(o);
}

void PhysicsWorld::setGravity(const vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(bt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->matrix[x] &= ~(1u << y);
        else
            impl_->matrix[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Pairs found under the old matrix go; the broad phase finds the right ones again.
    for (auto& [p, body] : impl_->bodies) {
        impl_->world.removeCollisionObject(body->object_.get());
        impl_->add(*body);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->collide(a, b);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                                uint32_t layerMask) {
    vec3 unit;
    if (!Impl::prepareRay(origin, direction, maxDistance, unit)) return std::nullopt;
    const btVector3 from = bt(origin), to = bt(origin + unit * maxDistance);
    Impl::ClosestRay cb(from, to, layerMask);
    impl_->castRay(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return Impl::hitOf(cb.m_collisionObject, origin, unit, float(cb.m_closestHitFraction) * maxDistance,
                       cb.m_hitNormalWorld);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                                 uint32_t layerMask) {
    std::vector<RaycastHit> out;
    vec3 unit;
    if (!Impl::prepareRay(origin, direction, maxDistance, unit)) return out;
    const btVector3 from = bt(origin), to = bt(origin + unit * maxDistance);
    Impl::AllRay cb(layerMask);
    impl_->castRay(from, to, cb);
    // The last collider left comes first, so the list ends with the first one the ray leaves.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const Impl::AllRay::Hit& a, const Impl::AllRay::Hit& b) {
        return a.exit != b.exit ? a.exit > b.exit : a.fraction > b.fraction;
    });
    out.reserve(cb.hits.size());
    for (auto& h : cb.hits) out.push_back(Impl::hitOf(h.o, origin, unit, h.fraction * maxDistance, h.normal));
    return out;
}

PhysicsWorld* currentPhysicsWorld() {
    if (!Engine::exists() || !Engine::current().hasScene()) return nullptr;
    return Engine::current().scene().system<PhysicsWorld>();
}

namespace Physics {
std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction, float maxDistance,
                                  uint32_t layerMask) {
    PhysicsWorld* w = currentPhysicsWorld();
    return w ? w->raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}
std::vector<RaycastHit> raycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                   uint32_t layerMask) {
    PhysicsWorld* w = currentPhysicsWorld();
    return w ? w->raycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}
void ignoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = currentPhysicsWorld()) w->ignoreLayerCollision(a, b, ignore);
}
}  // namespace Physics

// [SECTION] rigid body calls

void RigidBody::addForce(const vec3& f, ForceMode mode) {
    Body* b = recordOf(backend);
    btRigidBody* d = b ? b->dynamic() : nullptr;
    if (!d) {
        if (mode == ForceMode::VelocityChange)
            velocity_ += f;
        else if (mode == ForceMode::Impulse)
            velocity_ += f / std::max(mass, 1e-3f);
        return;
    }
    d->activate(true);
    switch (mode) {
        case ForceMode::Force:
            d->applyCentralForce(bt(f));
            break;
        case ForceMode::Impulse:
            d->applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            d->setLinearVelocity(d->getLinearVelocity() + bt(f));
            break;
    }
}

void RigidBody::addTorque(const vec3& t, ForceMode mode) {
    Body* b = recordOf(backend);
    btRigidBody* d = b ? b->dynamic() : nullptr;
    if (!d) {
        if (mode == ForceMode::VelocityChange) angularVelocity_ += t;
        return;
    }
    d->activate(true);
    switch (mode) {
        case ForceMode::Force:
            d->applyTorque(bt(t));
            break;
        case ForceMode::Impulse:
            d->applyTorqueImpulse(bt(t));
            break;
        case ForceMode::VelocityChange:
            d->setAngularVelocity(d->getAngularVelocity() + bt(t));
            break;
    }
}

vec3 RigidBody::velocity() const {
    Body* b = recordOf(backend);
    return b && b->dynamic() ? ws3(b->dynamic()->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const vec3& v) {
    velocity_ = v;
    if (Body* b = recordOf(backend); b && b->dynamic()) {
        b->dynamic()->setLinearVelocity(bt(v));
        b->dynamic()->activate(true);
    }
}

vec3 RigidBody::angularVelocity() const {
    Body* b = recordOf(backend);
    return b && b->dynamic() ? ws3(b->dynamic()->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const vec3& w) {
    angularVelocity_ = w;
    if (Body* b = recordOf(backend); b && b->dynamic()) {
        b->dynamic()->setAngularVelocity(bt(w));
        b->dynamic()->activate(true);
    }
}

// [SECTION] character controller move

void CharacterController::move(const vec3& delta) {
    Transform& t = transform();
    const vec3 start = t.position();
    Body* b = recordOf(backend);
    const float dt = Engine::exists() ? Engine::current().clock.deltaTime : 0.0f;
    if (!b) {  // not in a world: nothing to collide with
        t.setPosition(start + delta);
        grounded_ = false;
        velocity_ = dt > 0 ? delta / dt : vec3(0.0f);
        return;
    }
    PhysicsWorld::Impl& w = *b->world;
    if (t.version() != b->version) {  // placed by someone since the last step
        b->version = t.version();
        b->object_->setWorldTransform(w.poseOf(*b));
    }
    const float minGroundY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const vec3 centre = ws3(b->object_->getWorldTransform().getOrigin());
    // On the ground, the walk follows its slope: a sweep straight across would meet the rising
    // ground at once and need a second sweep to slide up along it.
    vec3 across(delta.x, 0, delta.z);
    if (grounded_) across -= groundNormal_ * glm::dot(across, groundNormal_);
    const float fall = std::max(-delta.y, 0.0f);
    // Walking on the ground, the way down reaches stepOffset further, so that going downhill
    // keeps to the ground rather than leaving every crest.
    const float snap = grounded_ && delta.y <= 0 ? stepOffset : 0.0f;
    std::optional<PhysicsWorld::Impl::GroundMove> m;
    if (delta.y <= 0) m = w.walkOverTerrain(*b, centre, across, fall, fall + snap, minGroundY);
    if (!m) m = w.walkBySweeps(*b, centre, across, delta.y, snap, minGroundY, stepOffset, grounded_);
    grounded_ = m->ground;
    if (grounded_) groundNormal_ = m->normal;
    const vec3 p = m->pos;
    const vec3 moved = p - centre;
    t.setPosition(start + moved);
    b->version = t.version();
    b->object_->setWorldTransform(w.poseOf(*b));
    w.world.updateSingleAabb(b->object_.get());
    velocity_ = dt > 0 ? moved / dt : vec3(0.0f);
}

}  // namespace ws

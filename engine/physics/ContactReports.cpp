/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on components. Collect gathers
 * the touching pairs of a substep into _current, keyed by the two actors. Deliver compares them
 * with _previous to choose the phase of each pair, makes _current the new _previous, and passes
 * the events to Send, which calls the handlers on both sides. Handlers may destroy objects while
 * this goes on, so pairs hold Ref handles that are checked again before use.
 */
#include "engine/physics/ContactReports.h"

#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/TypeName.h"
#include "engine/physics/PhysicsActor.h"

#include <exception>

namespace Engine {

namespace {

// An exception from one handler is logged and goes no further, so the remaining handlers still get
// their reports.
template <class F> void Guarded(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        LogStream::Exception(ShortTypeName(typeid(ex)) + ": " + ex.what() + " (in " + where + ")");
    } catch (...) {
        LogStream::Exception(std::string("Unknown exception (in ") + where + ")");
    }
}

// A body and its collider often sit on the same object; without the duplicate check its handlers
// would be called twice for one contact.
void AddReceiver(std::vector<Ref<GameObject>>& list, GameObject* object) {
    if (!object) return;
    for (auto& r : list)
        if (r.Get() == object) return;
    list.emplace_back(object);
}

/// Handlers of type H on the receivers, collected before any is called.
template <class H>
std::vector<std::pair<Ref<Component>, H*>> Handlers(const std::vector<Ref<GameObject>>& receivers) {
    // Collecting first means a handler that adds or removes components cannot disturb this loop.
    // The Ref beside each raw pointer lets the caller see whether the component still exists.
    std::vector<std::pair<Ref<Component>, H*>> out;
    for (auto& r : receivers) {
        GameObject* object = r.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        for (Component* c : object->GetComponents<Component>())
            if (auto* h = CastTo<H>(c)) out.emplace_back(Ref<Component>(c), h);
    }
    return out;
}

} // namespace

ContactReports::Side ContactReports::MakeSide(const PhysicsActor& actor, int partIndex) {
    Side side;
    Collider* part = actor.PartAt(partIndex);
    side.Part = part;
    if (actor.Kind == ActorKind::Body) {
        // For a body, Life is the body and not the part that touched, so rolling from one collider
        // of a compound to another remains the same contact.
        side.Life = Ref<Object>(actor.Body.Get());
        if (Rigidbody* body = actor.Body.Get()) AddReceiver(side.Receivers, &body->GetGameObject());
    } else {
        side.Life = Ref<Object>(part);
    }
    if (part) AddReceiver(side.Receivers, &part->GetGameObject());
    // A trigger carried by a body reports to the body's object as well, after the trigger's own.
    if (actor.Kind == ActorKind::Trigger)
        if (Rigidbody* body = actor.Body.Get()) AddReceiver(side.Receivers, &body->GetGameObject());
    return side;
}

void ContactReports::Collect(btCollisionDispatcher& dispatcher, int substep) {
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even with no contact points in
        // it.
        if (points == 0) continue;
        PhysicsActor* a0 = ActorOf(m->getBody0());
        PhysicsActor* a1 = ActorOf(m->getBody1());
        if (!a0 || !a1 || a0 == a1) continue;
        bool t0 = a0->Kind == ActorKind::Trigger, t1 = a1->Kind == ActorKind::Trigger;
        if (t0 && t1) continue;
        // Bullet also keeps points whose surfaces are slightly apart, so the pair counts once a
        // point lies within TouchDistance. That point also names the colliders of the pair.
        int first = -1;
        for (int p = 0; p < points && first < 0; ++p)
            if (m->getContactPoint(p).getDistance() <= TouchDistance) first = p;
        if (first < 0) continue;

        // Side A is the actor with the lower key, so a pair has one entry whatever Bullet's order.
        bool swap = a1->Key < a0->Key;
        const PhysicsActor& a = swap ? *a1 : *a0;
        const PhysicsActor& b = swap ? *a0 : *a1;
        Key key{a.Key, b.Key};
        auto found = _current.find(key);
        // Two actors can share several manifolds, and those of the same substep all add their
        // points. A pair found in substep 0 skips its manifolds of substep 1, so one contact is
        // not listed again for each substep.
        if (found != _current.end() && found->second.Substep != substep) continue;
        const btManifoldPoint& head = m->getContactPoint(first);
        // The part indices follow Bullet's order of the bodies, so they are exchanged together
        // with the sides.
        int indexA = swap ? head.m_index1 : head.m_index0;
        int indexB = swap ? head.m_index0 : head.m_index1;

        if (found == _current.end()) {
            Pair pair;
            pair.Trigger = t0 || t1;
            pair.ATrigger = a.Kind == ActorKind::Trigger;
            // Deliver sends Stay only when this is set, so a pair at rest with both sides asleep
            // stays quiet without counting as ended.
            pair.Active = a.IsAwake() || b.IsAwake();
            pair.Substep = substep;
            pair.A = MakeSide(a, indexA);
            pair.B = MakeSide(b, indexB);
            auto fill = [](Collision& c, const Side& other, const PhysicsActor& otherActor) {
                c.OtherCollider = other.Part;
                if (Collider* oc = other.Part.Get()) {
                    c.Object = &oc->GetGameObject();
                    // The tag is copied as text so that an exit report can still give it after the
                    // object is gone.
                    c.Tag = oc->GetGameObject().Tag();
                }
                c.OtherRigidbody = otherActor.Body;
            };
            fill(pair.ForA, pair.B, b);
            fill(pair.ForB, pair.A, a);
            // With A moving at (3, 0, 0) and B at (-1, 0, 0), A is told (4, 0, 0) and B (-4, 0,
            // 0).
            pair.ForA.RelativeVelocity = a.PreVelocity - b.PreVelocity;
            pair.ForB.RelativeVelocity = b.PreVelocity - a.PreVelocity;
            found = _current.emplace(key, std::move(pair)).first;
        }
        // Trigger handlers receive just the other collider, so no points are gathered for them.
        if (found->second.Trigger) continue;
        Pair& pair = found->second;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > TouchDistance) continue;
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            Vector3 normalOnA = FromBt(pt.m_normalWorldOnB); // from body1 towards body0
            // The normal must point towards side A. Take a ball as body0 on ground as body1:
            // Bullet gives (0, 1, 0). If the ground has the lower key it is side A, so it gets (0,
            // -1, 0) and the ball gets (0, 1, 0).
            if (swap) normalOnA = -normalOnA;
            Collider* ca = a.PartAt(swap ? pt.m_index1 : pt.m_index0);
            Collider* cb = b.PartAt(swap ? pt.m_index0 : pt.m_index1);
            pair.ForA.Contacts.push_back({point, normalOnA, pt.getDistance(), ca, cb});
            pair.ForB.Contacts.push_back({point, -normalOnA, pt.getDistance(), cb, ca});
        }
    }
}

bool ContactReports::SameLives(const Pair& a, const Pair& b) {
    // The same key is not enough: if a body or collider was destroyed or replaced in between, the
    // old contact must end and a new one begin.
    return a.A.Life.Get() && a.A.Life == b.A.Life && a.B.Life.Get() && a.B.Life == b.B.Life;
}

void ContactReports::Deliver() {
    // Events hold copies of the pairs, because both maps change below before the handlers run. A
    // pair that touches in three deliveries and is gone in the fourth gives enter, stay, stay,
    // exit.
    std::vector<std::pair<Pair, Phase>> events;
    for (auto& [key, pair] : _current) {
        auto before = _previous.find(key);
        if (before == _previous.end() || !SameLives(before->second, pair))
            events.emplace_back(pair, Phase::Enter);
        else if (pair.Active)
            events.emplace_back(pair, Phase::Stay);
    }
    for (auto& [key, pair] : _previous) {
        auto now = _current.find(key);
        // The exit carries the pair as last seen, with its old contacts and velocity, since there
        // is no newer data for it.
        if (now == _current.end() || !SameLives(now->second, pair)) events.emplace_back(pair, Phase::Exit);
    }
    // Exits first, so a pair that was replaced by a new life reads exit-then-enter.
    std::stable_partition(events.begin(), events.end(), [](auto& e) { return e.second == Phase::Exit; });
    // Done before the first handler runs, so a handler that calls Clear does not upset the loop
    // over the events. A moved-from map has unspecified contents, hence the clear that follows.
    _previous = std::move(_current);
    _current.clear();
    for (auto& [pair, phase] : events)
        Send(pair, phase);
}

void ContactReports::Send(const Pair& pair, Phase phase) {
    if (pair.Trigger) {
        auto notify = [phase](const Side& self, const Side& other) {
            Collider* otherCollider = other.Part.Get();
            // Trigger handlers take the collider by reference, so a destroyed one cannot be
            // reported, not even as an exit. Collision reports still go out, with empty handles.
            if (!otherCollider) return;
            for (auto& [life, handler] : Handlers<ITriggerHandler>(self.Receivers)) {
                Component* c = life.Get();
                // Repeated for each handler, since the one before may have disabled this component
                // or destroyed it or the other collider.
                if (!c || !c->Enabled() || !other.Part) continue;
                // The handler is copied into a named capture because C++17 lambdas cannot capture
                // a structured binding directly.
                Guarded("trigger report", [&, h = handler] {
                    if (phase == Phase::Enter) h->OnTriggerEnter(*otherCollider);
                    if (phase == Phase::Stay) h->OnTriggerStay(*otherCollider);
                    if (phase == Phase::Exit) h->OnTriggerExit(*otherCollider);
                });
            }
        };
        notify(pair.A, pair.B);
        notify(pair.B, pair.A);
        return;
    }
    auto notify = [phase](const Side& self, const Collision& collision) {
        for (auto& [life, handler] : Handlers<ICollisionHandler>(self.Receivers)) {
            Component* c = life.Get();
            if (!c || !c->Enabled()) continue;
            Guarded("collision report", [&, h = handler] {
                if (phase == Phase::Enter) h->OnCollisionEnter(collision);
                if (phase == Phase::Stay) h->OnCollisionStay(collision);
                if (phase == Phase::Exit) h->OnCollisionExit(collision);
            });
        }
    };
    notify(pair.A, pair.ForA);
    notify(pair.B, pair.ForB);
}

// Forgets the contacts without sending exits; a pair still touching at the next Collect is
// reported as a new enter.
void ContactReports::Clear() {
    _previous.clear();
    _current.clear();
}

} // namespace Engine

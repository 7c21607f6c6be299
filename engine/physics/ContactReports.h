#pragma once

// Internal to the physics system: which pairs touch, and the reports that follow from it.

#include "engine/physics/Collision.h"

#include <map>
#include <utility>
#include <vector>

class btCollisionDispatcher;

namespace Engine {

class Object;
struct PhysicsActor;

class ContactReports {
public:
    /// Points closer than this count as touching.
    static constexpr float TouchDistance = 0.01f;

    /// Records the pairs touching after one internal step; the first internal step of a fixed step
    /// that finds a pair supplies its record.
    void Collect(btCollisionDispatcher& dispatcher, int substep);
    /// After a fixed step: Enter, Stay and Exit reports to the handlers of both sides.
    void Deliver();
    void Clear();

private:
    enum class Phase { Enter, Stay, Exit };
    struct Side {
        Ref<Object> Life;
        Ref<Collider> Part;
        std::vector<Ref<GameObject>> Receivers;
    };
    struct Pair {
        bool Trigger = false;
        bool ATrigger = false; // side A is the trigger
        bool Active = false;   // some side moves, so continued contact is reported
        int Substep = 0;
        Side A, B;
        Collision ForA, ForB;
    };
    using Key = std::pair<const Object*, const Object*>;

    static Side MakeSide(const PhysicsActor& actor, int partIndex);
    static bool SameLives(const Pair& a, const Pair& b);
    static void Send(const Pair& pair, Phase phase);

    std::map<Key, Pair> _previous;
    std::map<Key, Pair> _current;
};

} // namespace Engine

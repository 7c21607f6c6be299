/*
 * Gives physics tests a world to build in and a way to see what was reported. PhysicsTest creates
 * the world and its physics in SetUp, places pitches, walls, posts and pieces, and advances time
 * through Steps. Recorder is a component a test adds itself to an object; it tallies the contact
 * and trigger reports that arrive while the steps run, and the test reads its public fields
 * afterwards.
 */
#pragma once

#include "engine/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace ZoltTest {

/// Counts the reports its object receives.
class Recorder : public Engine::Component, public Engine::ICollisionHandler, public Engine::ITriggerHandler {
public:
    void OnCollisionEnter(const Engine::Collision& c) override {
        if (!Counts(c)) return;
        // The count has to go up first: FirstEnter takes the collision only when Enters has just
        // become 1, so later enters leave it as it was.
        ++Enters;
        FirstEnter = Enters == 1 ? c : FirstEnter;
        EnterTags.push_back(c.Tag);
    }
    void OnCollisionStay(const Engine::Collision& c) override {
        if (!Counts(c)) return;
        ++Stays;
        LastStay = c;
    }
    void OnCollisionExit(const Engine::Collision& c) override {
        if (Counts(c)) ++Exits;
    }
    // Trigger reports skip the Counts filter, so an untagged collider is recorded too. The name is
    // stored as a string and stays readable if the other object is destroyed later.
    void OnTriggerEnter(Engine::Collider& other) override {
        ++TriggerEnters;
        TriggerOthers.push_back(other.GetGameObject().Name());
    }
    void OnTriggerStay(Engine::Collider&) override { ++TriggerStays; }
    void OnTriggerExit(Engine::Collider&) override { ++TriggerExits; }

    /// Contacts with the pitch (untagged) are not counted.
    bool Counts(const Engine::Collision& c) const { return c.Tag != "Untagged"; }

    int Enters = 0, Stays = 0, Exits = 0, TriggerEnters = 0, TriggerStays = 0, TriggerExits = 0;
    Engine::Collision FirstEnter, LastStay;
    std::vector<std::string> EnterTags, TriggerOthers;
};

/// A world with physics in fixed 0.02 s frames (one fixed step per frame), a pitch whose surface is
/// the plane z = 0 (pieces stand at negative z, gravity along +z), and helpers for pieces and walls.
class PhysicsTest : public TestWorld {
protected:
    static constexpr float StepDt = 0.02f;

    // The base SetUp comes first because Install needs the world.
    void SetUp() override {
        TestWorld::SetUp();
        physics = &Engine::PhysicsSystem::Install(*world);
    }
    // Steps(50) advances one second.
    void Steps(int n) { Step(n, StepDt); }

    Engine::BoxCollider* Pitch(const Engine::PhysicsMaterial& material = {}) {
        auto* o = Engine::GameObject::Create("Pitch");
        // The box is 1 thick, so a centre at 0.5 puts its faces at z = 0 and z = 1. The tag is
        // left alone, which is what lets Recorder tell the pitch from walls and pieces.
        o->GetTransform().SetPosition({0, 0, 0.5f});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->SetSize({400, 400, 1});
        box->SetMaterial(material);
        return box;
    }
    // No Rigidbody is added. The size is the full extent: a centre z of -1 with a depth of 2 spans
    // -2 to 0, standing on the pitch.
    Engine::BoxCollider* Wall(Engine::Vector3 centre, Engine::Vector3 size,
                              const std::string& tag = "Border") {
        auto* o = Engine::GameObject::Create("Wall");
        o->SetTag(tag);
        o->GetTransform().SetPosition(centre);
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    Engine::CylinderCollider* Post(Engine::Vector3 centre, float radius,
                                   const std::string& tag = "gatePost") {
        auto* o = Engine::GameObject::Create("Post");
        o->SetTag(tag);
        o->GetTransform().SetPosition(centre);
        auto* c = o->AddComponent<Engine::CylinderCollider>();
        c->SetRadius(radius);
        c->SetHeight(2);
        return c;
    }
    /// A disc of the given radius and height 0.5 standing on the pitch, upright for good.
    Engine::Rigidbody* Disc(Engine::Vector3 xy, float radius = 1.2f, const std::string& name = "Disc") {
        auto* o = Engine::GameObject::Create(name);
        o->SetTag("Player");
        // Half the height of 0.5, so the lower face touches z = 0; the z of xy is ignored.
        o->GetTransform().SetPosition({xy.x, xy.y, -0.25f});
        auto* body = o->AddComponent<Engine::Rigidbody>();
        // Tipping about x and y is frozen, while spin about z stays free.
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotationX |
                             Engine::RigidbodyConstraints::FreezeRotationY);
        auto* c = o->AddComponent<Engine::CylinderCollider>();
        c->SetRadius(radius);
        c->SetHeight(0.5f);
        return body;
    }
    /// A ball resting on the pitch.
    Engine::Rigidbody* Ball(Engine::Vector3 xy, float radius = 0.8f) {
        auto* o = Engine::GameObject::Create("Ball");
        o->SetTag("ball");
        // The centre sits one radius above the surface, -0.8 for the default ball.
        o->GetTransform().SetPosition({xy.x, xy.y, -radius});
        auto* body = o->AddComponent<Engine::Rigidbody>();
        auto* c = o->AddComponent<Engine::SphereCollider>();
        c->SetRadius(radius);
        return body;
    }
    // T has to be the shape the helper added: CylinderCollider for Disc, SphereCollider for Ball.
    template <class T> static T* Collider(Engine::Rigidbody* body) {
        return body->GetGameObject().GetComponent<T>();
    }

    Engine::PhysicsSystem* physics = nullptr;
};

} // namespace ZoltTest

#pragma once
// A behaviour that writes down every trigger and collision message its object hears.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace test {

// "<object>.<message>(<other object>)", in the order heard; cleared by each test.
inline std::vector<std::string> messageJournal;

class MessageJournal : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(engine::Collision& c) override { Note("CollisionEnter", *c.collider); }
    void OnCollisionStay(engine::Collision& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit(engine::Collision& c) override { Note("CollisionExit", *c.collider); }

private:
    void Note(const char* what, engine::Collider& other) {
        messageJournal.push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
};

}  // namespace test

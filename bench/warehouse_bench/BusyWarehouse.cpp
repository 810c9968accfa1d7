#include "BusyWarehouse.h"

#include <vector>

#include "content/ConveyorBelts.h"
#include "content/LevelGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "warehouse/ConveyorBelt.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelMover.h"
#include "warehouse/VanParcelTrigger.h"
#include "warehouse/WarehouseManager.h"

namespace warehousebench {

using engine::Vector3;

namespace {

// A floor east of the room for the belts and the parcels lying about.
constexpr Vector3 kYard{60.0f, 0.0f, 0.0f};

engine::GameObject* MakeParcel(const Vector3& at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("BenchParcel");
    go->SetTag("Parcel");
    go->SetLayer(static_cast<int>(content::Layer::Interactable));
    go->transform().SetPosition(at);
    if (parent) go->transform().SetParent(parent, true);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
    go->AddComponent<engine::Rigidbody>();
    auto* parcel = go->AddComponent<game::Parcel>();
    go->AddComponent<game::ParcelMover>()->parcel.Reset(parcel);
    return go;
}

// Puts every parcel that has dropped off its belt back over the belt's loading zone, so
// that the belts carry parcels all the time.
class Feeder : public engine::Behaviour {
public:
    struct Rider {
        engine::Ref<game::Parcel> parcel;
        engine::Ref<game::ConveyorBelt> belt;
    };
    std::vector<Rider> riders;
    long fed = 0;

    void Update() override {
        for (Rider& r : riders) {
            game::Parcel* p = r.parcel.Get();
            game::ConveyorBelt* b = r.belt.Get();
            if (!p || !b || p->Conveyorbelt) continue;
            auto* body = p->gameObject().GetComponent<engine::Rigidbody>();
            if (body->isKinematic()) continue;
            p->transform().SetPosition(b->placingPoint->position() + Vector3(0.0f, 0.3f, 0.0f));
            body->SetVelocity(Vector3());
            ++fed;
        }
    }
};

void Populate(int parcels) {
    content::BuildSolid({.name = "BenchYard", .position = kYard + Vector3(0, -0.1f, 0),
                         .size = Vector3(60.0f, 0.2f, 60.0f), .layer = content::Layer::Ground, .tag = "Floor"});
    auto* feeder = engine::GameObject::Create("BenchFeeder")->AddComponent<Feeder>();
    int made = 0;
    for (int i = 0; i < kBelts; ++i) {
        const Vector3 at = kYard + Vector3(-20.0f + 8.0f * (i % 5), 0.0f, -20.0f + 6.0f * (i / 5));
        game::ConveyorBelt* belt = content::BuildConveyorBelt("BenchBelt", 4.5f, at);
        for (int k = 0; k < kRidersPerBelt && made < parcels; ++k, ++made) {
            engine::GameObject* go = MakeParcel(belt->placingPoint->position() + Vector3(0.0f, 0.3f + 0.7f * k, 0.0f));
            feeder->riders.push_back({engine::Ref<game::Parcel>(go->GetComponent<game::Parcel>()),
                                      engine::Ref<game::ConveyorBelt>(belt)});
        }
    }
    // The van never fills: it keeps loading.
    game::WarehouseManager* wm = game::WarehouseManager::instance;
    auto* van = wm && wm->vanTrigger ? wm->vanTrigger->GetComponent<game::VanParcelTrigger>() : nullptr;
    if (van) {
        van->MaxLimitOfVan = 100000;
        const Vector3 bed = van->parcelSpawnPoint->position();
        for (int k = 0; k < kInVan && made < parcels; ++k, ++made)
            MakeParcel(bed + Vector3(0.55f * ((k % 3) - 1), 0.55f * (k / 6), 0.55f * ((k / 3) % 2) - 0.3f));
    }
    // The rest lie in rows on the yard, north of the belts.
    for (int k = 0; made < parcels; ++k, ++made)
        MakeParcel(kYard + Vector3(-28.0f + 0.8f * (k % 70), 0.26f, 5.0f + 0.8f * (k / 70)));
}

}  // namespace

BusyWarehouse::BusyWarehouse(int parcels) : BenchWorld("warehouse-bench") {
    Run(300);  // start-up's routines and toasts are over
    if (parcels > 0) {
        Populate(parcels);
        Run(300);  // loose parcels settle and sleep, the belts are under way
    }
}

long BusyWarehouse::Fed() const {
    const Feeder* feeder = engine::FindObjectOfType<Feeder>();
    return feeder ? feeder->fed : 0;
}

}  // namespace warehousebench


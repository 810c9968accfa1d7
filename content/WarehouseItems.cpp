/*
 * Registers builder functions under template names, so that a rack or bank machine is assembled
 * from primitives each time its template is instantiated. A rack is put together shelf by shelf
 * from one row of a table; both bank machines go through a shared function template and then get
 * their own fields. Racks and machines share one setup step for body, look and placing rules, and
 * afterwards take their ids and, if found, their name from the catalogue. Racks look up a parcel
 * template by name while being built, so one has to be registered before the first rack is made.
 */
#include "content/WarehouseItems.h"
#include "content/SoundBank.h"

#include <memory>
#include <string>

#include "bank/AtmMachine.h"
#include "bank/TicketMachine.h"
#include "content/LevelGeometry.h"
#include "content/MeshNames.h"
#include "content/ParcelLooks.h"
#include "content/Placeables.h"
#include "core/GameManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/media/Material.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "store/ItemData.h"
#include "warehouse/Parcel.h"
#include "warehouse/RackShelf.h"
#include "warehouse/StorageRack.h"
#include "warehouse/WarehousePlacement.h"

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

// Authored racks: shelves and slots per shelf, and the colour of the stand-in.
struct RackKind {
    // The two ids end up in the template name and in the catalogue lookup, so a changed pair needs
    // a matching catalogue entry.
    int subCat;
    int itemId;
    int shelves;
    int slots;
    Color color;
};
// Each row becomes one template. The row {1, 1, 3, 4} gives three shelves of four slots, so twelve
// parcels, on a rack 4 * 0.6 + 0.2 = 2.6 wide and 3 * 0.55 + 0.1 = 1.75 high.
constexpr RackKind kRackKinds[] = {
    {0, 0, 2, 2, Color(0.6f, 0.42f, 0.25f)}, {0, 1, 3, 3, Color(0.6f, 0.42f, 0.25f)},
    {1, 0, 3, 3, Color(0.55f, 0.58f, 0.62f)}, {1, 1, 3, 4, Color(0.55f, 0.58f, 0.62f)},
    {2, 0, 4, 3, Color(0.3f, 0.35f, 0.45f)},  {2, 1, 4, 4, Color(0.3f, 0.35f, 0.45f)},
};

constexpr float kSlotWidth = 0.6f;    // a parcel and its margin
// Has to leave room for a parcel: with a shelf parcel 0.3 high its top is 0.25 + 0.15 = 0.40 above
// the board's centre, and the next board's underside is at 0.55 - 0.04 = 0.51.
constexpr float kShelfPitch = 0.55f;  // board to board
constexpr float kRackDepth = 0.6f;
constexpr float kBoard = 0.08f;
constexpr float kBase = 0.1f;
constexpr float kSlotHeight = 0.25f;  // above the board's centre: a parcel's half height and a margin
// Must equal the name the delivery parcel is registered under; with a mismatch racks fall back to
// the shelf parcel without a warning.
constexpr const char* kDeliveryParcelTemplate = "ParcelBox";

// What every freely placed warehouse item shares: the body, the look, the preview's tags.
// `size` and `center` are the drawn box's.
void SetUpPlaceable(game::ItemPickandPlace& item, engine::GameObject& go, const Vector3& size, const Vector3& center,
                    const Color& color, const std::string& name) {
    // The callers add the colliders and the item component first; this adds the rest, so calling
    // it twice on one object would add a second renderer and body.
    go.SetLayer(static_cast<int>(Layer::Interactable));
    go.SetTag("PickItem");
    auto* look = go.AddComponent<engine::MeshRenderer>();
    look->SetShape(engine::PrimitiveShape::Cube);
    look->SetSize(size);
    look->SetCenter(center);
    look->SetSharedMaterial(engine::Material::Create(name, color));
    // Kinematic, so gravity does not pull the item down while it stands where it was put.
    go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go.AddComponent<engine::Outline>()->SetEnabled(false);
    // A provisional name: ApplyCatalogue may replace it, and so has to run after this function.
    // The material keeps the provisional one.
    item.itemName = name;
    item.canPlaceDynamically = true;
    item.objectRelatedTo = game::ObjectRelavance::Warehouse;
    item.pickedPosition = Vector3(0.3f, -0.2f, 0.6f);
    item.pickedAngle = Vector3(0.0f, 20.0f, 0.0f);
    item.camChildScale = 0.3f;
    item.normalScale = 1.0f;
    item.throwForceMul = 2.0f;
    item.placableTags = {"Floor"};
    item.validTags = {"Wall"};
    // Area volumes only say where the item stands; staying in one must not block placing.
    item.ignoredTags = {"DoorTrigger", "Player", "AreaTrigger"};
    item.SetDefaultValues();
    // Only empty entries are filled, so a material that is already set stays. The loop adds no
    // entries: an empty list remains empty.
    for (engine::MaterialPtr& m : item.invalidPlacerMaterials)
        if (!m) m = InvalidPlacerMaterial();
}

// The ids are written in every case, but the name changes only if a game manager exists and knows
// the entry; otherwise the item keeps the name it came with. The lookup happens when the item is
// built, not when its template is registered.
void ApplyCatalogue(game::ItemPickandPlace& item, game::CategoryName cat, int sub, int id) {
    item.mainCat = cat;
    item.SubCatId = sub;
    item.itemId = id;
    const game::GameManager* gm = game::GameManager::instance;
    if (const game::ItemData* entry = gm ? gm->GetItem(cat, sub, id) : nullptr) item.itemName = entry->itemName;
}

// The root sits at floor level in the middle of the rack, and boards, slots and uprights are its
// children, so the whole rack moves as one. Sizes follow from the shelf and slot counts: four
// shelves of three slots give a width of 3 * 0.6 + 0.2 = 2.0 and a height of 4 * 0.55 + 0.1 = 2.3.
engine::GameObject* BuildRack(const RackKind& kind, const engine::PrefabArgs& a) {
    const float width = kind.slots * kSlotWidth + 0.2f;
    const float height = kind.shelves * kShelfPitch + kBase;
    engine::GameObject* go = engine::GameObject::Create("Rack");
    go->transform().SetPosition(a.position);
    go->transform().SetRotation(a.rotation);
    // The rack's own collider is its base: a trigger once placed, so the player walks to the boards.
    auto* base = go->AddComponent<engine::BoxCollider>();
    base->SetSize(Vector3(width, kBase, kRackDepth));
    base->SetCenter(Vector3(0, kBase * 0.5f, 0));
    // A rack can be picked up and set down elsewhere, so the base, the boards and the uprights all
    // have this flag cleared.
    base->navigationStatic = false;
    auto* rack = go->AddComponent<game::StorageRack>();
    GiveHandlingSounds(*rack);
    SetUpPlaceable(*rack, *go, Vector3(width, kBase, kRackDepth), Vector3(0, kBase * 0.5f, 0), kind.color,
                   "Storage Rack");
    ApplyCatalogue(*rack, game::CategoryName::Racks, kind.subCat, kind.itemId);

    // The deliveries' own parcel once the warehouse has registered it, else the shelves' own.
    const engine::Prefab* parcel = engine::PrefabRegistry::Find(kDeliveryParcelTemplate);
    // The search is repeated for each rack, so racks built before and after the delivery parcel is
    // registered can hold different templates. The pointer stays null only if neither name is
    // found.
    if (!parcel) parcel = engine::PrefabRegistry::Find(kShelfParcelTemplate);
    for (int s = 0; s < kind.shelves; ++s) {
        // Board centres lie at 0.14, 0.69, 1.24 and 1.79 above the floor for s = 0 to 3; the
        // lowest board rests directly on the base, whose top is at 0.1.
        engine::GameObject* board = BuildSolid({.name = "Shelf " + std::to_string(s),
                                                .position = Vector3(0, kBase + s * kShelfPitch + kBoard * 0.5f, 0),
                                                .size = Vector3(width, kBoard, kRackDepth),
                                                .layer = Layer::Interactable,
                                                .tag = "Rack",
                                                .color = kind.color,
                                                .parent = &go->transform()});
        DrawnAs(board, mesh_names::kRackShelf);
        board->GetComponent<engine::BoxCollider>()->navigationStatic = false;
        auto* shelf = board->AddComponent<game::RackShelf>();
        // The shelf points back to its rack, and its index counts from 0 at the bottom, the same
        // order in which the rack's own list is filled.
        shelf->containingRack = go;
        shelf->shelfIndex = s;
        engine::GameObject* points = engine::GameObject::Create("Placers", &board->transform());
        shelf->placersContainer = &points->transform();
        for (int i = 0; i < kind.slots; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Slot " + std::to_string(i), &points->transform());
            // Centres the row on the board: four slots land at x = -0.9, -0.3, 0.3 and 0.9, three
            // at -0.6, 0 and 0.6. The 0.2 added to the rack's width leaves 0.1 free beyond the
            // slots at each end.
            point->transform().SetLocalPosition(Vector3((i - (kind.slots - 1) * 0.5f) * kSlotWidth, kSlotHeight, 0));
            game::StorageRackItemPlacer slot;
            slot.placerPoint = &point->transform();
            shelf->rackItemPlacers.push_back(slot);
        }
        // Each shelf stores its own copy of the template. With none found the list is left as it
        // was and the rack is still built.
        if (parcel) shelf->parcelPrefabs = {*parcel};
        rack->RackShelf.emplace_back(board);
    }
    // The uprights forward the aim to the rack, to pick it up.
    for (float side : {-1.0f, 1.0f}) {
        // One post at each end, centred on the edge of the boards and reaching from the floor to
        // the rack's full height. For a width of 2.6 they stand at x = -1.3 and 1.3.
        engine::GameObject* post = BuildSolid({.name = "Upright",
                                               .position = Vector3(side * width * 0.5f, height * 0.5f, 0),
                                               .size = Vector3(0.06f, height, kRackDepth),
                                               .layer = Layer::Interactable,
                                               .tag = "Rack",
                                               .color = kind.color,
                                               .parent = &go->transform()});
        DrawnAs(post, mesh_names::kRackUpright);
        post->GetComponent<engine::BoxCollider>()->navigationStatic = false;
        post->AddComponent<game::RackPlacabaleDetector>()->rackReference = go;
    }
    // Placed after the loop, so a rack warns once and not once per shelf.
    if (!parcel) engine::Debug::LogWarning("Rack shelves: no parcel template to re-create stored parcels");
    if (a.parent) go->transform().SetParent(a.parent, true);
    return go;
}

// Machine has to be a component that SetUpPlaceable accepts as an ItemPickandPlace. The component
// is returned rather than the object, so the caller can fill in the fields of its own type; the
// catalogue ids are also left to the caller.
template <class Machine>
Machine* BuildMachine(const engine::PrefabArgs& a, const std::string& name, const Vector3& size, const Color& color) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(a.position);
    go->transform().SetRotation(a.rotation);
    auto* body = go->AddComponent<engine::BoxCollider>();
    body->SetSize(size);
    // Raised by half its height, so that the object's origin is on the floor under the machine.
    body->SetCenter(Vector3(0, size.y * 0.5f, 0));
    body->navigationStatic = false;
    // The second collider is where a customer stands; a trigger once placed.
    auto* reach = go->AddComponent<engine::BoxCollider>();
    reach->SetSize(Vector3(size.x, 0.2f, 0.6f));
    // Starts at the front face and reaches 0.6 forward along +z: for the ATM, 0.6 deep, it covers
    // z = 0.3 to 0.9, and it is only 0.2 high.
    reach->SetCenter(Vector3(0, 0.1f, size.z * 0.5f + 0.3f));
    reach->navigationStatic = false;
    auto* machine = go->AddComponent<Machine>();
    GiveHandlingSounds(*machine);
    SetUpPlaceable(*machine, *go, size, Vector3(0, size.y * 0.5f, 0), color, name);
    if (a.parent) go->transform().SetParent(a.parent, true);
    return machine;
}

// depth is the machine's z size, and the point lies 0.6 in front of that face: z = 0.9 for the ATM
// and 0.85 for the ticket machine, the outer edge of the reach collider. As a child it follows the
// machine when that is moved.
engine::Transform* ServingPoint(engine::GameObject& machine, float depth) {
    engine::GameObject* point = engine::GameObject::Create("ServingPoint", &machine.transform());
    point->transform().SetLocalPosition(Vector3(0, 0, depth * 0.5f + 0.6f));
    return &point->transform();
}

// The parcel a shelf re-creates: a delivery parcel's box with its pictures.
engine::GameObject* BuildShelfParcel(const engine::PrefabArgs& a) {
    engine::GameObject* go = engine::GameObject::Create("Parcel");
    go->SetLayer(static_cast<int>(Layer::Interactable));
    go->SetTag("Parcel");
    go->transform().SetPosition(a.position);
    go->transform().SetRotation(a.rotation);
    // No centre offset is set, so the origin is the middle of the box, unlike racks and machines.
    // That is why a slot point has to lie half a parcel height above the board's surface, plus a
    // margin.
    const Vector3 size(0.4f, 0.3f, 0.4f);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->navigationStatic = false;
    auto* look = go->AddComponent<engine::MeshRenderer>();
    look->SetShape(engine::PrimitiveShape::Cube);
    look->SetSize(size);
    look->SetSharedMaterial(engine::Material::Create("Parcel", Color(0.8f, 0.65f, 0.4f)));
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<engine::Outline>()->SetEnabled(false);
    auto* parcel = go->AddComponent<game::Parcel>();
    GiveHandlingSounds(*parcel);
    parcel->itemName = "Parcel";
    parcel->pickedPosition = Vector3(0.0f, -0.1f, 0.5f);
    parcel->camChildScale = 1.0f;
    parcel->normalScale = 1.0f;
    // The delivery parcels' pictures, so a parcel back from a shelf looks as it did.
    namespace looks = parcel_looks;
    parcel->validFlagSprites.assign(looks::kValidFlags.begin(), looks::kValidFlags.end());
    parcel->invalidFlagSprites.assign(looks::kInvalidFlags.begin(), looks::kInvalidFlags.end());
    parcel->roadTagSprites = looks::kRoadTag;
    parcel->airTagSprites = looks::kAirTag;
    parcel->seaTagSprites = looks::kSeaTag;
    parcel->railTagSprites = looks::kRailTag;
    parcel->ValidSticker = looks::kApprovedSticker;
    parcel->InvalidSticker = looks::kDeniedSticker;
    // Pictures and types are appended in table order, so an index into these lists matches the one
    // in the look tables.
    for (const looks::AddressLook& address : looks::kAddresses) parcel->addressSprites.push_back(address.sprite);
    for (const looks::TypeLook& type : looks::kTypes) parcel->types.push_back({type.sprite, type.minWeight, type.maxWeight});
    if (a.parent) go->transform().SetParent(a.parent, true);
    return go;
}

void RegisterRacks() {
    for (const RackKind& kind : kRackKinds) {
        const std::string name = "Item_" + game::CatalogueItemKey(game::CategoryName::Racks, kind.subCat, kind.itemId);
        // The row is captured by value, so each builder owns its copy. Nothing is built here;
        // BuildRack runs when the template is instantiated.
        engine::PrefabRegistry::Register(
            {name, [kind](engine::Scene&, const engine::PrefabArgs& a) { return BuildRack(kind, a); }});
    }
}

void RegisterBankMachines() {
    engine::PrefabRegistry::Register({"Item_Products_2_0", [](engine::Scene&, const engine::PrefabArgs& a) {
                                          const Vector3 size(0.8f, 1.8f, 0.6f);
                                          auto* atm = BuildMachine<game::AtmMachine>(a, "ATM", size,
                                                                                     Color(0.2f, 0.45f, 0.7f));
                                          atm->machineType = game::MachineType::AtmMachine;
                                          atm->minDeduction = 20;
                                          atm->maxDeduction = 200;
                                          // The pair 2, 0 must agree with the template name above.
                                          // It comes after BuildMachine, which sets the name "ATM"
                                          // that remains if the catalogue has no entry.
                                          ApplyCatalogue(*atm, game::CategoryName::Products, 2, 0);
                                          atm->atmServingPoint = ServingPoint(atm->gameObject(), size.z);
                                          // Hangs above the body: its centre is at 1.8 + 0.25 =
                                          // 2.05 and its lower edge at 1.9, which leaves a gap of
                                          // 0.1.
                                          engine::GameObject* panel =
                                              BuildSolid({.name = "LowBalancePanel",
                                                          .position = Vector3(0, size.y + 0.25f, 0),
                                                          .size = Vector3(0.7f, 0.3f, 0.05f),
                                                          .layer = Layer::IgnoreRaycast,
                                                          .color = Color(0.85f, 0.1f, 0.1f),
                                                          .parent = &atm->transform()});
                                          // BuildSolid gives the panel a collider; it is for
                                          // display only, so that is removed and the panel starts
                                          // hidden.
                                          engine::Destroy(panel->GetComponent<engine::BoxCollider>());
                                          panel->SetActive(false);
                                          atm->lowBalancePanel = panel;
                                          return &atm->gameObject();
                                      }});
    engine::PrefabRegistry::Register({"Item_Products_2_1", [](engine::Scene&, const engine::PrefabArgs& a) {
                                          const Vector3 size(0.6f, 1.4f, 0.5f);
                                          auto* ticket = BuildMachine<game::TicketMachine>(
                                              a, "Ticket Machine", size, Color(0.85f, 0.7f, 0.2f));
                                          ticket->machineType = game::MachineType::TicketMachine;
                                          ApplyCatalogue(*ticket, game::CategoryName::Products, 2, 1);
                                          ticket->ticketServingPoint = ServingPoint(ticket->gameObject(), size.z);
                                          return &ticket->gameObject();
                                      }});
}

}  // namespace

// Has to run before any of these templates is instantiated. Racks search for their parcel only
// while being built, so a delivery parcel registered after this call is still found by racks made
// later.
void RegisterWarehouseItemTemplates() {
    // Before the racks: their shelves keep a copy of it.
    engine::PrefabRegistry::Register({kShelfParcelTemplate, [](engine::Scene&, const engine::PrefabArgs& a) {
                                          return BuildShelfParcel(a);
                                      }});
    RegisterRacks();
    RegisterBankMachines();
}

}  // namespace content

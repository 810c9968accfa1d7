#pragma once
// The warehouse's bought machines as templates: the storage racks ("Item_Racks_<sub>_<id>")
// and the two bank machines ("Item_Products_2_0" the ATM, "Item_Products_2_1" the ticket
// machine), and a hand-over stand that gives the player a new one to place, as opening
// its delivery box will.
#include <string>

#include "core/ItemSavingProps.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractableObjects.h"
#include "store/ItemData.h"

namespace engine {
class GameObject;
struct Prefab;
}

namespace content {

// The parcel template the rack shelves re-create stored parcels from.
inline constexpr const char* kShelfParcelTemplate = "ShelfParcel";

void RegisterWarehouseItemTemplates();

// A bought item made from its template and handed to the player: it takes `record`, is
// booked in the saved items and starts as newly bought. What a stand or crate gives once
// the hands are free; the object, or nothing when the template makes none.
engine::GameObject* HandOverItem(const engine::Prefab& prefab, const engine::Vector3& at,
                                 const engine::Quaternion& rotation, game::ItemSavingPropsPtr record);

// Tapped with empty hands: books a bought-item record for its catalogue item and hands the
// new item to the player (into the placement preview).
class ItemHandOver : public engine::Behaviour, public game::InteractableObjects {
public:
    game::CategoryName mainCat = game::CategoryName::Racks;
    int subCatId = 0;
    int itemId = 0;

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override;

    // The new item, or nothing when the catalogue or its template lacks it.
    engine::GameObject* HandOver();
};

// Until the store delivers them: stands that hand the player a steel rack, an ATM and a
// ticket machine.
void BuildItemHandOvers();

// A hand-over stand in the world for one catalogue item.
ItemHandOver* BuildItemHandOver(const std::string& name, const engine::Vector3& at, game::CategoryName mainCat,
                                int subCatId, int itemId);

}  // namespace content

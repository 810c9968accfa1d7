#pragma once
// Where the guidance display looks up its targets at display time: a button of the
// laptop store, a delivered box, a bought item, a valid or invalid parcel. The store
// pages, the box owner and the parcel owner plug themselves into their slot when they
// exist; without one the lookup is logged and answers none.
#include <string>
#include <vector>

#include "core/ServiceSeams.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The store pages: the category, sub-category or add-to-cart button named by a store
// path (category name, optionally a sub-category id, optionally a row index).
class ITutorialStoreButtons {
public:
    virtual ~ITutorialStoreButtons() = default;
    virtual engine::GameObject* FetchStoreDynamicBtns(const std::vector<std::string>& _ids) = 0;
};

// The delivered boxes: the first box of a category, sub-category and optional item id.
class ITutorialBoxes {
public:
    virtual ~ITutorialBoxes() = default;
    virtual engine::Transform* GetBoxById(const std::vector<std::string>& _ids, bool _enableOutline) = 0;
};

// The spawned delivery parcels: the first whose declaration is valid (or invalid).
class ITutorialParcels {
public:
    virtual ~ITutorialParcels() = default;
    virtual engine::Transform* ParcelTarget(bool _valid) = 0;
};

using TutorialStoreButtonsSlot = ServiceSlot<ITutorialStoreButtons>;
using TutorialBoxesSlot = ServiceSlot<ITutorialBoxes>;
using TutorialParcelsSlot = ServiceSlot<ITutorialParcels>;

namespace tutorial_targets {
engine::GameObject* FetchStoreDynamicBtns(const std::vector<std::string>& _ids);
engine::Transform* GetBoxById(const std::vector<std::string>& _ids, bool _enableOutline);
engine::Transform* GetItemById(const std::vector<std::string>& _ids);
engine::Transform* GetParcel(bool _valid);
}  // namespace tutorial_targets

}  // namespace game

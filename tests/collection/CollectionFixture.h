#pragma once
// The game world's parcel-collection area, entered as a returning player who can afford
// it: customers come when a test asks for one, and the counter is worked through its own
// calls (item, printer, sticker, panel buttons).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/gamectl/GameWorldFixture.h"
#include "warehouse/CounterManager.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/StickerMachine.h"
#include "warehouse/WarehouseComputer.h"
#include "warehouse/WarehouseCounterUI.h"
#include "warehouse/WarehouseCustomer.h"
#include "warehouse/WarehouseCustomerManager.h"

namespace test {

using Status = game::warehouseCustomerStatus;

class CollectionTest : public GameWorldTest {
protected:
    static constexpr int kPrice = 2500, kLevel = 3;

    void EnterAsReturningPlayer(int cash = 5000, int level = kLevel) {
        EnterMenuAndDismissNoInternet();
        profile().playerXP = 1;  // no tutorial overlay
        profile().playerCash = cash;
        profile().playerLevel = level;
        ASSERT_TRUE(EnterGameWorld());
        Step(5);
    }

    game::ParcelCollectionManager& business() { return *game::ParcelCollectionManager::instance; }
    game::WarehouseCustomerManager& customers() { return *game::WarehouseCustomerManager::instance; }
    game::CounterManager& desk() { return *game::CounterManager::instance; }
    game::WarehouseCounterUI& panel() { return *game::WarehouseCounterUI::instance; }
    game::ApprovedStickerMachine& printer() {
        return *desk().stickerMachine->GetComponent<game::ApprovedStickerMachine>();
    }

    // Customers come only when asked for.
    void OpenForTest() {
        customers().appproxCustomerSpawnDelay = 100000.0f;
        customers().OnOpenBusiness(true);
        customers().spawningTimer = 100000.0f;
    }
    // A customer is created in the next frame (none when the queue is full).
    game::WarehouseCustomer* Arrive() {
        const size_t before = customers().customersList.size();
        customers().spawningTimer = 0.0f;
        Step();
        customers().spawningTimer = 100000.0f;
        if (customers().customersList.size() == before) return nullptr;
        return customers().customersList.back()->GetComponent<game::WarehouseCustomer>();
    }
    static bool Settled(const game::WarehouseCustomer* c) {
        return c->customerStatus == Status::AtCounter || c->customerStatus == Status::InQueue ||
               c->customerStatus == Status::Leaving;
    }
    game::Parcel* BoxOnCounter() {
        engine::GameObject* box = desk().SpawnedParcel.Get();
        return box ? box->GetComponent<game::Parcel>() : nullptr;
    }

    // The head customer's item into its box, an approved sticker on it.
    void BoxAndSticker(game::WarehouseCustomer& head) {
        ASSERT_NE(head.spawnedItem.Get(), nullptr);
        head.spawnedItem->GetComponent<game::CustomerSpawnedItems>()->OnInteract();
        Step(90);  // the 1.2 s hop
        printer().OnInteractMachine();
        Step(60);
        game::Sticker* sticker = printer().currentSticker.Get();
        ASSERT_NE(sticker, nullptr);
        const game::StickerPrint print = sticker->OnInteractSticker();
        desk().AddStickerOnParcel(print.sprite.value_or(""), print.isStickerValid);
        Step();
    }
};

}  // namespace test

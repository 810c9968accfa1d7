#pragma once
// The game world entered as a returning player, at the canteen: its computer, the
// ordering panel driven through its buttons, and the foods on their spots.
#include <functional>
#include <string>
#include <vector>

#include "canteen/CanteenComputer.h"
#include "canteen/CanteenCounterUI.h"
#include "canteen/CanteenItems.h"
#include "canteen/CanteenManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiProbe.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {

// The shipped menu's ids.
inline constexpr int kSandwich = 1, kPizza = 2, kBurger = 3, kNoodles = 4;

class CanteenTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }

    game::CanteenCounterUI& counter() { return *game::CanteenCounterUI::instance; }
    game::CanteenManager& spots() { return *game::CanteenManager::Instance; }
    const game::CanteenFood& Food(int id) { return *counter().FindStoreItem(id); }

    // The canteen computer tapped, as the aim would.
    void OpenPanel() {
        engine::GameObject* computer = engine::UiProbe::FindByName("Canteen Computer");
        ASSERT_NE(computer, nullptr);
        computer->GetComponent<game::CanteenComputer>()->OnInteract();
        Step();
        ASSERT_TRUE(engine::UiProbe::IsActive("HUD/CanteenPanel"));
    }
    void Add(int id) {
        ASSERT_TRUE(engine::UiProbe::Click("HUD/CanteenPanel/KitchenBar/KitchenCart_" + Food(id).name + "/AddToCartButton")
                        .reached)
            << id;
        Step();
    }
    void Press(const std::string& button) {
        ASSERT_TRUE(engine::UiProbe::Click("HUD/CanteenPanel/" + button).reached) << button;
        Step();
    }
    std::string CountText() { return engine::UiProbe::TextOf("HUD/CanteenPanel/CanteenCartCount"); }
    std::string BillText() { return engine::UiProbe::TextOf("HUD/CanteenPanel/CanteenTotalBill"); }
    // The foods standing on the spots, by id, in spot order.
    std::vector<int> FoodOnSpots() {
        std::vector<int> out;
        for (const auto& spot : spots().spawnPoints)
            for (game::CanteenItems* food : engine::FindObjectsOfType<game::CanteenItems>())
                if (food->parent.Get() == spot.point.Get() && food->gameObject().activeInHierarchy())
                    out.push_back(food->ItemID);
        return out;
    }
    game::CanteenItems* FirstFood() {
        for (const auto& spot : spots().spawnPoints)
            for (game::CanteenItems* food : engine::FindObjectsOfType<game::CanteenItems>())
                if (food->parent.Get() == spot.point.Get() && food->gameObject().activeInHierarchy()) return food;
        return nullptr;
    }
    int Occupied() { return spots().SpawnOccupiedCount(); }
    std::string SavedCart() {
        counter().SaveCart();
        return engine::PlayerPrefs::GetString(game::CanteenCounterUI::kSaveKey);
    }
    // Buys the foods at once through the panel (the player's cash permitting).
    void Buy(const std::vector<int>& ids) {
        OpenPanel();
        for (int id : ids) Add(id);
        Press("CanteenBuyButton");
        Press("CanteenCloseButton");
    }
    // Saves, leaves and enters the game world again; `fromFile` reads the preferences
    // back from disk first, as a new run would.
    // `beforeLeaving` runs after the save, as a change to the file between runs would.
    void Revisit(bool fromFile, const std::function<void()>& beforeLeaving = {}) {
        gc().SaveData(false);
        ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
        if (beforeLeaving) beforeLeaving();
        if (fromFile) engine::PlayerPrefs::Reload();
        const game::GameController* first = &gc();
        ASSERT_TRUE(EnterGameWorld());
        ASSERT_TRUE(RunUntil(1200, [&] { return game::GameController::instance != first && gc().gameStarted; }));
    }
};

}  // namespace test

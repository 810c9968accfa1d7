#pragma once
// The game world entered by a returning player (tutorial complete), with the warehouse,
// the day and their HUD at hand; random draws can be scripted.
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiProbe.h"
#include "gamectl/GameWorldFixture.h"
#include "interaction/Controls.h"
#include "interaction/DoorOpen.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelGates.h"
#include "warehouse/ParcelManager.h"
#include "warehouse/ParcelTriggerChecker.h"
#include "warehouse/WarehouseManager.h"

namespace test {

class WarehouseTest : public GameWorldTest {
protected:
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        GameWorldTest::TearDown();
    }

    // XP above 0 completes the tutorial of a profile without a tutorial record.
    void EnterAsReturningPlayer(int cash = 5000, int level = 1) {
        EnterMenuAndDismissNoInternet();
        profile().playerXP = 10;
        profile().playerCash = cash;
        profile().playerLevel = level;
        ASSERT_TRUE(EnterGameWorld());
    }

    game::WarehouseManager& wm() { return *game::WarehouseManager::instance; }
    game::ParcelManager& pm() { return *game::ParcelManager::instance; }
    game::WarehouseSavableData& record() { return wm().warehouseSaveableData; }

    bool WaitForBatch(int maxFrames = 1200) {
        return RunUntil(maxFrames, [this] { return pm().AllParcelSpawn; });
    }

    std::vector<game::Parcel*> Parcels() {
        std::vector<game::Parcel*> out;
        for (const auto& ref : pm().spawnedParcels)
            if (engine::GameObject* go = ref.Get())
                if (auto* p = go->GetComponent<game::Parcel>()) out.push_back(p);
        return out;
    }

    game::ParcelTriggerChecker& Area(int i) {
        return *pm().spawnTriggerArea[static_cast<size_t>(i)]->GetComponent<game::ParcelTriggerChecker>();
    }

    template <class Gate>
    Gate& GateNamed(const std::string& name) {
        return *engine::UiProbe::FindByName(name)->GetComponent<Gate>();
    }

    // A parcel of the template with the given facts, lying at a point; drawn on its first frame.
    game::Parcel& NewParcel(const engine::Vector3& at = engine::Vector3(27, 0.5f, -6)) {
        engine::GameObject* go = engine::Instantiate(pm().parcelBoxes.front(), at, engine::Quaternion::identity());
        return *go->GetComponent<game::Parcel>();
    }

    static engine::Collider& ColliderOf(game::Parcel& p) { return *p.gameObject().GetComponent<engine::Collider>(); }

    std::shared_ptr<engine::ScriptedRandom> Script() {
        auto script = std::make_shared<engine::ScriptedRandom>(7);
        engine::Random::SetSource(script);
        return script;
    }

    static std::string Shown(const char* widget) {
        return engine::UiProbe::IsVisible(widget) ? engine::UiProbe::TextOf(widget) : std::string();
    }
    std::string Toast() { return Shown("InstructionsText"); }
    std::string Progress() { return Shown("GameProgressText"); }
    std::string Board(const char* name) { return engine::UiProbe::TextOf(name); }

    void Hold(game::Parcel* p) { gc().currentPicketItem.Reset(p ? &p->gameObject() : nullptr); }
};

}  // namespace test

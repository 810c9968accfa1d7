#pragma once
// The shipped game world as a returning player at level 10 with an open warehouse: the
// robbery director, its thieves, the staff registry for guards and cleaners, a ledger of
// every cash booking, and a connection that tests switch on and off.
#include <cstdint>
#include <string>

#include "bank/StolenMoney.h"
#include "bank/TheifManager.h"
#include "bank/Theifcontroller.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/InternetConnectivity.h"
#include "staff/GuardController.h"
#include "tests/staff/StaffFixture.h"

namespace test {

class RobberyTest : public StaffTest {
protected:
    static constexpr int kSecond = 64;  // frames

    void SetUp() override {
        StaffTest::SetUp();
        engine::PlayerPrefs::SetInt(game::TheifManager::kShowIntroKey, 1);  // the intro has its own case
        profile().playerCash = 4567;
        warehouse().warehouseSaveableData.openStatus = true;
        Step();
    }

    game::TheifManager& director() { return *game::TheifManager::instance; }
    game::Theifcontroller* Thief() {
        const auto thieves = director().Thieves();
        return thieves.empty() ? nullptr : thieves.front();
    }
    // A robbery at once, as the director's own control starts one.
    game::Theifcontroller* StartRobbery() {
        director().RobberyBtnPressed();
        Step(2);
        return Thief();
    }
    bool UntilStolen(game::Theifcontroller& thief, int seconds = 60) {
        const engine::Ref<game::Theifcontroller> ref(&thief);
        return RunUntil(seconds * kSecond, [ref] { return ref.Get() && ref->stolen; });
    }
    // A tap on the thief and the time for its blow to land.
    void Blow(game::Theifcontroller& thief) {
        thief.OnInteract();
        Step(kSecond / 2 + 2);
    }
    void SetOnline(bool online) {
        if (game::InternetConnectivity* net = game::InternetConnectivity::instance) net->InterNetAvailable = online;
    }
    game::StolenMoney* Pickup() {
        for (game::StolenMoney* m : engine::FindObjectsOfType<game::StolenMoney>()) return m;
        return nullptr;
    }
    game::GuardController* HireGuard(int workplace = 0, float days = 1.0f) {
        if (!staff().SpawnNewEmployee(kGuardDept, 0, workplace, days)) return nullptr;
        game::Employee* e = MemberAt(kGuardDept, workplace);
        return e ? dynamic_cast<game::GuardController*>(e) : nullptr;
    }
};

}  // namespace test

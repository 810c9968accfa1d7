#pragma once
// The real game world entered as a returning player, with the staff registry, its posts
// and the laptop's staff pages; a ledger of every cash booking; helpers that hire the
// ways a player can.
#include <cstdint>
#include <string>
#include <vector>

#include "core/PlayerDataManager.h"
#include "engine/core/GameObject.h"
#include "hud/EmployeesUIManager.h"
#include "hud/HiringStaffUIManager.h"
#include "hud/ManagementTabUIManager.h"
#include "staff/Employee.h"
#include "staff/EmployeeManager.h"
#include "staff/EmployeeRV.h"
#include "staff/StaffPostManagers.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {

// Cash before, every booking, cash after.
class CashLedger {
public:
    explicit CashLedger(game::PlayerDataManager& pdm) : pdm_(pdm), before_(pdm.playerData.playerCash) {
        handle_ = pdm_.cashBooked.Add([this](std::int32_t v) { bookings.push_back(v); });
    }
    ~CashLedger() { pdm_.cashBooked.Remove(handle_); }
    std::int64_t before() const { return before_; }
    std::int64_t now() const { return pdm_.playerData.playerCash; }
    // The bookings add up to the change, and none was made twice.
    bool Balanced() const {
        std::int64_t sum = 0;
        for (std::int32_t v : bookings) sum += v;
        return before_ + sum == now();
    }
    std::vector<std::int32_t> bookings;

private:
    game::PlayerDataManager& pdm_;
    std::int64_t before_;
    std::uint64_t handle_ = 0;
};

class StaffTest : public PlayerTest {
protected:
    static constexpr int kServiceDept = 0, kGuardDept = 1, kCleanerDept = 5;

    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
        profile().playerLevel = 10;  // every lock of the shipped departments is open
        profile().playerCash = 5000;
    }

    game::EmployeeManager& staff() { return *game::EmployeeManager::Instance; }
    game::DepartmentsWorkPlace& Place(int dept, int index) { return *staff().WorkPlace(dept, index); }
    static engine::GameObject* PostObject(game::EmployeeType type, int workplace) {
        game::StaffPostManager* posts = game::StaffPostManager::For(type);
        return posts ? posts->Post(workplace) : nullptr;
    }
    game::EmployeeRV& Post(game::EmployeeType type, int workplace) {
        engine::GameObject* go = PostObject(type, workplace);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<game::EmployeeRV>();
    }
    static bool PostShown(game::EmployeeType type, int workplace) {
        engine::GameObject* go = PostObject(type, workplace);
        return go && go->activeSelf();
    }
    std::vector<game::Employee*> Members() { return staff().Members(); }
    game::Employee* MemberAt(int dept, int workplace) {
        for (game::Employee* e : Members())
            if (e->departmentId == dept && e->savableData && e->savableData->workPointIndex == workplace) return e;
        return nullptr;
    }
    int Events(const std::string& name) {
        int n = 0;
        for (const std::string& e : analytics->events) n += e == name;
        return n;
    }
    // Watches the post's videos as a player does: the offer opens on the post, the
    // watch button asks for each video.
    void WatchAtPost(game::EmployeeRV& post, int videos) {
        for (int i = 0; i < videos; ++i) {
            post.OnInteract();
            hud().OnPressHiringRV();
            Step();
        }
    }
    game::HiringStaffUIManager& hiring() { return *game::HiringStaffUIManager::instance; }
    game::EmployeesUIManager& staffPage() { return *game::EmployeesUIManager::instance; }
    // The laptop's hiring page: department, card, days, confirm.
    void HireOnLaptop(int dept, int employee, float extraDays = 0.0f) {
        hiring().OnSelectBtn(dept);
        hiring().OnpurchaseEmployee(employee);
        if (extraDays != 0.0f) hiring().OnChangeHiringPeriod(extraDays);
        hiring().OnConfirmPurchase();
        Step();
    }
    std::string Response() {
        return hiring().responsePanel->activeSelf() ? hiring().responseText->text() : std::string();
    }
    // Every workplace of a department held by a permanent member.
    void FillDepartment(int dept) {
        for (size_t i = 0; i < staff().departments[static_cast<size_t>(dept)].departmentsWorkPlaces.size(); ++i)
            ASSERT_TRUE(staff().SpawnNewEmployee(dept, 0, static_cast<int>(i), 5.0f));
    }
};

}  // namespace test

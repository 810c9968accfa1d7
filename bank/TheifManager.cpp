#include "bank/TheifManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bank/RobberyCalls.h"
#include "bank/Theifcontroller.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "hud/UIController.h"
#include "staff/GuardController.h"
#include "staff/StaffPostManagers.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {

void ShowHudObject(const engine::Ref<engine::GameObject>& ref, bool show) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(show);
}

// "01 : 05" for 65 s: whole minutes and whole seconds, two digits each.
std::string RobberyClock(float remaining) {
    const float r = std::max(0.0f, remaining);
    const int minutes = static_cast<int>(std::floor(r / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(r, 60.0f)));
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(minutes) + " : " + two(seconds);
}

}  // namespace

TheftLevel TheftLevelForCash(std::int64_t cash) {
    if (cash <= 3000) return TheftLevel::TheftLevel1;
    if (cash <= 10000) return TheftLevel::TheftLevel2;
    return TheftLevel::TheftLevel3;
}

std::int32_t TheftAmount(float percentPerThief, std::int32_t cash, std::int32_t minimumAmount) {
    if (cash <= 0) return 0;
    const float share = percentPerThief / 100.0f * static_cast<float>(cash);
    const float wanted = std::max(static_cast<float>(minimumAmount), share);
    const std::int32_t amount = std::isfinite(wanted) && wanted < 2.0e9f ? static_cast<std::int32_t>(wanted) : cash;
    return std::clamp<std::int32_t>(amount, 0, cash);
}

void TheifManager::Awake() {
    instance = this;
    RegisterMethod("CheckThiefInstructionPanel", [this] { CheckThiefInstructionPanel(); });
    RegisterMethod("AssigntoGuard", [this] { AssigntoGuard(); });
    RegisterMethod("HideRecoverMoneyBtn", [this] { HideRecoverMoneyBtn(); });
}

void TheifManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TheifManager::InitilizeTheifManager() {
    initialSpawnTimer = theifSpawnTimer;
    initialRobberyTime = robberyDuration;
    UpdatedTheftLevel();
    theifSpawnTimer = GetSpawnTimer();
    startRobberyTimer = false;
    isInitilized = true;
}

void TheifManager::RobberyBtnPressed() {
    if (startRobberyTimer) return;  // one robbery at a time
    startRobberyTimer = true;
    StartCoroutine(StartRobbery());
}

void TheifManager::UpdatedTheftLevel() {
    theftLevel = TheftLevelForCash(robberycalls::PlayerCash());
    theifCount = 1;
}

float TheifManager::GetSpawnTimer() {
    switch (theftLevel) {
        case TheftLevel::TheftLevel1: theifSpawnTimer = initialSpawnTimer; break;
        case TheftLevel::TheftLevel2: theifSpawnTimer = initialSpawnTimer / 1.2f; break;
        case TheftLevel::TheftLevel3: theifSpawnTimer = initialSpawnTimer / 1.5f; break;
    }
    return theifSpawnTimer;
}

float TheifManager::GetTheftPercentage() {
    totalTheftAmount = static_cast<float>(robberycalls::TheftPercent()) * static_cast<float>(static_cast<int>(theftLevel) + 1);
    return totalTheftAmount;
}

void TheifManager::Update() {
    if (!isInitilized) {
        const WarehouseManager* warehouse = WarehouseManager::instance;
        const PlayerData* profile = PlayerDataManager::Profile();
        if (startAtLevel <= 0 || !warehouse || !warehouse->isDataInitialized || !profile ||
            profile->playerLevel < startAtLevel)
            return;
        InitilizeTheifManager();
    }
    if (theifPaused) return;
    const float dt = engine::Time::deltaTime();
    PruneDeadThieves();
    if (!startRobberyTimer) {
        if (robberycalls::BusinessOpen() && robberycalls::TutorialAreaComplete(kServeLockerArea)) theifSpawnTimer -= dt;
        if (theifSpawnTimer <= 0.0f) {
            if (robberycalls::PlayerCash() <= kLowCash) {
                theifSpawnTimer += kLowCashDelay;
            } else {
                startRobberyTimer = true;
                StartCoroutine(StartRobbery());
            }
        }
        if (!startRobberyTimer) return;
    }
    if (robberyDuration > 0.0f) {
        robberyDuration -= dt;
        ShowTimer(robberyDuration);
    } else if (UIController* ui = UIController::instance; ui && ui->theifTimeContainer.Get() &&
                                                          ui->theifTimeContainer->activeSelf()) {
        ShowHudObject(ui->theifTimeContainer, false);
        ShowHudObject(ui->thiefBusterBtn, false);
    }
    if (totalThiefsSpawned.empty() && robberyDuration < initialRobberyTime - kMinimumRobberySeconds) EndRobbery();
}

void TheifManager::ShowTimer(float remaining) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    const int whole = static_cast<int>(std::floor(std::max(0.0f, remaining)));
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (engine::Text* t = ui->theifTimer.Get()) t->SetText(RobberyClock(remaining));
}

engine::Routine TheifManager::StartRobbery() {
    totalRobberyAmount = 0;
    startRobberyTimer = true;
    UpdatedTheftLevel();
    shownSeconds_ = -1;
    if (UIController* ui = UIController::instance) {
        ShowHudObject(ui->theifTimeContainer, true);
        ShowTimer(robberyDuration);
        SecurityGuardManager* guards = SecurityGuardManager::instance;
        ShowHudObject(ui->thiefBusterBtn, guards && guards->CanShowThiefBusterBtn());
    }
    theftPercentagePerTheif = GetTheftPercentage() / static_cast<float>(std::max(1, theifCount));
    std::vector<engine::Ref<engine::Transform>> points = ThiefSpawnPoints;
    for (int i = 0; i < theifCount; ++i) {
        if (avlTheifs.empty()) break;
        if (points.empty()) points = ThiefSpawnPoints;
        if (points.empty()) {
            engine::Debug::LogError("TheifManager: no thief spawn points");
            break;
        }
        const int at = engine::Random::Range(0, static_cast<int>(points.size()));
        const engine::Prefab& chosen = avlTheifs[std::min(static_cast<size_t>(i), avlTheifs.size() - 1)];
        SpawnThief(chosen, points[static_cast<size_t>(at)].Get());
        points.erase(points.begin() + at);
        if (i % 2 == 0) co_await engine::NextFrame();
    }
    if (theifCount == 1) {
        robberycalls::Toast("Thief Alert!");
        robberycalls::SendEvent("thiefspawned");
        if (engine::PlayerPrefs::GetInt(kShowIntroKey, 0) == 0) Invoke("CheckThiefInstructionPanel", kIntroDelay);
    } else {
        robberycalls::Toast("Thieves Gang Alert!");
        robberycalls::SendEvent("thiefgangspawned");
    }
    UpdateGuardCount();
    Invoke("AssigntoGuard", kGuardAssignDelay);
}

engine::GameObject* TheifManager::SpawnThief(const engine::Prefab& _template, engine::Transform* spawnPoint) {
    const engine::Vector3 at = spawnPoint ? spawnPoint->position() : transform().position();
    engine::GameObject* thief = engine::Instantiate(_template, at, engine::Quaternion::identity());
    if (SoundController* sound = SoundController::instance) sound->OnPlayInteractionSound(spawnSound);
    if (thief && !thief->GetComponent<Theifcontroller>()) {
        engine::Debug::LogError("TheifManager: template " + _template.name + " has no thief on it");
        engine::Destroy(thief);
        return nullptr;
    }
    // The thief itself joins the list of the living when it is created.
    if (thief && std::none_of(totalThiefsSpawned.begin(), totalThiefsSpawned.end(),
                              [thief](const engine::Ref<engine::GameObject>& r) { return r.Get() == thief; }))
        totalThiefsSpawned.emplace_back(thief);
    return thief;
}

void TheifManager::UpdateGuardCount() {
    PruneDeadThieves();
    if (UIController* ui = UIController::instance)
        if (engine::Text* t = ui->theifCountText.Get()) t->SetText(std::to_string(totalThiefsSpawned.size()));
}

void TheifManager::CheckThiefInstructionPanel() {
    if (engine::PlayerPrefs::GetInt(kShowIntroKey, 0) != 0) return;
    if (UIController* ui = UIController::instance) ShowHudObject(ui->theifInstructionPanel, true);
    theifPaused = true;
    engine::PlayerPrefs::SetInt(kShowIntroKey, 1);
}

void TheifManager::HideThiefInstructionPanel() {
    if (UIController* ui = UIController::instance) ShowHudObject(ui->theifInstructionPanel, false);
    theifPaused = false;
}

void TheifManager::ShowRecoverMoneyBtn() {
    if (UIController* ui = UIController::instance) ShowHudObject(ui->recoverTheftMoneyBtn, true);
    CancelInvoke("HideRecoverMoneyBtn");
    Invoke("HideRecoverMoneyBtn", kRecoverButtonSeconds);
}

void TheifManager::HideRecoverMoneyBtn() {
    if (UIController* ui = UIController::instance) ShowHudObject(ui->recoverTheftMoneyBtn, false);
}

void TheifManager::AssigntoGuard() {
    if (SecurityGuardManager* guards = SecurityGuardManager::instance)
        guards->AssignNearestThiefToGuard();
    else
        LogSkipped("SecurityGuardManager", "AssignNearestThiefToGuard");
}

void TheifManager::EndRobbery() {
    UpdatedTheftLevel();
    startRobberyTimer = false;
    usedRobPointIndexes.clear();
    theifSpawnTimer = GetSpawnTimer();
    robberyDuration = initialRobberyTime;
    if (UIController* ui = UIController::instance) {
        ShowHudObject(ui->theifTimeContainer, false);
        ShowHudObject(ui->thiefBusterBtn, false);
    }
    if (totalRobberyAmount > 0) ShowRecoverMoneyBtn();
}

void TheifManager::TheftMoneyRecoverSuccess() {
    // The loss is paid back once, whatever cash is left; a second reward finds nothing.
    const std::int32_t amount = totalRobberyAmount;
    if (amount <= 0) return;
    totalRobberyAmount = 0;
    robberycalls::Pay(amount);
    robberycalls::Toast("Successfully recovered your stolen money of $" + std::to_string(amount));
}

engine::Transform* TheifManager::GetRandomRobPoint() {
    if (RobPoints.empty()) {
        engine::Debug::LogError("RobPoints array is null or empty.");
        return nullptr;
    }
    std::vector<size_t> candidates;
    if (RobPoints.size() > 1 && RobPoints[1].Get()) candidates.push_back(1);
    if (robberycalls::BusinessOpen() && RobPoints[0].Get()) candidates.push_back(0);
    if (candidates.empty()) {
        engine::Debug::LogWarning("No businesses are open.");
        return nullptr;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    return RobPoints[candidates[static_cast<size_t>(pick)]].Get();
}

engine::Transform* TheifManager::GetRandomPoint(const std::vector<engine::Ref<engine::Transform>>& points) {
    if (points.empty()) {
        engine::Debug::LogError("Points array is null or empty.");
        return nullptr;
    }
    return points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
}

bool TheifManager::CanSpawnThief(const std::vector<engine::Ref<engine::Transform>>& points) {
    if (points.empty()) return false;
    if (points.size() > 1 && points[1].Get()) return true;
    return robberycalls::BusinessOpen() && points[0].Get();
}

void TheifManager::AssignTheifToGuard(GuardController& guard, float closestDistance) {
    Theifcontroller* best = nullptr;
    float bestDistance = closestDistance;
    for (Theifcontroller* thief : Thieves()) {
        if (thief->isInFocus || thief->isDead) continue;
        const float d = engine::Vector3::Distance(thief->transform().position(), guard.transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = thief;
        }
    }
    if (!best) {
        guard.ResetPatrolStateWithDelay();
        return;
    }
    guard.nearestThief = &best->transform();
    best->isInFocus = true;
}

std::vector<Theifcontroller*> TheifManager::Thieves() const {
    std::vector<Theifcontroller*> out;
    for (const engine::Ref<engine::GameObject>& r : totalThiefsSpawned)
        if (engine::GameObject* go = r.Get(); go && !go->isDestroying())
            if (Theifcontroller* t = go->GetComponent<Theifcontroller>(); t && !t->isDead) out.push_back(t);
    return out;
}

void TheifManager::OnThiefGone(engine::GameObject* thief) {
    std::erase_if(totalThiefsSpawned, [thief](const engine::Ref<engine::GameObject>& r) { return r.Get() == thief; });
    UpdateGuardCount();
}

void TheifManager::AddEscapedAmount(std::int32_t amount) {
    if (amount > 0) totalRobberyAmount += amount;
}

void TheifManager::PruneDeadThieves() {
    std::erase_if(totalThiefsSpawned, [](const engine::Ref<engine::GameObject>& r) { return !r.Get(); });
}

}  // namespace game

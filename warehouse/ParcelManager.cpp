#include "warehouse/ParcelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameController.h"
#include "core/ServiceSeams.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "hud/GameCalls.h"
#include "hud/UIController.h"
#include "interaction/DoorOpen.h"
#include "warehouse/DeliveryRoutes.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelTriggerChecker.h"
#include "warehouse/WarehouseManager.h"
#include "warehouse/WarehouseSeams.h"

namespace game {
namespace {

using warehouse_seams::ProgressLine;

constexpr int kMinutesPerDay = 24 * 60;

GameData* Record() {
    GameController* gc = GameController::instance;
    return gc ? &gc->gameData : nullptr;
}

WarehouseSavableData* WarehouseRecord() {
    WarehouseManager* wm = WarehouseManager::instance;
    return wm ? &wm->warehouseSaveableData : nullptr;
}

}  // namespace

void ParcelManager::Awake() {
    instance = this;
    TutorialParcelsSlot::Plug(this);
}

void ParcelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    TutorialParcelsSlot::Unplug(this);
}

int ParcelManager::WeekdayOf(int currentDay) {
    const int w = currentDay % 7;
    return w < 0 ? w + 7 : w;
}

void ParcelManager::FormatClockInto(float currentTime, std::string& out) {
    const int m = static_cast<int>(std::floor(std::max(0.0f, currentTime)));
    int h = (m / 60) % 12;
    if (h == 0) h = 12;
    // The half follows the minute within its own day: a clock run on past 24 game
    // hours starts at AM again.
    const bool pm = m % kMinutesPerDay >= 720;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", h, m % 60, pm ? "PM" : "AM");
    out.assign(buf);
}

std::string ParcelManager::FormatClock(float currentTime) {
    std::string out;
    FormatClockInto(currentTime, out);
    return out;
}

// ---- clock ---------------------------------------------------------------------------

void ParcelManager::Update() {
    GameController* gc = GameController::instance;
    if (!gc || !gc->gameStarted) return;
    GameData& data = gc->gameData;
    data.currentTime += engine::Time::deltaTime();
    if (data.currentTime > static_cast<float>(gc->dayCycleMinutes) * 60.0f) {
        // Once per run-on: the line stays up until the player sleeps, and a met quota
        // stays met until the new day resets the clock.
        if (!runOnShown_) {
            if (!AreTasksCompleted()) {
                data.currentTime = 0.0f;
            } else {
                ProgressLine(true, kAllTasksDone);
                runOnShown_ = true;
            }
        }
    } else {
        runOnShown_ = false;
    }
    UpdateGameTimeDisplay(data.currentTime, data.currentDay);
    KeepSleepPromptShown();
}

void ParcelManager::KeepSleepPromptShown() {
    // The prompt stays while the quota is met and the player has not slept: leaving the
    // warehouse or tapping the bed hides the line, it comes back once nothing else is on it.
    if (startingNewDay_) return;
    const WarehouseSavableData* rec = WarehouseRecord();
    if (!rec || rec->currentTaskProgress < GetTotalTasksForToday()) return;
    const UIController* ui = UIController::instance;
    const engine::GameObject* line = ui ? ui->gameProgressContainer.Get() : nullptr;
    if (line && !line->activeSelf()) ProgressLine(true, kAllTasksDone);
}

void ParcelManager::UpdateGameTimeDisplay(float _time, int _day) {
    const int minute = static_cast<int>(std::floor(std::max(0.0f, _time)));
    if (minute != shownMinute_) {
        shownMinute_ = minute;
        FormatClockInto(_time, clockText_);
        if (engine::Text* t = timeDisplay.Get()) t->SetText(clockText_);
    }
    if (_day == shownDay_) return;
    shownDay_ = _day;
    const std::string& name = daysOfWeek[static_cast<size_t>(WeekdayOf(_day))];
    calls::SetLocalized(dayDisplay.Get(), name);
    if (WarehouseManager* wm = WarehouseManager::instance)
        if (engine::Text* board = wm->day.Get()) board->SetText(name);
}

// ---- quota ---------------------------------------------------------------------------

int ParcelManager::GetTotalTasksForToday() const {
    const GameData* data = Record();
    const int weekday = WeekdayOf(data ? data->currentDay : 1);
    for (const DailyTask& t : dailyTasks)
        if (t.day == weekday) return t.tasks;
    return 0;
}

bool ParcelManager::AreTasksCompleted() {
    WarehouseManager* wm = WarehouseManager::instance;
    if (wm) wm->TotalTaskTodayAndComletedTask();
    const WarehouseSavableData* rec = WarehouseRecord();
    return (rec ? rec->currentTaskProgress : 0) >= GetTotalTasksForToday();
}

bool ParcelManager::AllAreasEmpty() const {
    for (const auto& ref : spawnTriggerArea) {
        const engine::GameObject* area = ref.Get();
        const ParcelTriggerChecker* checker = area ? area->GetComponent<ParcelTriggerChecker>() : nullptr;
        if (!checker || !checker->isAreaEmpty) return false;
    }
    return true;
}

bool ParcelManager::CompleteTask() {
    if (!AllAreasEmpty()) return false;
    WarehouseSavableData* rec = WarehouseRecord();
    if (!rec) {
        LogSkipped("WarehouseManager", "currentTaskProgress");
        return false;
    }
    ++rec->currentTaskProgress;
    return true;
}

// ---- batches -------------------------------------------------------------------------

void ParcelManager::StartBatchOrSleepText() {
    if (AreTasksCompleted())
        ProgressLine(true, kAllTasksDone);
    else
        StartCoroutine(SpawnParcelsWithDelay());
}

void ParcelManager::SpawnParcels() { StartBatchOrSleepText(); }

void ParcelManager::SpawnAfterPickedPreviousParcels(bool firstSpawn) {
    if (!AllAreasEmpty()) return;
    // A task is one delivered batch cleared: an emptying with no delivered, uncounted
    // batch (walking in and out of empty areas, a batch still arriving) counts nothing.
    if (!firstSpawn && !AllParcelSpawn) {
        if (AreTasksCompleted()) ProgressLine(true, kAllTasksDone);
        return;
    }
    AllParcelSpawn = false;
    for (const auto* ref : {&Door, &Door2})
        if (engine::GameObject* go = ref->Get())
            if (DoorOpen* door = go->GetComponent<DoorOpen>())
                if (!door->isLock) door->InteractWithDoor(!door->isOpen);
    if (!firstSpawn) CompleteTask();
    StartBatchOrSleepText();
}

void ParcelManager::SpawnParcelsOnNextDay(bool firstSpawn) {
    if (WarehouseManager* wm = WarehouseManager::instance)
        wm->ResetDailySubmissions();
    else
        LogSkipped("WarehouseManager", "ResetDailySubmissions");
    if (!firstSpawn) CompleteTask();
    StartBatchOrSleepText();
}

engine::Routine ParcelManager::SpawnParcelsWithDelay() {
    co_await engine::Seconds(kBatchDelay);
    int spawned = 0;
    for (size_t j = 0; j < spawnPoints.size(); ++j) {
        const int n = engine::Random::Range(minSpawn, maxSpawn + 1);
        for (int k = 0; k < n; ++k) {
            engine::Transform* point = j < spawnPoints.size() ? spawnPoints[j].spawnPoint.Get() : nullptr;
            if (point && !parcelBoxes.empty()) {
                const auto& prefab =
                    parcelBoxes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parcelBoxes.size())))];
                if (engine::GameObject* go = engine::Instantiate(prefab, point->position(), point->rotation())) {
                    if (Parcel* parcel = go->GetComponent<Parcel>()) parcel->SpawnInVanParcel();
                    ++spawnPoints[j].parcelCount;
                    spawnedParcels.emplace_back(go);
                    ++spawned;
                }
            }
            co_await engine::Seconds(kParcelInterval);
        }
        if (warehouse_seams::TutorialDone("Bank", "B1_CleanComplete", "B1_HandSelect")) {
            calls::Event("NewDeliverArrived");
            ProgressLine(true, kNewDelivery);
        }
    }
    AllParcelSpawn = true;
    // Cleared before the last parcel's wait was over: that emptying counts now.
    if (spawned > 0 && AllAreasEmpty()) SpawnAfterPickedPreviousParcels(false);
}

void ParcelManager::RemoveSpawnedParcel(engine::GameObject* parcel) {
    auto it = std::find_if(spawnedParcels.begin(), spawnedParcels.end(),
                           [parcel](const auto& r) { return r.Get() == parcel; });
    if (it != spawnedParcels.end()) spawnedParcels.erase(it);
}

Parcel* ParcelManager::GetParcel(bool set) const {
    for (const auto& ref : spawnedParcels)
        if (engine::GameObject* go = ref.Get())
            if (Parcel* p = go->GetComponent<Parcel>(); p && p->isParcelDetailsValid == set) return p;
    return nullptr;
}

void ParcelManager::ParcelPickedUpFrom(engine::Transform* spawnPoint) {
    for (SpawnPointData& p : spawnPoints)
        if (p.spawnPoint.Get() == spawnPoint) p.parcelCount = std::max(0, p.parcelCount - 1);
}

engine::Transform* ParcelManager::ParcelTarget(bool _valid) {
    Parcel* parcel = GetParcel(_valid);
    return parcel ? &parcel->transform() : nullptr;
}

int ParcelManager::GetParcelCountAtPoint(engine::Transform* point) const {
    for (const SpawnPointData& p : spawnPoints)
        if (p.spawnPoint.Get() == point) return p.parcelCount;
    return 0;
}

// ---- doors ---------------------------------------------------------------------------

void ParcelManager::SetDoorsStatus() {
    auto doorOf = [](const engine::Ref<engine::GameObject>& ref) -> DoorOpen* {
        engine::GameObject* go = ref.Get();
        return go ? go->GetComponent<DoorOpen>() : nullptr;
    };
    auto setLock = [](DoorOpen& door, bool locked) {
        door.isLock = locked;
        if (engine::GameObject* s = door.DoorLock.Get()) s->SetActive(locked);
        if (engine::GameObject* s = door.DoorUnlock.Get()) s->SetActive(!locked);
    };
    for (const auto& ref : DeliveryDoors)
        if (DoorOpen* door = doorOf(ref)) {
            if (door->isOpen) door->InteractWithDoor(false);
            setLock(*door, true);
        }
    const WarehouseManager* wm = WarehouseManager::instance;
    const GameData* data = Record();
    if (!wm) {
        LogSkipped("WarehouseManager", "deliveryRoutes");
        return;
    }
    for (const std::string& route : wm->RoutesOfDay(data ? data->currentDay : 1)) {
        const DeliveryRoute* known = FindDeliveryRoute(route);
        const Doortypes kind = known ? known->door : Doortypes::OthersDoor;
        for (const auto& ref : DeliveryDoors)
            if (DoorOpen* door = doorOf(ref); door && door->doortypes == kind && door->isLock) setLock(*door, false);
    }
}

// ---- new day -------------------------------------------------------------------------

void ParcelManager::StartNextDayWithFade() { StartCoroutine(FadeThenStartNewDay()); }

engine::Routine ParcelManager::Fade(float toAlpha) {
    engine::Image* img = fadeImage.Get();
    if (!img) co_return;
    img->gameObject().SetActive(true);
    const float from = img->color().a;
    float t = 0.0f;
    while (t < fadeDuration) {
        if (engine::Image* i = fadeImage.Get()) i->SetColor(engine::Color(0, 0, 0, from + (toAlpha - from) * (t / fadeDuration)));
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    if (engine::Image* i = fadeImage.Get()) i->SetColor(engine::Color(0, 0, 0, toAlpha));
}

engine::Routine ParcelManager::FadeThenStartNewDay() {
    if (startingNewDay_) co_return;
    startingNewDay_ = true;
    co_await Fade(1.0f);
    co_await engine::Seconds(1.0);
    GameData* data = Record();
    if (data) {
        ++data->currentDay;
        data->currentTime = 0.0f;
    }
    if (WarehouseSavableData* rec = WarehouseRecord()) rec->currentTaskProgress = 0;
    // Yesterday's counts go in the same step as yesterday: a save during the fade must not
    // write the new day with them.
    if (WarehouseManager* wm = WarehouseManager::instance) wm->ResetDailySubmissions();
    if (data) UpdateGameTimeDisplay(data->currentTime, data->currentDay);
    co_await Fade(0.0f);
    ProgressLine(true, kGoodMorning);
    SpawnParcelsOnNextDay(true);
    AllParcelSpawn = false;
    if (WarehouseManager* wm = WarehouseManager::instance) {
        wm->ShowAvailableDeliveryRoutes();
        // Each morning a prepared warehouse finds new trash lying about.
        if (wm->warehouseSaveableData.isWarehouseReady) wm->CheckTrashStatus();
    }
    SetDoorsStatus();
    startingNewDay_ = false;
}

}  // namespace game

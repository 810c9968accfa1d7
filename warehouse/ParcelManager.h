#pragma once
// The warehouse's day: the clock (one game minute per real second, a day over every few
// real minutes while the quota is unmet), the weekday and its routes, the daily task
// quota, the delivery batches to the spawn points, the route doors and the new day.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tutorial/TutorialTargets.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Parcel;

// Where batches are delivered; parcelCount rises by one per parcel delivered there.
struct SpawnPointData {
    engine::Ref<engine::Transform> spawnPoint;
    std::int32_t parcelCount = 0;
};

// The quota of one weekday (0 = Monday).
struct DailyTask {
    std::int32_t day = 0;
    std::int32_t tasks = 0;
};

class ParcelManager : public engine::Behaviour, public ITutorialParcels {
public:
    static constexpr float kBatchDelay = 1.0f;
    static constexpr float kParcelInterval = 0.3f;
    static constexpr const char* kAllTasksDone = "All tasks for today are completed! Now Go For Sleep";
    static constexpr const char* kNewDelivery = "New Parcel Delivery Arrived";
    static constexpr const char* kGoodMorning = "Good Morning!";
    static constexpr const char* kWaitingForTruck = "Waiting For Deliver Truck";

    static inline ParcelManager* instance = nullptr;

    std::vector<engine::Ref<engine::GameObject>> spawnTriggerArea;
    std::vector<engine::Prefab> parcelBoxes;
    std::vector<SpawnPointData> spawnPoints;
    bool AllParcelSpawn = false;
    std::vector<engine::Ref<engine::GameObject>> spawnedParcels;
    std::int32_t minSpawn = 1, maxSpawn = 5;
    engine::Ref<engine::Text> dayDisplay, timeDisplay;
    std::array<std::string, 7> daysOfWeek{"Monday", "Tuesday", "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
    engine::Ref<engine::Image> fadeImage;
    float fadeDuration = 1.5f;
    std::vector<DailyTask> dailyTasks;
    engine::Ref<engine::GameObject> Door, Door2;
    std::vector<engine::Ref<engine::GameObject>> DeliveryDoors;

    // Called by the warehouse load: the sleep text when the quota is met, else a batch.
    void SpawnParcels();
    // Every delivery area's empty event.
    void SpawnAfterPickedPreviousParcels(bool firstSpawn);
    void SpawnParcelsOnNextDay(bool firstSpawn);
    bool AreTasksCompleted();
    int GetTotalTasksForToday() const;
    bool CompleteTask();
    engine::Routine FadeThenStartNewDay();
    void StartNextDayWithFade();
    // The new-day routine is running (the bed ignores taps meanwhile).
    bool IsStartingNewDay() const { return startingNewDay_; }
    void SetDoorsStatus();
    // The first spawned parcel whose declaration validity is `set`, or nothing.
    Parcel* GetParcel(bool set) const;
    engine::Transform* ParcelTarget(bool _valid) override;
    void UpdateGameTimeDisplay(float _time, int _day);
    // A gate or the van consumed the parcel.
    void RemoveSpawnedParcel(engine::GameObject* parcel);

    void ParcelPickedUpFrom(engine::Transform* spawnPoint);
    const std::vector<SpawnPointData>& GetAllSpawnPoints() const { return spawnPoints; }
    int GetParcelCountAtPoint(engine::Transform* point) const;

    // The clock text of a time into the day: "{0:00}:{1:00} AM|PM", the half by the
    // minute within its day.
    static std::string FormatClock(float currentTime);
    // Writes the clock text into `out` without allocating once `out` has room.
    static void FormatClockInto(float currentTime, std::string& out);
    // The weekday of a day number (0 = Monday).
    static int WeekdayOf(int currentDay);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Shows the sleep prompt again whenever the line is free and the day's quota is met.
    void KeepSleepPromptShown();
    engine::Routine SpawnParcelsWithDelay();
    void StartBatchOrSleepText();
    bool AllAreasEmpty() const;
    engine::Routine Fade(float toAlpha);

    bool startingNewDay_ = false;
    bool runOnShown_ = false;  // the sleep text of a day run on past its length is up
    int shownMinute_ = -1;
    int shownDay_ = -1;
    std::string clockText_;
};

}  // namespace game

/*
 * Handles clearing trash and stains by hand and scattering new trash over spawn points. Hovers and
 * taps on both kinds run through HoverBank and ClearBank, with a BankKind supplying the rule, the
 * sub-task names and the warehouse callback. BankTrashManager gives each spawned object that has
 * TrashTriggers its manager and point index, and through these a cleared object frees its point
 * and is destroyed. Two pieces of state must stay in step: the isOccupied flags of the points and
 * the warehouse's ActiveTrashInWarehouse list.
 */
#include "warehouse/WarehouseTrash.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "interaction/Cleanables.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/WarehouseManager.h"

namespace game {
namespace {

constexpr std::string_view kBankArea = "Bank";
constexpr std::string_view kTrashTask = "B1_TrashPick";
constexpr std::string_view kDustTask = "B1_DustRemove";

// The hover's sub-task, reported while it is not complete.
void ReportUnlessComplete(std::string_view task, std::string_view subTask) {
    GameTutorialManager* tutorial = GameTutorialManager::instance;
    if (!tutorial) {
        LogSkipped("GameTutorialManager", "OnSubTaskComplete", subTask);
        return;
    }
    // The completion check keeps later hovers from reporting a finished sub-task again.
    if (!tutorial->IsAreaTutorialComplete(kBankArea, task, subTask)) tutorial->OnSubTaskComplete(task, subTask, kBankArea);
}

// A cleared object's own sub-task carries no area id.
void ReportCleared(std::string_view task, const std::string& subTask) {
    if (GameTutorialManager* tutorial = GameTutorialManager::instance)
        tutorial->OnSubTaskComplete(task, subTask);
    else
        LogSkipped("GameTutorialManager", "OnSubTaskComplete", subTask);
}

// The caller must test the result for null; the skipped call has then been logged under the name
// passed in.
WarehouseManager* Warehouse(std::string_view call) {
    if (WarehouseManager* w = WarehouseManager::instance) return w;
    LogSkipped("WarehouseManager", call);
    return nullptr;
}

// What sets the warehouse's two kinds apart.
struct BankKind {
    // Held by reference, so the rule has to live as long as the static BankKind that refers to it.
    const CleanableRule& rule;
    std::string_view task;
    std::string_view hoverSubTask;  // reported while aimed at with the right tool
    const char* clearedPrefix;      // + the object's id: its own sub-task
    // A member pointer, so that ClearBank can count either kind on the warehouse without a branch.
    void (WarehouseManager::*onCleared)();
    const char* clearedCall;
};

const BankKind& TrashKind() {
    // Built on the first call, not at program start, so TrashRule() is not needed during static
    // initialization.
    static const BankKind kind{cleaning::TrashRule(), kTrashTask, "B1_Trash_S2", "B1_Trash_S_",
                               &WarehouseManager::OnRemoveDustBinTrash, "OnRemoveDustBinTrash"};
    return kind;
}

const BankKind& StainKind() {
    static const BankKind kind{cleaning::StainRule(), kDustTask, "B1_Dust_S2", "B1_Dust_S_",
                               &WarehouseManager::OnRemoveMopDust, "OnRemoveMopDust"};
    return kind;
}

void HoverBank(engine::GameObject& self, const BankKind& kind) {
    if (cleaning::Hover(self, kind.rule) == cleaning::Hands::RightTool) ReportUnlessComplete(kind.task, kind.hoverSubTask);
}

// True when the tap cleared it.
bool ClearBank(engine::GameObject& self, const BankKind& kind, std::int32_t id) {
    // A cleared one can still be the aim's target until the next frame: it counts once.
    if (!self.activeInHierarchy()) return false;
    // A refused tap leaves before any effect, report or count, so the object can be tapped again.
    if (!cleaning::TapWithRightTool(kind.rule)) return false;
    cleaning::Puff(self);
    // The id follows the prefix directly: trash with id 2 reports "B1_Trash_S_2", which the last
    // underscore keeps distinct from the hover's "B1_Trash_S2".
    ReportCleared(kind.task, kind.clearedPrefix + std::to_string(id));
    // Without a warehouse only the count is skipped; the object is still reported and hidden.
    if (WarehouseManager* w = Warehouse(kind.clearedCall)) (w->*kind.onCleared)();
    cleaning::HideWithPulse(self);
    return true;
}

}  // namespace

// ---- trash and stains -------------------------------------------------------------

void BankDustBinTrash::OnHoverItems() { HoverBank(gameObject(), TrashKind()); }
void BankDustBinTrash::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void BankDustBinTrash::OnInteract() {
    // Stopping here on a refused tap keeps the spawn point taken while its trash is still lying
    // there.
    if (!ClearBank(gameObject(), TrashKind(), trashId)) return;
    // Only trash with TrashTriggers goes back to the spawner; trash without it has no point to
    // free.
    if (TrashTriggers* spawned = gameObject().GetComponent<TrashTriggers>()) spawned->DestroyTrash();
}

void BankMopTrash::OnHoverItems() { HoverBank(gameObject(), StainKind()); }
void BankMopTrash::TurnOffOutline() { cleaning::SetOutline(gameObject(), false); }
void BankMopTrash::OnInteract() { ClearBank(gameObject(), StainKind(), mopTrashId); }

void OutlineWarehouseTrash(engine::GameObject* trashContainer) {
    if (!trashContainer) return;
    // Looks at direct children only, and passes over those already switched off.
    for (engine::Transform* child : trashContainer->transform().children())
        if (child && child->gameObject().activeSelf()) cleaning::SetOutline(child->gameObject(), true);
}

// ---- spawner ----------------------------------------------------------------------

void BankTrashManager::Awake() { instance = this; }

void BankTrashManager::OnDestroy() {
    // Clears the pointer only if it is still this object, so destroying an older manager does not
    // unregister a newer one.
    if (instance == this) instance = nullptr;
}

void BankTrashManager::SpawnTrash(int amount) {
    if (amount <= 0) return;
    std::vector<int> free;
    // Collects indices, not transforms, because the index is what each trash object later hands
    // back to free its point. A point whose transform is gone is left out.
    for (int i = 0; i < static_cast<int>(trashSpawnPoints.size()); ++i)
        if (!trashSpawnPoints[i].isOccupied && trashSpawnPoints[i].spawnPoint.Get()) free.push_back(i);
    if (free.empty()) {
        engine::Debug::LogWarning(kNoPointsText);
        return;
    }
    if (trashPrefabs.empty()) {
        engine::Debug::LogWarning("BankTrashManager: no trash templates to spawn from");
        return;
    }
    const int count = static_cast<int>(free.size());
    // Shuffles the free indices by swapping each slot with a random one from itself onwards, so
    // taking the first few gives random points without repeats. With 3 free points, slot 0 swaps
    // with 0 to 2, slot 1 with 1 or 2, and slot 2 with itself.
    for (int i = 0; i < count; ++i) std::swap(free[i], free[engine::Random::Range(i, count)]);
    WarehouseManager* warehouse = Warehouse("ActiveTrashInWarehouse");
    // Each point takes one object: asking for 5 with 3 points free places at most 3, and the
    // warning at the end reports 2 missing.
    const int placed = std::min(amount, count);
    for (int n = 0; n < placed; ++n) {
        const int index = free[n];
        engine::Transform* point = trashSpawnPoints[index].spawnPoint.Get();
        const engine::Prefab& prefab = trashPrefabs[engine::Random::Range(0, static_cast<int>(trashPrefabs.size()))];
        engine::GameObject* trash = engine::Instantiate(prefab, point->position(), point->rotation(), point);
        // A failed creation leaves its point free for a later spawn.
        if (!trash) continue;
        // RemoveTrash destroys only what is in this list, so an object has to be entered here to
        // be removable later.
        if (warehouse) warehouse->ActiveTrashInWarehouse.emplace_back(trash);
        if (TrashTriggers* triggers = trash->GetComponent<TrashTriggers>()) {
            triggers->manager.Reset(this);
            // This is a position in trashSpawnPoints, so that vector must not be reordered or
            // shortened while spawned trash is alive.
            triggers->assignedSpawnIndex = index;
        }
        trashSpawnPoints[index].isOccupied = true;
    }
    if (amount > placed) engine::Debug::LogWarning(kMissingText + std::to_string(amount - placed));
}

void BankTrashManager::MarkPointOccupied(int index) {
    if (Valid(index)) trashSpawnPoints[index].isOccupied = true;
}

void BankTrashManager::FreePoint(int index, engine::GameObject* trash) {
    if (!Valid(index)) return;
    // The flag is cleared even when RemoveTrash finds nothing to remove.
    trashSpawnPoints[index].isOccupied = false;
    RemoveTrash(trash);
}

void BankTrashManager::RemoveTrash(engine::GameObject* trashObj) {
    WarehouseManager* warehouse = WarehouseManager::instance;
    if (!trashObj || !warehouse) return;
    auto& active = warehouse->ActiveTrashInWarehouse;
    const auto listed = std::find_if(active.begin(), active.end(),
                                     [trashObj](const engine::Ref<engine::GameObject>& r) { return r.Get() == trashObj; });
    // An object not in the list is left alone, so a second call for the same trash does nothing.
    if (listed == active.end()) return;
    active.erase(listed);
    engine::Destroy(trashObj);
}

// Returns the points that hold something, not the free ones, and corrects the flags on the way: a
// point marked occupied whose transform is gone or has no children becomes free again.
std::vector<engine::Ref<engine::Transform>> BankTrashManager::GetAllAvailableSpawnPoints() {
    std::vector<engine::Ref<engine::Transform>> holding;
    for (TrashSpawnPoint& p : trashSpawnPoints) {
        if (!p.isOccupied) continue;
        engine::Transform* point = p.spawnPoint.Get();
        if (point && point->childCount() > 0)
            holding.emplace_back(point);
        else
            p.isOccupied = false;
    }
    return holding;
}

std::vector<engine::Ref<engine::Transform>> BankTrashManager::GetAllSpawnPointTransforms() const {
    std::vector<engine::Ref<engine::Transform>> all;
    // Copies every entry in order, empty references included, so index i here matches
    // trashSpawnPoints[i].
    for (const TrashSpawnPoint& p : trashSpawnPoints) all.push_back(p.spawnPoint);
    return all;
}

void BankTrashManager::ClearAllTrash() {
    WarehouseManager* warehouse = Warehouse("ActiveTrashInWarehouse");
    if (!warehouse) return;
    for (const engine::Ref<engine::GameObject>& trash : warehouse->ActiveTrashInWarehouse)
        if (engine::GameObject* go = trash.Get()) engine::Destroy(go);
    // Emptied in one go after the loop; calling RemoveTrash for each object would erase from the
    // vector while it is being walked.
    warehouse->ActiveTrashInWarehouse.clear();
}

// ---- spawned trash ----------------------------------------------------------------

void TrashTriggers::DestroyTrash() {
    // Does nothing once the manager is gone, or if none was ever assigned.
    if (BankTrashManager* m = manager.Get()) m->FreePoint(assignedSpawnIndex, &gameObject());
}

void TrashTriggers::OnTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    BankTrashManager* m = manager.Get();
    if (tag == kPlacedItemTag) {
        // Trash landing on a placed item goes at once.
        if (m) {
            m->MarkPointOccupied(assignedSpawnIndex);
            DestroyTrash();
        }
    } else if (engine::Collider* own = gameObject().GetComponent<engine::Collider>()) {
        // Contact with anything but a placed item makes the trash solid, so its collider stops
        // acting as a trigger.
        own->SetIsTrigger(false);
    }
    if (tag != kFloorTag && (m = manager.Get())) m->MarkPointOccupied(assignedSpawnIndex);
}

}  // namespace game

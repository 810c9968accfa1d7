#include "core/PlayerDataManager.h"

#include <algorithm>
#include <limits>

#include "core/SerializationManager.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "store/ItemData.h"

namespace game {
namespace {

constexpr int kGameWorldScene = 1;

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Spending counts up while below the limit and sticks at -1 once reached.
std::int32_t AddSpending(std::int32_t spent, std::int64_t amount) {
    const std::int64_t next = static_cast<std::int64_t>(spent) + amount;
    return next < PlayerDataManager::kSpendingLimit ? static_cast<std::int32_t>(next) : -1;
}

}  // namespace

void PlayerDataManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void PlayerDataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// In the game world the saving actions write the profile; elsewhere (the menu) there
// is nobody else to do it.
bool PlayerDataManager::SavesOnItsOwn() const {
    return instance == this && engine::SceneManager::GetActiveScene().buildIndex() != kGameWorldScene;
}

void PlayerDataManager::OnApplicationPause(bool _paused) {
    if (_paused && SavesOnItsOwn()) SavePlayerData();
}

void PlayerDataManager::OnApplicationQuit() {
    if (SavesOnItsOwn()) SavePlayerData();
}

void PlayerDataManager::RepairLoadedProfile(PlayerData& data) {
    if (!engine::PlayerPrefs::HasKey(kHealthSystemInitializedKey)) {
        if (data.playerHealth <= 0 || data.maxHealth <= 0) {
            data.playerHealth = 100;
            data.maxHealth = 100;
        }
        engine::PlayerPrefs::SetInt(kHealthSystemInitializedKey, 1);
        engine::PlayerPrefs::Save();
    }
    if (data.playerLevel <= 0) data.playerLevel = 1;
    if (data.playerBlitz < 0) data.playerBlitz = 100;
    if (data.playerXP < 0) data.playerXP = 0;
}

void PlayerDataManager::LoadPlayerData() {
    // The profile is the run's first record read.
    SerializationManager::TidySaveFolder();
    auto loaded = SerializationManager::LoadFile<PlayerData>(kRecordName);
    if (!loaded) loaded = SerializationManager::Load<PlayerData>(kRecordName);
    playerData = loaded ? std::move(*loaded) : PlayerData{};
    RepairLoadedProfile(playerData);
    isDataInitialized = true;
}

bool PlayerDataManager::SavePlayerData() {
    if (!isDataInitialized) return true;
    const bool saved = SerializationManager::Save(playerData, kRecordName);
    ICanteenCart* cart = CanteenCartSlot::Get();
    const bool cartSaved = !cart || cart->SaveCart();
    return saved && cartSaved;
}

void PlayerDataManager::UpdateCash(std::int32_t _val) {
    playerData.playerCash = SaturatingAdd(playerData.playerCash, _val);
    if (_val < 0 && playerData.playerTotalSpending >= 0)
        playerData.playerTotalSpending = AddSpending(playerData.playerTotalSpending, -static_cast<std::int64_t>(_val));
    cashBooked.Invoke(_val);
}

void PlayerDataManager::UpdatePlayerSpending(std::int32_t _val) {
    if (playerData.playerTotalSpending >= 0)
        playerData.playerTotalSpending = AddSpending(playerData.playerTotalSpending, _val);
}

void PlayerDataManager::UpdateXP(std::int32_t _val) { playerData.playerXP = SaturatingAdd(playerData.playerXP, _val); }
void PlayerDataManager::UpdateBlitz(std::int32_t _val) {
    playerData.playerBlitz = SaturatingAdd(playerData.playerBlitz, _val);
}
void PlayerDataManager::UpdateLevel(std::int32_t _val) {
    playerData.playerLevel = SaturatingAdd(playerData.playerLevel, _val);
}

void PlayerDataManager::UpdateHealth(std::int32_t _val) {
    // A stored health above the maximum is first brought back to it, without the change.
    if (playerData.playerHealth > 100) {
        playerData.playerHealth = 100;
        return;
    }
    const std::int64_t next = static_cast<std::int64_t>(playerData.playerHealth) + _val;
    playerData.playerHealth = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, 100));
}

bool PlayerDataManager::IsItemPurchased(const ItemData& _item) const {
    return IsItemPurchased(static_cast<int>(_item.mainCatID), _item.subCatID, _item.itemID);
}

bool PlayerDataManager::IsItemPurchased(int _mainCatId, int _subCatId, int _itemId) const {
    const auto cat = purchasedCategories.purchasedCategories.find(_mainCatId);
    if (cat == purchasedCategories.purchasedCategories.end()) return false;
    const auto sub = cat->second.purcahsedSubCategories.find(_subCatId);
    if (sub == cat->second.purcahsedSubCategories.end()) return false;
    const auto& ids = sub->second.itemIds;
    return std::find(ids.begin(), ids.end(), _itemId) != ids.end();
}

}  // namespace game

#pragma once
// Owner of the player profile for the whole run: loads it once during the menu
// start-up, is the only way other code changes it, and saves it (a saving action in
// the game scene; by itself on pause and quit anywhere else). The first instance
// survives scene loads; a later copy destroys itself.
#include <cstdint>

#include "core/PlayerData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

struct ItemData;

class PlayerDataManager : public engine::Behaviour {
public:
    static constexpr const char* kRecordName = "Player";
    static constexpr const char* kHealthSystemInitializedKey = "HealthSystemInitialized";
    static constexpr std::int32_t kSpendingLimit = 500;

    static inline PlayerDataManager* instance = nullptr;
    // The live profile; null before the manager exists.
    static PlayerData* Profile() { return instance ? &instance->playerData : nullptr; }

    PlayerData playerData;
    PurchasedCategory purchasedCategories;
    bool isDataInitialized = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

    // The current file, else the older one, else a new profile; then the load-time
    // repairs.
    void LoadPlayerData();
    // Writes the profile (and the canteen's cart) once it was loaded; false when a
    // write failed. Before the load there is nothing to write, which is no failure.
    bool SavePlayerData();

    // Signed changes of the record only; the HUD shows them separately. Sums that
    // would leave the 32-bit range stop at its ends.
    void UpdateCash(std::int32_t _val);
    // Every cash booking as it is made: the ledger the money paths are checked against.
    engine::Event<std::int32_t> cashBooked;
    void UpdateXP(std::int32_t _val);
    void UpdateHealth(std::int32_t _val);
    void UpdateBlitz(std::int32_t _val);
    void UpdateLevel(std::int32_t _val);
    void UpdatePlayerSpending(std::int32_t _val);

    bool IsItemPurchased(const ItemData& _item) const;
    bool IsItemPurchased(int _mainCatId, int _subCatId, int _itemId) const;

    // Load-time repairs on a profile just read (or made): health once per device,
    // then level, blitz and XP.
    static void RepairLoadedProfile(PlayerData& data);

private:
    bool SavesOnItsOwn() const;
};

}  // namespace game

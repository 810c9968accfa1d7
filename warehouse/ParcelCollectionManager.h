#pragma once
// The parcel-collection area as a business and the owner of "_ParcelCollectionData":
// locked until bought at its unlock points (a level and a price), then its doors open
// and walk-in customers come to its counter, at every start for good.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/storage/nrbf/Serialize.h"
#include "interaction/InteractableObjects.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

struct ParcelCollectionProperties {
    std::int32_t price = 0;
    std::int32_t requiredLevel = 0;
    engine::Ref<engine::GameObject> lockParent;
    engine::Ref<engine::AudioSource> businessMusic;
};

// The record "_ParcelCollectionData".
struct ParcelCollectionSavableData {
    bool isPurchased = false;
    bool isReady = false;
    bool isDoorOpen = false;
    bool openStatus = false;

    static constexpr const char* kRecordName = "_ParcelCollectionData";
    static constexpr std::string_view kNrbfClassName = "ParcelCollectionSavableData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        using P = ParcelCollectionSavableData;
        return std::tuple{Field("isPurchased", &P::isPurchased), Field("isReady", &P::isReady),
                          Field("isDoorOpen", &P::isDoorOpen), Field("openStatus", &P::openStatus)};
    }
};

class ParcelCollectionManager : public engine::Behaviour {
public:
    static constexpr std::int32_t kPurchaseXp = 15;
    static constexpr const char* kUnlockedText = "Parcel Collection Unlocked!";
    static inline ParcelCollectionManager* instance = nullptr;  // the latest one created

    ParcelCollectionProperties businessProperties;
    ParcelCollectionSavableData businessSaveableData;
    engine::Ref<engine::GameObject> businessDoorTrigger, businessDoor2Trigger;
    engine::Ref<engine::Text> purchasePriceText, purchase2PriceText;
    engine::Ref<engine::Image> purchaseButtonImage, purchase2ButtonImage;
    bool isAroundBusiness = false;
    bool isDataInitialized = false;
    bool gameStarted = false;

    engine::Routine InitializeBusinessData();
    // The saving action; false when the write failed. Nothing before the load finished.
    bool SaveBusinessData();
    bool OnPurchaseBusiness();
    void UpdateBusinessLockStatus();
    void CheckBusinessProgress();
    void OnChangeGameStatus(bool _enable) { gameStarted = _enable; }
    bool IsGameStarted() const { return gameStarted; }
    void UpdateAroundBusinessTrigger(bool _isAround);
    void OpenBusiness(bool _open);
    bool IsBusinessOpen() const { return businessSaveableData.openStatus; }
    bool CanOpenBusiness();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ShowDoorTriggers(bool show);
    void StartCustomers();
};

// An unlock point of the area: tapped, it tries to buy the business.
class ParcelCollectionUnlockCollider : public engine::Behaviour, public InteractableObjects {
public:
    static constexpr const char* kHoverText = "Unlock Parcel Collection!";

    void OnHoverItems() override;
    void OnInteract() override;
    void TurnOffOutline() override {}
};

}  // namespace game

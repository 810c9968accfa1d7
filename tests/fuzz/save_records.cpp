// Any bytes as a save file, through the typed decoder of each record the game reads:
// the first byte picks the record and where it lies (current folder or the older
// layout), the rest is the file. Never a crash; whatever loads is written and reads
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "core/GameData.h"
#include "core/ItemSavingProps.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "staff/EmployeeRecords.h"
#include "core/TranslationTable.h"
#include "engine/device/DateTime.h"
#include "engine/storage/nrbf/Serialize.h"
#include "interaction/Playervehiclemanager.h"
#include "warehouse/ParcelCollectionManager.h"
#include "warehouse/WarehouseManager.h"

namespace {
using game::SerializationManager;

enum class Where { Current, Older };

template <class T>
std::optional<T> LoadAs(Where where, const std::string& name, std::string_view bytes) {
    if (where == Where::Current) {
        std::filesystem::create_directories(SerializationManager::CurrentFolder());
        testsupport::WriteFile(SerializationManager::CurrentPath(name), bytes);
        return SerializationManager::LoadFile<T>(name);
    }
    testsupport::WriteFile(SerializationManager::OlderPath(name), bytes);
    return SerializationManager::Load<T>(name);
}

template <class T>
void RoundTrip(const T& record) {
    const auto bytes = engine::nrbf::Serialize(record);
    if (bytes.empty()) std::abort();
    const auto back = engine::nrbf::Deserialize<T>(std::span<const std::uint8_t>(bytes));
    if (!back || engine::nrbf::Serialize(*back) != bytes) std::abort();
}

template <class T>
std::optional<T> Check(Where where, const std::string& name, std::string_view bytes) {
    auto record = LoadAs<T>(where, name, bytes);
    if (record) RoundTrip(*record);
    return record;
}

void Player(Where where, std::string_view bytes) {
    auto p = Check<game::PlayerData>(where, game::PlayerDataManager::kRecordName, bytes);
    // The welcome-back reference time is read back from the profile's text.
    if (p && p->utcforwelcomebackreward) engine::DateTime::InstantFromBinaryText(*p->utcforwelcomebackreward);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzsupport::Folder().Clear();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 12) {
        case 0: Player(Where::Current, bytes); break;
        case 1: Player(Where::Older, bytes); break;
        case 2: Check<game::GameData>(Where::Current, game::GameData::kRecordName, bytes); break;
        case 3:
            Check<game::PurchasedItemsData>(Where::Current, game::PurchasedItemsData::kRecordName, bytes);
            break;
        case 4:  // read by the refund of an older profile
            Check<game::PurchasedItemsData>(Where::Older, game::PurchasedItemsData::kRecordName, bytes);
            break;
        case 5:
            Check<game::EmplayeesSaveData>(Where::Older, game::EmplayeesSaveData::kRecordName, bytes);
            break;
        case 6:
            if (auto table = Check<std::string>(Where::Current, std::string(game::LocalizationManager::kRecordName), bytes))
                game::ParseTranslationTable(*table);
            break;
        case 7:  // declared with the profile; no file holds it yet
            if (auto c = engine::nrbf::Deserialize<game::PurchasedCategory>(std::span<const std::uint8_t>(
                    reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
                RoundTrip(*c);
            break;
        case 8:
            Check<game::WarehouseSavableData>(Where::Current, game::WarehouseSavableData::kRecordName, bytes);
            break;
        case 9:
            Check<game::VehiclesSaveableData>(Where::Current, game::VehiclesSaveableData::kRecordName, bytes);
            break;
        case 10:  // the staff record the game itself keeps
            Check<game::EmplayeesSaveData>(Where::Current, game::EmplayeesSaveData::kRecordName, bytes);
            break;
        case 11:
            Check<game::ParcelCollectionSavableData>(Where::Current, game::ParcelCollectionSavableData::kRecordName,
                                                     bytes);
            break;
    }
    return 0;
}

#pragma once
// The player profile (save record "Player") and the bought-category records kept
// beside it. Fields are in file order; defaults are what a new profile holds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/storage/nrbf/Serialize.h"

// A text that may be absent: written as a null string, read back as nothing.
template <>
struct engine::nrbf::Codec<std::optional<std::string>> {
    static constexpr bool kValueType = false;
    static const TypeInfo& Type() { return Codec<std::string>::Type(); }
    static const std::string& FullName() { return Codec<std::string>::FullName(); }
    static std::string_view Library() { return Codec<std::string>::Library(); }
    static Value ToValue(const std::optional<std::string>& v) { return v ? Value(*v) : Value(); }
    static bool IsNull(const std::optional<std::string>& v) { return !v; }
    static bool Stream(Encoder& e, const std::optional<std::string>& v) {
        if (v)
            e.StringRecord(*v);
        else
            e.Null();
        return true;
    }
    static bool FromValue(const Value& v, std::optional<std::string>& out) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        const std::string* s = v.String();
        if (!s) return false;
        out = *s;
        return true;
    }
};

namespace game {

struct PlayerData {
    std::string playerName = "Enter Name";
    std::int32_t playerCash = 7200;  // may go negative: charges are not limited
    std::int32_t playerBlitz = 100;
    std::int32_t playerXP = 0;  // cumulative, never reset by a level-up
    std::int32_t playerHealth = 100;
    std::int32_t maxHealth = 100;
    std::int32_t playerLevel = 1;
    std::int32_t playerOrderRecieveCount = 0;
    std::int32_t playerRewardGivenState = 1;  // 0 or less: a profile of the older layout
    std::int32_t selectedQualitySettings = 0;  // 0: not decided yet, else 1..3
    std::int32_t selectedLanguage = 0;
    std::int32_t playerTotalSpending = 0;  // -1 once 500 was reached
    bool qualityPnlDisplayed = false;
    bool initialLocalizationSet = true;
    engine::Vector3 playerPosition{0.0f, 0.0f, 0.0f};
    engine::Quaternion playerRotation = engine::Quaternion::identity();
    // Reference time of the welcome-back reward: decimal text of a local date-time
    // value; nothing until the first reference is set.
    std::optional<std::string> utcforwelcomebackreward;

    static constexpr std::string_view kNrbfClassName = "PlayerData";
    static constexpr auto NrbfFields() {
        using engine::nrbf::Field;
        return std::tuple{Field("playerName", &PlayerData::playerName),
                          Field("playerCash", &PlayerData::playerCash),
                          Field("playerBlitz", &PlayerData::playerBlitz),
                          Field("playerXP", &PlayerData::playerXP),
                          Field("playerHealth", &PlayerData::playerHealth),
                          Field("maxHealth", &PlayerData::maxHealth),
                          Field("playerLevel", &PlayerData::playerLevel),
                          Field("playerOrderRecieveCount", &PlayerData::playerOrderRecieveCount),
                          Field("playerRewardGivenState", &PlayerData::playerRewardGivenState),
                          Field("selectedQualitySettings", &PlayerData::selectedQualitySettings),
                          Field("selectedLanguage", &PlayerData::selectedLanguage),
                          Field("playerTotalSpending", &PlayerData::playerTotalSpending),
                          Field("qualityPnlDisplayed", &PlayerData::qualityPnlDisplayed),
                          Field("initialLocalizationSet", &PlayerData::initialLocalizationSet),
                          Field("playerPosition", &PlayerData::playerPosition),
                          Field("playerRotation", &PlayerData::playerRotation),
                          Field("utcforwelcomebackreward", &PlayerData::utcforwelcomebackreward)};
    }
};

// Bought items by category, sub-category and id. Declared with the profile; nothing
// fills them.
struct PurchasedItems {
    std::vector<std::int32_t> itemIds;

    static constexpr std::string_view kNrbfClassName = "PurchasedItems";
    static constexpr auto NrbfFields() { return std::tuple{engine::nrbf::Field("itemIds", &PurchasedItems::itemIds)}; }
};

struct PurchasedSubCategory {
    std::map<std::int32_t, PurchasedItems> purcahsedSubCategories;

    static constexpr std::string_view kNrbfClassName = "PurchasedSubCategory";
    static constexpr auto NrbfFields() {
        return std::tuple{engine::nrbf::Field("purcahsedSubCategories", &PurchasedSubCategory::purcahsedSubCategories)};
    }
};

struct PurchasedCategory {
    std::map<std::int32_t, PurchasedSubCategory> purchasedCategories;

    static constexpr std::string_view kNrbfClassName = "PurchasedCategory";
    static constexpr auto NrbfFields() {
        return std::tuple{engine::nrbf::Field("purchasedCategories", &PurchasedCategory::purchasedCategories)};
    }
};

}  // namespace game

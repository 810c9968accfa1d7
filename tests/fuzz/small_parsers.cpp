// The small texts read from saves and settings; the first byte picks the parser:
// the welcome-back reference time, version strings of the update check, tutorial item
// ids, remote values. Never a crash, and each parser agrees with itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "core/ItemsSavingManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Clock.h"
#include "engine/device/DateTime.h"
#include "engine/sdk/Analytics.h"
#include "services/Checkforupdate.h"
#include "services/Remoteconfig.h"
#include "store/ItemData.h"

namespace {
using engine::DateTime;

void ReferenceTime(std::string_view text) {
    if (auto t = DateTime::FromBinaryText(text)) {
        if (DateTime::FromBinaryText(t->ToBinaryText())->ToBinary() != t->ToBinary()) std::abort();
        t->ToString();
        t->ToIsoString();
    }
    // As the welcome-back panel does: the time since the stored instant.
    if (auto instant = DateTime::InstantFromBinaryText(text)) {
        const engine::TimeSpan elapsed = engine::Clock::UtcNow() - *instant;
        (void)elapsed.TotalHours();
        (void)elapsed.TotalMinutes();
    }
    if (auto iso = DateTime::ParseIso(text)) iso->ToIsoString();
}

// "a\nb": both orders, and each against itself.
void Versions(std::string_view text) {
    const std::size_t cut = text.find('\n');
    const std::string_view a = text.substr(0, cut);
    const std::string_view b = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    const auto ab = game::Checkforupdate::CompareVersions(a, b);
    const auto ba = game::Checkforupdate::CompareVersions(b, a);
    if (ab.has_value() != ba.has_value() || (ab && *ab != -*ba)) std::abort();
    if (ab && (game::Checkforupdate::CompareVersions(a, a) != 0 || game::Checkforupdate::CompareVersions(b, b) != 0))
        std::abort();
}

// The parts after "Item_" of a tutorial id, split at '_'.
void ItemIds(std::string_view text) {
    // Kept to the end of the process: objects must not outlive static tear-down.
    static engine::Engine* engine = new engine::Engine;
    (void)engine;
    static game::ItemsSavingManager* items =
        engine::GameObject::Create("items")->AddComponent<game::ItemsSavingManager>();
    std::vector<std::string> ids;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('_', start);
        ids.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (auto category = game::ParseCategoryName(ids[0]); category && game::ToString(*category) != ids[0]) std::abort();
    items->GetItemById(ids);
}

void RemoteValues(std::string_view text) {
    const engine::sdk::RemoteValue value("mediation", std::string(text), engine::sdk::ValueSource::Remote);
    const std::int64_t i = value.AsInt();
    value.AsDouble();
    value.AsBool();
    // Any value but 0 must keep choosing the first network once narrowed.
    if ((game::Remoteconfig::MediationChoice(i) == 0) != (i == 0)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzsupport::Folder(), true);
    (void)ready;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: ReferenceTime(text); break;
        case 1: Versions(text); break;
        case 2: ItemIds(text); break;
        case 3: RemoteValues(text); break;
    }
    return 0;
}

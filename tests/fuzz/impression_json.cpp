// Any bytes as an impression record (the ad revenue JSON handed to attribution): the
// logged form never crashes and is JSON or the fixed notice, and a record that reads
// as the game's impression data writes and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "engine/json/Json.h"
#include "services/MaxAdsManager.h"
#include "services/TenjinManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzsupport::Folder(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string logged = game::TenjinManager::RedactedImpression(text);
    if (logged.empty() || (logged.front() != '(' && !engine::TryParseJson(logged))) std::abort();

    using Impression = game::MaxAdsManager::ApplovinImpressionData;
    if (auto record = engine::FromJson<Impression>(text)) {
        const std::string written = engine::ToJson(*record);
        auto back = engine::FromJson<Impression>(written);
        if (!back || engine::ToJson(*back) != written) std::abort();
    }
    return 0;
}

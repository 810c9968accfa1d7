// Any bytes as the whole HTTP answer (status line, headers, body) to the translation
// table download, served from 127.0.0.1: the web layer and the table reader never
// crash, and the download always ends fetched or failed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "core/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/web/WebRequest.h"
#include "support/LocalHttpServer.h"

namespace {
struct World {
    World() {
        fuzzsupport::Folder();
        engine::WebOptions options;
        options.frameWaitMilliseconds = 5;
        options.maxBodyBytes = 64 * 1024;
        engine::WebRequest::SetOptions(options);
        manager = engine::GameObject::Create("localization")->AddComponent<game::LocalizationManager>();
    }
    engine::Engine engine;
    test::LocalHttpServer server;
    game::LocalizationManager* manager = nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept to the end of the process: objects must not outlive static tear-down.
    static World& world = *new World;
    game::LocalizationManager& m = *world.manager;
    m.localizedTexts.clear();
    m.languages.clear();
    m.arabicStyleLanguages.clear();
    m.dataStatus = game::LocalizationDataStatus::waiting;

    world.server.Route("/table", test::Reply::Raw(std::string(reinterpret_cast<const char*>(data), size)));
    m.localizationDataUrl = world.server.Url("/table");
    m.InitializeLocalization();
    // Sixty seconds of frames: the request's own time-out.
    const bool ended = world.engine.RunUntil(64 * 61, [&] { return m.dataStatus != game::LocalizationDataStatus::fetching; });
    if (!ended || engine::WebRequest::pendingCount() != 0) std::abort();
    return 0;
}

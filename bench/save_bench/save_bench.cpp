// Every saving action of a large game at once (what going to the background does):
// the game record, the profile and 2,000 bought items, written to a scratch folder.
// One frame at 60 fps is 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameController.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/nrbf/Serialize.h"

namespace {

struct ScratchData {
    std::filesystem::path dir;
    std::string previous;
    ScratchData() : dir(std::filesystem::temp_directory_path() / "sortline-save-bench"), previous(engine::Application::persistentDataPath()) {
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string() + "/");
    }
    ~ScratchData() {
        engine::Application::SetPersistentDataPath(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The game record, the profile and `count` bought items, as a started game holds them.
struct SaveFixture {
    ScratchData data;
    engine::Engine eng;
    game::PlayerDataManager* pdm = nullptr;
    game::ItemsSavingManager* items = nullptr;
    game::GameController* gc = nullptr;

    explicit SaveFixture(long count) {
        pdm = engine::GameObject::Create("PlayerDataManager")->AddComponent<game::PlayerDataManager>();
        pdm->isDataInitialized = true;
        items = engine::GameObject::Create("ItemsSavingManager")->AddComponent<game::ItemsSavingManager>();
        gc = engine::GameObject::Create("GameController")->AddComponent<game::GameController>();
        eng.RunFrames(1, 1.0 / 60.0);  // start-up begins and registers game data and profile
        for (long i = 0; i < count; ++i) {
            auto r = std::make_shared<game::ItemSavingProps>();
            r->mainCatId = static_cast<int>(i % 2);
            r->subCatId = static_cast<int>(i % 7);
            r->itemId = static_cast<int>(i);
            r->isPlacedRight = true;
            r->itemCount = 12;
            r->itemPosition = engine::Vector3(static_cast<float>(i), 0.5f, -3.0f);
            items->saveData.savedItems.push_back(r);
        }
        items->isDataInitialized = true;
        gc->isDataInitialized = true;
        gc->AddSavingAction([this] { return items->SaveGameData(); });
    }
};

// Everything, flushes included (two per file: the file and its folder).
void BM_AllSavingActions(benchmark::State& state) {
    SaveFixture f(state.range(0));
    for (auto _ : state) f.gc->SaveData(true);
    state.counters["actions"] = static_cast<double>(f.gc->savingActions.size());
    state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AllSavingActions)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The CPU side alone: the three records encoded to bytes.
void BM_EncodeAllRecords(benchmark::State& state) {
    SaveFixture f(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = engine::nrbf::Serialize(f.gc->gameData).size();
        bytes += engine::nrbf::Serialize(f.pdm->playerData).size();
        bytes += engine::nrbf::Serialize(f.items->saveData).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeAllRecords)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same records through the heap graph and the graph writer (the bytes are the same):
// what encoding cost before it was streamed.
void BM_EncodeAllRecordsThroughGraph(benchmark::State& state) {
    SaveFixture f(state.range(0));
    auto encode = [](const auto& record) {
        return engine::nrbf::Write(engine::nrbf::ToValue(record)).value_or(std::vector<std::uint8_t>{}).size();
    };
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = encode(f.gc->gameData);
        bytes += encode(f.pdm->playerData);
        bytes += encode(f.items->saveData);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeAllRecordsThroughGraph)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The writes alone, bytes of the same size: what the flushes cost on this disk.
void BM_AtomicWritesOnly(benchmark::State& state) {
    SaveFixture f(state.range(0));
    const auto items = engine::nrbf::Serialize(f.items->saveData);
    const auto game = engine::nrbf::Serialize(f.gc->gameData);
    const auto player = engine::nrbf::Serialize(f.pdm->playerData);
    const std::filesystem::path dir = engine::Application::persistentDataPath();
    for (auto _ : state) {
        engine::Files::WriteAtomic(dir / "bench_items", items);
        engine::Files::WriteAtomic(dir / "bench_game", game);
        engine::Files::WriteAtomic(dir / "bench_player", player);
    }
}
BENCHMARK(BM_AtomicWritesOnly)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

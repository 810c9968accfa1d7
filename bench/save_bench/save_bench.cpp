// Every saving action of a large game at once (what going to the background does):
// the game record, the profile and 2,000 bought items, written to a scratch folder.
// One frame at 60 fps is 16.7 ms. The saving actions encode on the main thread and a
// worker writes the save as one transaction; the main thread's share and the frames of
// an autosave are measured apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameController.h"
#include "core/ItemsSavingManager.h"
#include "core/PlayerDataManager.h"
#include "core/SerializationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/SaveTransaction.h"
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
        Fill(count);
        gc->AddSavingAction([this] { return items->SaveGameData(); });
    }

    // `count` bought items in the list.
    void Fill(long count) {
        items->saveData.savedItems.clear();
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
    }

    // Lets the start-up routine run through (it reads the bought items again and adds its
    // own saving action), then puts back the items and the three saving actions.
    void FinishStartUp(long count, bool itemsEncodedInFrame = false) {
        eng.RunFrames(600, 1.0 / 60.0);
        Fill(count);
        gc->savingActions.clear();
        gc->AddSavingAction([this] { return gc->SaveGameData(); });
        gc->AddSavingAction([this] { return pdm->SavePlayerData(); });
        if (itemsEncodedInFrame)
            gc->AddSavingAction([this] { return EncodeItemsInFrame(); });
        else
            gc->AddSavingAction([this] { return items->SaveGameData(); });
    }

    // Raw baseline: the bought items encoded whole within the saving action's frame.
    bool EncodeItemsInFrame() {
        return game::SerializationManager::Save(items->saveData, game::PurchasedItemsData::kRecordName);
    }
};

// Everything as going to the background does it, the wait for the writer included
// (a sync per file, then the folder, the journal and the folder again).
void BM_AllSavingActions(benchmark::State& state) {
    SaveFixture f(state.range(0));
    for (auto _ : state) f.gc->SaveData(true);
    state.counters["actions"] = static_cast<double>(f.gc->savingActions.size());
    state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AllSavingActions)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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

// The same bytes as one transaction (staged files, journal, renames): what the file
// layer costs now, beside the three atomic writes above.
void BM_TransactionWritesOnly(benchmark::State& state) {
    SaveFixture f(state.range(0));
    const auto bytes = [](const auto& record) { return engine::nrbf::Serialize(record); };
    const std::vector<engine::SaveFiles::StagedFile> files = {{"bench_items", bytes(f.items->saveData)},
                                                              {"bench_game", bytes(f.gc->gameData)},
                                                              {"bench_player", bytes(f.pdm->playerData)}};
    const std::filesystem::path dir = engine::Application::persistentDataPath();
    for (auto _ : state) engine::SaveFiles::CommitFiles(dir, files);
}
BENCHMARK(BM_TransactionWritesOnly)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Raw baseline: what going to the background cost when each record was written on its
// own on the main thread (encode, then one atomic write per record).
void BM_RawPerRecordSaveOnTheMainThread(benchmark::State& state) {
    SaveFixture f(state.range(0));
    const std::string folder = game::SerializationManager::CurrentFolder();
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        engine::Files::WriteAtomic(folder + "/_gameData.meta", engine::nrbf::Serialize(f.gc->gameData));
        engine::Files::WriteAtomic(folder + "/Player.meta", engine::nrbf::Serialize(f.pdm->playerData));
        engine::Files::WriteAtomic(folder + "/PurchasedItems.meta", engine::nrbf::Serialize(f.items->saveData));
    }
}
BENCHMARK(BM_RawPerRecordSaveOnTheMainThread)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The main thread's share of a save: the saving actions encode into a batch and hand it
// to the writer; waiting for the worker is not timed (the game goes on meanwhile).
// Arg 1 set: the raw baseline, the bought items encoded on the main thread.
void BM_MainThreadShareOfASave(benchmark::State& state) {
    SaveFixture f(state.range(0));
    const bool inFrame = state.range(1) != 0;
    for (auto _ : state) {
        game::SaveBatch batch;
        {
            game::SerializationManager::Gathering gather(batch);
            // The items' action is the last one; the baseline encodes them in its place.
            const std::size_t n = f.gc->savingActions.size() - (inFrame ? 1 : 0);
            for (std::size_t i = 0; i < n; ++i) f.gc->savingActions[i]();
            if (inFrame) f.EncodeItemsInFrame();
        }
        const auto ticket = game::SerializationManager::Submit(std::move(batch));
        state.PauseTiming();
        if (ticket) game::SerializationManager::Finish(*ticket);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainThreadShareOfASave)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// An autosave played frame by frame at 60 fps in real time (the worker writes while the
// frames go on): the longest frame of the saving routine beside a steady frame's median.
// Arg 1 set: the raw baseline, the bought items encoded within the saving action's frame.
void BM_AutosaveFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SaveFixture f(state.range(0));
    f.FinishStartUp(state.range(0), state.range(1) != 0);
    constexpr double kDt = 1.0 / 60.0;
    // `save` asks for the save within the timed frame, as the autosave timer does in Update.
    const auto frameMs = [&](bool save = false) {
        const auto t0 = Clock::now();
        if (save) f.gc->SaveData(false);
        f.eng.RunFrames(1, kDt);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::this_thread::sleep_until(t0 + std::chrono::duration<double>(kDt));
        return ms;
    };
    std::vector<double> steady;
    for (int i = 0; i < 60; ++i) steady.push_back(frameMs());
    std::sort(steady.begin(), steady.end());
    double worst = 0.0;
    long frames = 0;
    for (auto _ : state) {
        worst = std::max(worst, frameMs(true));
        ++frames;
        while (f.gc->isSavingData) {
            worst = std::max(worst, frameMs());
            ++frames;
        }
    }
    const double median = steady[steady.size() / 2];
    state.counters["steady_frame_ms"] = median;
    state.counters["worst_saving_frame_ms"] = worst;
    state.counters["worst_minus_steady_ms"] = worst - median;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutosaveFrames)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

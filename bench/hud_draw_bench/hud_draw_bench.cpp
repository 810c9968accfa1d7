// Cost of drawing the game world's whole HUD: the engine's UI draw list (walk, colours,
// clips, text runs), and with the window front-end its ImGui draw lists as well, against
// a raw walk of the same tree (baseline.cpp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameWorld.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/storage/Application.h"
#include "engine/ui/UiDrawList.h"
#include "play/HeadlessRunner.h"
#ifdef SORTLINE_WINDOW
#include <imgui.h>

#include "play/window/HudDraw.h"
#endif

namespace hudbench {
float RawWalk();
}

namespace {

// The game world loaded and started, with its HUD up, in a scratch data folder.
class World {
public:
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sortline-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Application::SetPersistentDataPath(dir_);
        engine::Debug::SetSink(nullptr);
        session_ = std::make_unique<play::HeadlessSession>(1);
        session_->engine().RunFrames(120, 1.0 / 60.0);
        engine::SceneManager::LoadScene(content::kGameWorldSceneIndex);
        session_->engine().RunFrames(600, 1.0 / 60.0);
    }
    ~World() {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
    std::unique_ptr<play::HeadlessSession> session_;
};

void BM_RawHudWalk(benchmark::State& state) {
    World world;
    for (auto _ : state) benchmark::DoNotOptimize(hudbench::RawWalk());
}
BENCHMARK(BM_RawHudWalk)->Unit(benchmark::kMicrosecond);

// The list rebuilt in one kept object, as the window does.
void BM_HudDrawList(benchmark::State& state) {
    World world;
    engine::UiDrawList list;
    for (auto _ : state) {
        engine::BuildUiDrawList(list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

// A new list each time: every item's strings and runs made again.
void BM_HudDrawListFresh(benchmark::State& state) {
    World world;
    size_t items = 0;
    for (auto _ : state) {
        const engine::UiDrawList list = engine::BuildUiDrawList();
        items = list.items.size();
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_HudDrawListFresh)->Unit(benchmark::kMicrosecond);

#ifdef SORTLINE_WINDOW
// The list walked into ImGui's draw lists (no GL: the font atlas is built on the CPU).
void BM_HudImGuiDrawLists(benchmark::State& state) {
    World world;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    const play::HudFonts fonts = play::LoadHudFonts();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    auto flip = [](const engine::Vector3& p, float& x, float& y) {
        x = p.x;
        y = 720.0f - p.y;
        return true;
    };
    size_t vertices = 0;
    engine::UiDrawList list;
    for (auto _ : state) {
        ImGui::NewFrame();
        engine::BuildUiDrawList(list);
        ImDrawList* out = ImGui::GetForegroundDrawList();
        play::DrawUiItems(list, 0, list.screenItems, *out, fonts, flip, 720.0f);
        vertices = static_cast<size_t>(out->VtxBuffer.Size);
        ImGui::EndFrame();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    ImGui::DestroyContext();
}
BENCHMARK(BM_HudImGuiDrawLists)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

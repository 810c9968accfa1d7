// Cost of a HUD-sized widget tree: an idle frame (layout checks), a relayout after a
// child changes, and one pointer hit test. Then the layout pass alone over N groups of
// M children: idle (nothing marked), and with every group reading its inputs as each
// one did every frame before changes marked them, beside a raw walk of the same
// children (raw_children.cpp).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "raw_children.h"

namespace {

using namespace engine;

// `pages` store pages, each a grid of 30 rows of a button and two labels; the first
// `shown` pages are active.
RectTransform* BuildHud(int pages, int shown) {
    Canvas* canvas = UiFactory::CreateCanvas("HUD");
    RectTransform* root = canvas->rectTransform();
    RectTransform* first = nullptr;
    for (int p = 0; p < pages; ++p) {
        RectTransform* page = UiFactory::CreateRect("Page" + std::to_string(p), root, Vector2(1200, 800));
        auto* grid = page->gameObject().AddComponent<GridLayoutGroup>();
        grid->SetCellSize(Vector2(180, 120));
        grid->SetSpacing(Vector2(10, 10));
        for (int i = 0; i < 30; ++i) {
            Button* b = UiFactory::CreateButton("Row" + std::to_string(i), page, "Buy");
            UiFactory::CreateText("Price", &b->transform(), "$100");
            UiFactory::CreateText("Name", &b->transform(), "Shelf");
        }
        if (!first) first = page;
        if (p >= shown) page->gameObject().SetActive(false);
    }
    return first;
}

void BM_IdleFrame(benchmark::State& state) {
    Debug::SetSink(nullptr);
    Engine eng;
    BuildHud(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng.Step(1.0 / 60.0);
    for (auto _ : state) eng.Step(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrame)->Args({10, 1})->Args({10, 10})->Unit(benchmark::kMicrosecond);

void BM_RelayoutFrame(benchmark::State& state) {
    Debug::SetSink(nullptr);
    Engine eng;
    RectTransform* page = BuildHud(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng.Step(1.0 / 60.0);
    GameObject& row = page->GetChild(0)->gameObject();
    for (auto _ : state) {
        row.SetActive(!row.activeSelf());
        eng.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_RelayoutFrame)->Args({10, 1})->Args({10, 10})->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
    Debug::SetSink(nullptr);
    Engine eng;
    BuildHud(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    eng.Step(1.0 / 60.0);
    EventSystem& es = EventSystem::Get();
    for (auto _ : state) benchmark::DoNotOptimize(es.Raycast(Vector2(700, 600)));
}
BENCHMARK(BM_HitTest)->Args({10, 1})->Args({10, 10})->Unit(benchmark::kMicrosecond);

// `groups` lists sized from their children, each of `children` labelled rows.
std::vector<LayoutGroup*> BuildLists(int groups, int children) {
    Canvas* canvas = UiFactory::CreateCanvas("Lists");
    std::vector<LayoutGroup*> out;
    for (int g = 0; g < groups; ++g) {
        RectTransform* box = UiFactory::CreateRect("List" + std::to_string(g), canvas->rectTransform(), Vector2(300, 2000));
        auto* list = box->gameObject().AddComponent<VerticalLayoutGroup>();
        list->SetChildControlWidth(true);
        list->SetChildControlHeight(true);
        list->SetChildForceExpandHeight(false);
        for (int i = 0; i < children; ++i) UiFactory::CreateText("Row" + std::to_string(i), box, "Item " + std::to_string(i));
        out.push_back(list);
    }
    return out;
}

void PerChild(benchmark::State& state) {
    state.counters["ns_per_child"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0) * state.range(1)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// An engine holding range(0) lists of range(1) rows, laid out once.
struct Lists {
    bool quiet = (Debug::SetSink(nullptr), true);
    Engine eng;
    std::vector<LayoutGroup*> groups;
    explicit Lists(const benchmark::State& state)
        : groups(BuildLists(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        eng.Step(1.0 / 60.0);
    }
};

void BM_LayoutPassIdle(benchmark::State& state) {
    Lists lists(state);
    UiSystem& ui = UiSystem::Get();
    for (auto _ : state) ui.RebuildLayouts();
    PerChild(state);
}

void BM_LayoutPassReadingEveryGroup(benchmark::State& state) {
    Lists lists(state);
    UiSystem& ui = UiSystem::Get();
    for (auto _ : state) {
        for (LayoutGroup* g : lists.groups) g->CheckAtNextPass();
        ui.RebuildLayouts();
    }
    PerChild(state);
}

void BM_RawChildWalk(benchmark::State& state) {
    Lists lists(state);
    std::vector<Transform*> parents;
    for (LayoutGroup* g : lists.groups) parents.push_back(&g->transform());
    for (auto _ : state) benchmark::DoNotOptimize(uibench::RawChildWalk(parents));
    PerChild(state);
}

void ListSizes(benchmark::internal::Benchmark* b) {
    for (int groups : {10, 100, 1000})
        for (int children : {10, 40}) b->Args({groups, children});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_LayoutPassIdle)->Apply(ListSizes);
BENCHMARK(BM_LayoutPassReadingEveryGroup)->Apply(ListSizes);
BENCHMARK(BM_RawChildWalk)->Apply(ListSizes);

}  // namespace

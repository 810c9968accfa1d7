#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

// Insertion sort: stable like std::stable_sort, without its buffer (lists are short and
// usually in order already).
template <class Pair, class Less>
void StableSortByDepth(std::vector<Pair>& list, Less less) {
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && less(list[j].first, list[j - 1].first); --j) std::swap(list[j], list[j - 1]);
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (const auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}
}  // namespace

UiSystem& UiSystem::Get() { return Engine::Get().GetOrAddSystem<UiSystem>(); }

void UiSystem::OnFrameStart() { RefreshCanvases(); }

void UiSystem::OnLateFrame() { RebuildLayouts(); }

void UiSystem::RefreshCanvases() {
    refreshing_.assign(canvases_.begin(), canvases_.end());  // a refresh may add or drop canvases
    for (Canvas* c : refreshing_) c->Refresh();
}

int UiSystem::CanvasRank(const Canvas* c) const {
    auto it = std::find(canvases_.begin(), canvases_.end(), c);
    return it == canvases_.end() ? -1 : static_cast<int>(it - canvases_.begin());
}

void UiSystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

void UiSystem::AddLayout(LayoutGroup* g) { AddOnce(layouts_, g); }
void UiSystem::AddFitter(ContentSizeFitter* f) { AddOnce(fitters_, f); }
void UiSystem::AddCutout(CutoutMask* m) { AddOnce(cutouts_, m); }

std::vector<CutoutMask*> UiSystem::activeCutouts() const {
    std::vector<CutoutMask*> out;
    for (const auto& r : cutouts_)
        if (CutoutMask* m = r.Get(); m && m->isActiveAndEnabled() && !m->gameObject().isDestroying()) out.push_back(m);
    return out;
}

void UiSystem::RebuildLayouts() {
    Prune(fitters_);
    if (fitters_.empty() && !leftDirty_ && LayoutGroup::marks() == marksSeen_) return;
    Prune(layouts_);
    Prune(cutouts_);
    auto& groups = groupsScratch_;
    auto& fitters = fittersScratch_;
    groups.clear();
    fitters.clear();
    for (const auto& r : layouts_)
        if (LayoutGroup* g = r.Get(); g->isActiveAndEnabled() && !g->gameObject().isDestroying())
            groups.emplace_back(Depth(g->transform()), g);
    for (const auto& r : fitters_)
        if (ContentSizeFitter* f = r.Get(); f->isActiveAndEnabled() && !f->gameObject().isDestroying())
            fitters.emplace_back(Depth(f->transform()), f);
    if (!groups.empty() || !fitters.empty()) {
        // Content sizes from the deepest up, then placement from the top down.
        StableSortByDepth(fitters, [](int a, int b) { return a > b; });
        StableSortByDepth(groups, [](int a, int b) { return a < b; });
        for (int round = 0; round < 2; ++round) {
            bool changed = false;
            for (auto& [depth, f] : fitters) changed |= f->Apply();
            for (auto& [depth, g] : groups) changed |= g->RebuildIfDirty();
            if (!changed) break;
        }
    }
    // A group marked after its turn in the last round looks again next frame; an inactive
    // one is marked again when it is enabled.
    marksSeen_ = LayoutGroup::marks();
    leftDirty_ = false;
    for (auto& [depth, g] : groups) leftDirty_ |= g->isLayoutDirty();
}

}  // namespace engine

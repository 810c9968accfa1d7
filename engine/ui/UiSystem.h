#pragma once
// Keeps the widget trees in step with the frame: canvases follow the screen size at the
// start of a frame, and layout groups whose children changed are laid out again after
// LateUpdate (once per frame). A frame in which no group was marked and no size fitter
// exists does no layout work.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Canvas;
class LayoutGroup;
class ContentSizeFitter;
class CutoutMask;

class UiSystem : public EngineSystem {
public:
    static UiSystem& Get();  // needs a live Engine; creates the system

    int order() const override { return -300; }
    void OnFrameStart() override;
    void OnLateFrame() override;

    void RefreshCanvases();
    // Lays out every dirty group now (the once-per-frame pass calls this).
    void RebuildLayouts();

    // Creation order; later canvases draw above earlier ones of the same order.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    int CanvasRank(const Canvas* c) const;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddLayout(LayoutGroup* g);
    void AddFitter(ContentSizeFitter* f);
    void AddCutout(CutoutMask* m);
    std::vector<CutoutMask*> activeCutouts() const;

private:
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> refreshing_;
    std::vector<std::pair<int, LayoutGroup*>> groupsScratch_;  // reused by RebuildLayouts
    std::vector<std::pair<int, ContentSizeFitter*>> fittersScratch_;
    std::vector<Ref<LayoutGroup>> layouts_;
    std::vector<Ref<ContentSizeFitter>> fitters_;
    std::vector<Ref<CutoutMask>> cutouts_;
    // LayoutGroup::marks() when the last pass ended, and whether it left a group marked.
    std::uint64_t marksSeen_ = 0;
    bool leftDirty_ = true;
};

}  // namespace engine

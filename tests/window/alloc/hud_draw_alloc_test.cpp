// A steady frame of the game world with its HUD drawn as the window draws it (the UI
// draw list rebuilt in place, its screen items into ImGui's lists, each world-canvas item
// laid flat into a scratch list) allocates nothing: every allocation of this program is
// counted (CountingAllocator.cpp). No display: ImGui's font atlas is built on the CPU.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "gamectl/GameWorldFixture.h"
#include "hud/UIController.h"
#include "play/Options.h"
#include "play/window/HudDraw.h"

long AllocationCount();  // CountingAllocator.cpp

namespace {

class HudDrawFrameTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(play::kScreenWidth, play::kScreenHeight);
        io.DeltaTime = 1.0f / 60.0f;
        fonts_ = play::LoadHudFonts();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        flat_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    }
    void TearDown() override {
        flat_.reset();
        ImGui::DestroyContext(context_);
        GameWorldTest::TearDown();
    }

    // One frame: the game's step, then the HUD as the window draws it.
    void StepAndDraw() {
        Step();
        ImGui::NewFrame();
        engine::BuildUiDrawList(list_);
        const float h = static_cast<float>(play::kScreenHeight);
        auto flip = [h](const engine::Vector3& p, float& x, float& y) {
            x = p.x;
            y = h - p.y;
            return true;
        };
        play::DrawUiItems(list_, 0, list_.screenItems, *ImGui::GetForegroundDrawList(), fonts_, flip, h);
        for (size_t i = static_cast<size_t>(list_.screenItems); i < list_.items.size(); ++i) {
            flat_->_ResetForNewFrame();
            flat_->PushClipRect(ImVec2(0, 0), ImVec2(256, 64), false);
            flat_->PushTextureID(ImGui::GetIO().Fonts->TexID);
            play::DrawFlatItem(list_.items[i], 256, 64, 64, *flat_, fonts_, nullptr);
        }
        ImGui::Render();
        vertices_ = ImGui::GetDrawData()->TotalVtxCount;
    }

    long AllocationsOver(int frames, long* first) {
        long total = 0;
        for (int i = 0; i < frames; ++i) {
            const long before = AllocationCount();
            StepAndDraw();
            const long n = AllocationCount() - before;
            if (i == 0) *first = n;
            total += n;
        }
        return total;
    }

    ImGuiContext* context_ = nullptr;
    play::HudFonts fonts_;
    std::unique_ptr<ImDrawList> flat_;
    engine::UiDrawList list_;
    int vertices_ = 0;
};

TEST_F(HudDrawFrameTest, TheGameWorldsHudDrawnFrameAfterFrameAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    for (int i = 0; i < 600; ++i) StepAndDraw();  // start-up's toasts are over; every buffer has grown
    ASSERT_GT(list_.screenItems, 0) << "the HUD is up";
    ASSERT_GT(vertices_, 0) << "the HUD was drawn";
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "allocations over 120 frames; in the first: " << first;
}

// The laptop open on its store over the HUD, pictures and prices: more items, whose slots
// are refilled in place.
TEST_F(HudDrawFrameTest, TheOpenLaptopDrawnFrameAfterFrameAllocatesNothing) {
    ASSERT_TRUE(EnterGameWorld());
    for (int i = 0; i < 600; ++i) StepAndDraw();
    const size_t hudOnly = list_.items.size();
    game::UIController& hud = *game::UIController::instance;
    hud.pcClickPanel->SetActive(true);
    hud.OpenGameStorePanel(0, 0, -1);
    for (int i = 0; i < 60; ++i) StepAndDraw();
    ASSERT_GT(list_.items.size(), hudOnly + 20) << "the laptop is shown";
    long first = 0;
    EXPECT_EQ(AllocationsOver(120, &first), 0) << "allocations over 120 frames; in the first: " << first;
}

}  // namespace

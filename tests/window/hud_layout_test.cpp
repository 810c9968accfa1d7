// The shipped HUD's layout: in every panel the HUD and the menu can open, no shown text
// is covered by an opaque widget drawn after it (a label under its own slider, a field
// over its title), and pop-ups draw in front of what opened them. Reads the UI draw list
// at the window's size; no display needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiProbe.h"
#include "hud/MainMenu.h"
#include "hud/UIController.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/Options.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "support/TempDir.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o, float margin) const {
        return x0 + margin < o.x1 && o.x0 + margin < x1 && y0 + margin < o.y1 && o.y0 + margin < y1;
    }
};

Box BoxOf(const engine::UiDrawItem& item) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& c : item.corners) {
        b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y), b.x1 = std::max(b.x1, c.x), b.y1 = std::max(b.y1, c.y);
    }
    if (item.clipped) {
        b.x0 = std::max(b.x0, item.clip.xMin()), b.x1 = std::min(b.x1, item.clip.xMax());
        b.y0 = std::max(b.y0, item.clip.yMin()), b.y1 = std::min(b.y1, item.clip.yMax());
    }
    return b;
}

std::string Shown(const engine::UiDrawItem& item) {
    std::string s;
    for (const auto& r : item.runs) s += r.text;
    return s;
}

// Where a text's letters lie in its box: about half an em a letter, lines of 1.15 em,
// placed by its alignment.
Box InkOf(const engine::UiDrawItem& item) {
    const Box box = BoxOf(item);
    float size = 0;
    size_t letters = 0;
    for (const auto& r : item.runs) size = std::max(size, r.size), letters += r.text.size();
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    const float wide = 0.55f * size * static_cast<float>(letters);
    const float lines = w > 0 ? std::max(1.0f, std::ceil(wide / w)) : 1.0f;
    const float iw = std::min(w, wide), ih = std::min(h, lines * size * 1.15f);
    const float x = box.x0 + (w - iw) * engine::HorizontalAlignment(item.alignment);
    const float yTop = box.y1 - (h - ih) * engine::VerticalAlignment(item.alignment);
    return Box{x, yTop - ih, x + iw, yTop};
}

bool Within(const engine::GameObject* o, const engine::GameObject* panel) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == panel) return true;
    return false;
}

std::string PathOf(const engine::GameObject* o) {
    std::string p;
    for (const engine::Transform* t = &o->transform(); t; t = t->parent())
        p = t->gameObject().name() + (p.empty() ? "" : "/" + p);
    return p;
}

// Each shown text in `panel` that an opaque image of `panel` drawn later covers.
std::vector<std::string> Covered(const engine::GameObject* panel) {
    const engine::UiDrawList list = engine::BuildUiDrawList();
    std::vector<std::string> faults;
    for (int i = 0; i < list.screenItems; ++i) {
        const engine::UiDrawItem& text = list.items[static_cast<size_t>(i)];
        if (text.kind != engine::UiDrawItem::Kind::Text || !Within(text.object, panel)) continue;
        const std::string shown = Shown(text);
        if (shown.find_first_not_of(" \n") == std::string::npos || text.color.a < 0.1f) continue;
        const Box ink = InkOf(text);
        for (int j = i + 1; j < list.screenItems; ++j) {
            const engine::UiDrawItem& over = list.items[static_cast<size_t>(j)];
            if (over.kind != engine::UiDrawItem::Kind::Image || over.hasHole || over.color.a < 0.9f) continue;
            if (!Within(over.object, panel)) continue;
            if (over.imageType == engine::Image::Type::Filled && over.fillAmount <= 0.0f) continue;
            if (BoxOf(over).Overlaps(ink, 1.0f)) {
                std::ostringstream f;
                f << "\"" << shown << "\" (" << PathOf(text.object) << ") under " << PathOf(over.object);
                faults.push_back(f.str());
                break;
            }
        }
    }
    return faults;
}

class HudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        play::StartingProfile returning;
        returning.xp = 1;
        returning.tutorialComplete = true;
        ASSERT_EQ(play::WriteStartingProfile(returning), "");
        session = std::make_unique<play::HeadlessSession>(1);
        driver = std::make_unique<play::ScenarioDriver>(
            session->engine(), rig, [this](const std::string& l) { printout += l + "\n"; }, 1.0 / 60.0);
    }
    void TearDown() override {
        driver.reset();
        session.reset();
        engine::SceneManager::ClearRegisteredScenes();
    }
    void Frames() { driver->RunUntil(0.05, [] { return false; }); }

    // Opens each panel of the canvas that is closed now, alone, and checks it; then the
    // canvas as it stands.
    void CheckCanvas(const char* canvasName, std::vector<std::string>& faults) {
        engine::GameObject* canvas = engine::GameObject::Find(canvasName);
        ASSERT_NE(canvas, nullptr) << canvasName;
        for (const std::string& f : Covered(canvas)) faults.push_back(std::string(canvasName) + ": " + f);
        std::vector<engine::GameObject*> closed;
        for (int i = 0; i < canvas->transform().childCount(); ++i) {
            engine::GameObject& child = canvas->transform().GetChild(i)->gameObject();
            if (!child.activeSelf()) closed.push_back(&child);
        }
        for (engine::GameObject* panel : closed) {
            panel->SetActive(true);
            Frames();
            for (const std::string& f : Covered(panel)) faults.push_back(f);
            panel->SetActive(false);
        }
    }

    testsupport::TempDataDir data;
    play::GameRig rig;
    std::string printout;
    std::unique_ptr<play::HeadlessSession> session;
    std::unique_ptr<play::ScenarioDriver> driver;
};

TEST_F(HudLayoutTest, NoTextIsCoveredInAnyPanel) {
    ASSERT_EQ(engine::Screen::width(), play::kScreenWidth);
    ASSERT_TRUE(play::WaitForMenu(*driver));
    std::vector<std::string> faults;
    CheckCanvas("MainMenuCanvas", faults);
    CheckCanvas("GameManagerCanvas", faults);
    ASSERT_EQ(play::EnterGameWorld(*driver), "") << printout;
    CheckCanvas("HUD", faults);
    // The laptop's pages and the rules page's sub-pages, opened the player's way.
    auto* ui = engine::FindObjectOfType<game::UIController>();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* laptop = ui->pcClickPanel.Get();
    ASSERT_NE(laptop, nullptr);
    laptop->SetActive(true);
    for (int tab = 0; tab < static_cast<int>(ui->pcTabs.size()); ++tab) {
        ui->OnPcTabPressed(tab);
        Frames();
        for (const std::string& f : Covered(laptop)) faults.push_back("tab " + std::to_string(tab) + ": " + f);
        if (ui->pcTabs[static_cast<size_t>(tab)].tabName == "Rules")
            for (int sub = 0; sub < 3; ++sub) {
                ui->OnPressCargoTabButton(sub);
                Frames();
                for (const std::string& f : Covered(laptop)) faults.push_back("rules " + std::to_string(sub) + ": " + f);
            }
    }
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace

namespace {

// The draw-list items of `panel`'s subtree: the first and the last index (-1 without).
std::pair<int, int> SpanOf(const engine::UiDrawList& list, const engine::GameObject* panel) {
    int first = -1, last = -1;
    for (int i = 0; i < list.screenItems; ++i)
        if (Within(list.items[static_cast<size_t>(i)].object, panel)) {
            if (first < 0) first = i;
            last = i;
        }
    return {first, last};
}

// Nothing the HUD shows besides draws over the open laptop, and what the laptop raises
// draws in front of it.
TEST_F(HudLayoutTest, PopUpsComeInFrontOfWhatOpenedThem) {
    ASSERT_EQ(play::EnterGameWorld(*driver), "") << printout;
    auto* ui = engine::FindObjectOfType<game::UIController>();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* laptop = ui->pcClickPanel.Get();
    laptop->SetActive(true);
    Frames();
    {
        const engine::UiDrawList list = engine::BuildUiDrawList();
        const auto [first, last] = SpanOf(list, laptop);
        ASSERT_GE(first, 0);
        const Box face = BoxOf(list.items[static_cast<size_t>(first)]);
        for (int j = last + 1; j < list.screenItems; ++j) {
            const engine::UiDrawItem& o = list.items[static_cast<size_t>(j)];
            if (o.color.a < 0.05f) continue;
            EXPECT_FALSE(BoxOf(o).Overlaps(face, 1.0f)) << PathOf(o.object) << " draws over the open laptop";
        }
    }
    // A pop-up message and the no-internet panel, raised while it is open.
    ui->EnablePopupNotification("Saved", 2.0f);
    ui->OpenNoNetPanel();
    Frames();
    const engine::UiDrawList list = engine::BuildUiDrawList();
    const int laptopLast = SpanOf(list, laptop).second;
    for (engine::GameObject* popup : {ui->notificationPopupPanel.Get(), ui->turnInternetOnPanel.Get()}) {
        const auto [first, last] = SpanOf(list, popup);
        ASSERT_GE(first, 0) << popup->name() << " shows";
        EXPECT_GT(first, laptopLast) << popup->name() << " opens behind the laptop";
    }
    // The level-up panel's canvas lies over the HUD's.
    engine::GameObject* levelUp = engine::GameObject::Find("LevelUpCanvas");
    ASSERT_NE(levelUp, nullptr);
    const auto* hud = ui->gameObject().GetComponent<engine::Canvas>();
    const auto* lu = levelUp->GetComponent<engine::Canvas>();
    ASSERT_TRUE(hud && lu);
    EXPECT_GT(lu->sortingOrder(), hud->sortingOrder());
}

// "Not Enough Cash!" opens from the laptop's buy button, in front of the laptop.
TEST_F(HudLayoutTest, NotEnoughCashComesInFrontOfTheLaptop) {
    ASSERT_EQ(play::EnterGameWorld(*driver), "") << printout;
    auto* ui = engine::FindObjectOfType<game::UIController>();
    ASSERT_NE(ui, nullptr);
    ui->pcClickPanel.Get()->SetActive(true);
    ui->EnableNoCashPanel();
    Frames();
    const engine::UiDrawList list = engine::BuildUiDrawList();
    EXPECT_GT(SpanOf(list, ui->notEnoughCashPanel.Get()).first, SpanOf(list, ui->pcClickPanel.Get()).second);
}

}  // namespace

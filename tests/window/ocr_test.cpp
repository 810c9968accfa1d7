// What the window shows can be read: screenshots of the menu, the game world with its HUD,
// a toast, the laptop's store and the counter view, read back with tesseract (Debian's
// tesseract-ocr). Of the words of three letters or more that the UI tree says are shown
// (texts in the window, not under a later-drawn covering widget), at least 90% must be
// found on each screen. Runs under Xvfb; without a display or tesseract it skips.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/Window.h"
#include "engine/ui/UiDrawList.h"
#include "hud/MainMenu.h"
#include "hud/UIController.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/WindowPlatform.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (w.size() >= 3) words.push_back(w);
        w.clear();
    }
    return words;
}

struct Box {
    float x0, y0, x1, y1;
};
Box BoxOf(const engine::UiDrawItem& item) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& c : item.corners) {
        b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y), b.x1 = std::max(b.x1, c.x), b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

struct ShownText {
    Box box;  // window pixels from the top left
    std::vector<std::string> words;
};

// The texts the UI tree shows on screen now: inside the window, in a visible colour,
// their box's centre not covered by a widget drawn later (a panel over the menu hides the
// menu's labels; a translucent dimming counts as covering too).
std::vector<ShownText> ShownTexts(int width, int height) {
    const engine::UiDrawList list = engine::BuildUiDrawList();
    std::vector<ShownText> shown;
    for (int i = 0; i < list.screenItems; ++i) {
        const engine::UiDrawItem& t = list.items[static_cast<size_t>(i)];
        if (t.kind != engine::UiDrawItem::Kind::Text || t.color.a < 0.5f) continue;
        const Box b = BoxOf(t);
        const float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        if (t.clipped && !t.clip.Contains(engine::Vector2(cx, cy))) continue;
        bool covered = false;
        for (int j = i + 1; j < list.screenItems && !covered; ++j) {
            const engine::UiDrawItem& o = list.items[static_cast<size_t>(j)];
            if (o.kind != engine::UiDrawItem::Kind::Image || o.color.a < 0.3f) continue;
            if (o.hasHole && o.hole.Contains(engine::Vector2(cx, cy))) continue;
            const Box ob = BoxOf(o);
            covered = cx > ob.x0 && cx < ob.x1 && cy > ob.y0 && cy < ob.y1;
        }
        if (covered) continue;
        std::string s;
        for (const auto& r : t.runs)
            if (r.color.a >= 0.5f) s += r.text + " ";
        ShownText st{Box{b.x0, static_cast<float>(height) - b.y1, b.x1, static_cast<float>(height) - b.y0}, Words(s)};
        if (!st.words.empty()) shown.push_back(std::move(st));
    }
    return shown;
}

std::string RunTesseract(const std::string& image) {
    const std::string out = image + ".ocr";
    const std::string cmd = "tesseract '" + image + "' '" + out + "' --psm 4 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(out + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the screenshot where the UI tree puts its texts: each text's box cut out (just
// inside its edges, so a button's rim does not frame the letters) on a margin of its own
// ground, in grey, its letters stretched to black on a white ground (whichever way round
// the HUD draws them), doubled in size, and the cuts stacked on one page for tesseract.
std::string Tesseract(const std::string& png, const std::vector<ShownText>& texts) {
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load(png.c_str(), &w, &h, &n, 4);
    if (!rgba) return "";
    auto grey = [&](int x, int y) {
        const unsigned char* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
        return (p[0] * 30 + p[1] * 59 + p[2] * 11) / 100;
    };
    constexpr int kGap = 24, kScale = 2;
    struct Cut {
        int x0, y0, x1, y1;
        int ground, ink;
    };
    std::vector<Cut> cuts;
    int pageW = 0, pageH = kGap;
    for (const ShownText& t : texts) {
        Cut c{std::max(0, static_cast<int>(t.box.x0) + 2), std::max(0, static_cast<int>(t.box.y0) + 2),
              std::min(w, static_cast<int>(t.box.x1) - 2), std::min(h, static_cast<int>(t.box.y1) - 2), 255, 0};
        if (c.x1 - c.x0 < 4 || c.y1 - c.y0 < 4) continue;
        // The ground is what most of the box shows.
        std::vector<int> values;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) values.push_back(grey(x, y));
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        const int ground = values[values.size() / 2];
        // The ink is what lies farthest from the ground; the two are stretched to black
        // on white.
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        c.ink = std::abs(*lo - ground) > std::abs(*hi - ground) ? *lo : *hi;
        c.ground = ground;
        pageW = std::max(pageW, (c.x1 - c.x0) * kScale + 2 * kGap);
        pageH += (c.y1 - c.y0) * kScale + kGap;
        cuts.push_back(c);
    }
    std::vector<unsigned char> page(static_cast<size_t>(pageW) * static_cast<size_t>(pageH), 255);
    int top = kGap;
    for (const Cut& c : cuts) {
        for (int y = -kGap / 2; y < (c.y1 - c.y0) * kScale + kGap / 2; ++y)
            for (int x = -kGap / 2; x < (c.x1 - c.x0) * kScale + kGap / 2; ++x)
                page[static_cast<size_t>(top + y) * static_cast<size_t>(pageW) + static_cast<size_t>(kGap + x)] =
                    static_cast<unsigned char>(255);
        for (int y = 0; y < (c.y1 - c.y0) * kScale; ++y)
            for (int x = 0; x < (c.x1 - c.x0) * kScale; ++x) {
                const int g = grey(c.x0 + x / kScale, c.y0 + y / kScale);
                const float t = c.ink == c.ground ? 1.0f
                                                  : std::clamp(static_cast<float>(g - c.ink) /
                                                                   static_cast<float>(c.ground - c.ink),
                                                               0.0f, 1.0f);
                page[static_cast<size_t>(top + y) * static_cast<size_t>(pageW) + static_cast<size_t>(kGap + x)] =
                    static_cast<unsigned char>(std::lround(t * 255.0f));
            }
        top += (c.y1 - c.y0) * kScale + kGap;
    }
    stbi_image_free(rgba);
    const std::string pgm = png + ".texts.pgm";
    std::ofstream out(pgm, std::ios::binary);
    out << "P5\n" << pageW << " " << pageH << "\n255\n";
    out.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
    out.close();
    return RunTesseract(pgm);
}

class WindowOcrTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: the window tests run under Xvfb (xvfb-run, installed by scripts/setup.sh)";
        if (std::system("tesseract --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tesseract is not installed (tesseract-ocr, scripts/setup.sh)";
        shots = std::filesystem::path(SORTLINE_SHOTS_DIR);
        std::filesystem::create_directories(shots);
        play::WindowConfig config;
        config.vsync = false;
        std::string error;
        ASSERT_TRUE(play::MakeWindowPlatform(config, platform, error)) << error;
    }

    // Shoots the next frame and reads it; records the share of the shown words found.
    void Read(play::ScenarioDriver& driver, const std::string& name) {
        const std::string path = (shots / (name + ".png")).string();
        std::filesystem::remove(path);
        platform.window->RequestScreenshot(path);
        // The tree as that frame draws it.
        const std::vector<ShownText> texts = ShownTexts(platform.window->width(), platform.window->height());
        std::vector<std::string> shown;
        for (const ShownText& t : texts) shown.insert(shown.end(), t.words.begin(), t.words.end());
        driver.RunUntil(1.0, [&] { return !platform.window->screenshotPending(); });
        ASSERT_EQ(platform.window->screenshotError(), "");
        const std::string text = Tesseract(path, texts);
        const std::vector<std::string> readList = Words(text);
        std::multiset<std::string> left(readList.begin(), readList.end());
        size_t found = 0;
        std::string missing;
        for (const std::string& w : shown) {
            auto it = left.find(w);
            if (it != left.end()) {
                ++found;
                left.erase(it);
            } else {
                missing += w + " ";
            }
        }
        ASSERT_FALSE(shown.empty()) << name << ": the UI tree shows no words";
        const double share = static_cast<double>(found) / static_cast<double>(shown.size());
        std::printf("ocr %s: %zu of %zu words read (%.0f%%)\n", name.c_str(), found, shown.size(), share * 100);
        EXPECT_GE(share, 0.9) << name << ": not read: " << missing << "\ntesseract read: " << text;
    }

    testsupport::TempDataDir data;
    std::filesystem::path shots;
    engine::Platform platform;
};

// A returning player buys the warehouse and enters the counter view (as the screenshot
// test does).
constexpr const char* kCounterView = R"(
profile cash 6000 xp 10 level 1 tutorial complete
walk to "Warehouse Lock Front" within 40 s
look at "WarehouseDoor"
tap
expect toast "Warehouse Unlocked!" within 1 s
walk to "InspectionCounter" within 40 s
look at "InspectionCounter"
tap
wait 1.2
)";

TEST_F(WindowOcrTest, EveryScreenReadsBack) {
    const auto parsed = play::ParseScenario(kCounterView, "counter-view");
    ASSERT_TRUE(parsed.scenario);
    ASSERT_EQ(play::WriteStartingProfile(parsed.scenario->profile), "");
    play::HeadlessSession session(7, &platform);
    platform.input->SetPlayerControl(false);
    play::GameRig rig;
    std::string printout;
    play::ScenarioDriver driver(session.engine(), rig, [&](const std::string& l) { printout += l + "\n"; },
                                1.0 / 60.0);
    ASSERT_TRUE(play::WaitForMenu(driver));
    Read(driver, "ocr-menu");
    ASSERT_EQ(play::EnterGameWorld(driver), "") << printout;
    Read(driver, "ocr-game-world");
    auto* ui = engine::FindObjectOfType<game::UIController>();
    ASSERT_NE(ui, nullptr);
    ui->DisplayInstructions("Parcels are waiting in the storage room");
    driver.RunUntil(0.1, [] { return false; });
    Read(driver, "ocr-toast");
    driver.RunUntil(3.5, [] { return false; });

    // The laptop's store, as the office computer opens it.
    ui->pcClickPanel.Get()->SetActive(true);
    for (size_t i = 0; i < ui->pcTabs.size(); ++i)
        if (ui->pcTabs[i].tabName == "Store") ui->OnPcTabPressed(static_cast<int>(i));
    driver.RunUntil(0.2, [] { return false; });
    Read(driver, "ocr-store");
    ui->OnClosePCPanel();
    driver.RunUntil(0.2, [] { return false; });

    ASSERT_TRUE(driver.Run(*parsed.scenario, 3.0).passed) << printout;
    Read(driver, "ocr-counter-view");
}

}  // namespace

// Arabic shows shaped: the engine's shaper turns logical text into presentation forms and
// the HUD's font has a glyph for every one of them, so nothing falls back to a box.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "engine/text/ArabicShaper.h"
#include "play/window/HudDraw.h"

namespace {

class HudFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        fonts = play::LoadHudFonts();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(); }
    play::HudFonts fonts;
};

TEST_F(HudFontTest, ShapedArabicHasEveryGlyph) {
    for (const char* text : {"مرحبا بالعالم", "لا إله", "الرصيد ١٢٣", "شحنة جديدة!"}) {
        const std::string shaped = engine::ArabicShaper::Shape(text);
        ASSERT_TRUE(engine::ArabicShaper::IsShaped(shaped)) << text;
        EXPECT_TRUE(play::MissingGlyphs(*fonts.regular, shaped).empty()) << text;
        EXPECT_TRUE(play::MissingGlyphs(*fonts.bold, shaped).empty()) << text;
    }
    EXPECT_TRUE(play::MissingGlyphs(*fonts.regular, "Cash $7200 — 100%").empty());
}

TEST_F(HudFontTest, AGlyphTheFontLacksIsReported) {
    EXPECT_EQ(play::MissingGlyphs(*fonts.regular, "a\u4E2Db"), std::u32string(U"\u4E2D"));
}

}  // namespace

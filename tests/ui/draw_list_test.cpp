// What the UI draw list hands a front-end: drawing order, colours after canvas groups,
// the masks' clip, the cut-out's hole, widget states and rich-text runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiProbe.h"
#include "ui/UiFixture.h"

using namespace engine;

namespace {

class UiDrawListTest : public test::UiTest {
protected:
    const UiDrawItem* ItemOf(const UiDrawList& list, const std::string& name) {
        for (const UiDrawItem& i : list.items)
            if (i.object && i.object->name() == name) return &i;
        return nullptr;
    }
    std::vector<std::string> Order(const UiDrawList& list) {
        std::vector<std::string> out;
        for (const UiDrawItem& i : list.items) out.push_back(i.object->name());
        return out;
    }
};

TEST_F(UiDrawListTest, ParentsBeforeChildrenAndHigherCanvasesLast) {
    Image* panel = UiFactory::CreateImage("Panel", root, Vector2(400, 300));
    UiFactory::CreateText("Label", &panel->transform(), "hi");
    UiFactory::CreateImage("Later", root, Vector2(10, 10));
    Canvas* top = UiFactory::CreateCanvas("Top", 5);
    UiFactory::CreateImage("OnTop", top->rectTransform(), Vector2(10, 10));
    Canvas* under = UiFactory::CreateCanvas("Under", -1);
    UiFactory::CreateImage("Below", under->rectTransform(), Vector2(10, 10));
    Step();

    const UiDrawList list = BuildUiDrawList();
    // Canvas roots are plain images too when they carry a graphic; here they do not.
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Below", "Panel", "Label", "Later", "OnTop"}));
    EXPECT_EQ(list.screenItems, 5);
    const UiDrawItem* p = ItemOf(list, "Panel");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->corners[0].x, 760.0f);  // lower left of a 400x300 rect at the centre
    EXPECT_FLOAT_EQ(p->corners[0].y, 390.0f);
    EXPECT_FLOAT_EQ(p->corners[2].x, 1160.0f);
    EXPECT_FLOAT_EQ(p->corners[2].y, 690.0f);
}

TEST_F(UiDrawListTest, ANestedCanvasThatSortsOnItsOwnDrawsAtItsOrder) {
    Image* list = UiFactory::CreateImage("OpenList", root, Vector2(100, 100));
    Canvas* own = list->gameObject().AddComponent<Canvas>();
    own->SetOverrideSorting(true);
    own->SetSortingOrder(30000);
    UiFactory::CreateText("Option", &list->transform(), "one");
    UiFactory::CreateImage("LaterSibling", root, Vector2(10, 10));
    Canvas* top = UiFactory::CreateCanvas("Top", 5);
    UiFactory::CreateImage("OnTop", top->rectTransform(), Vector2(10, 10));
    Step();
    EXPECT_EQ(Order(BuildUiDrawList()), (std::vector<std::string>{"LaterSibling", "OnTop", "OpenList", "Option"}));
    own->SetOverrideSorting(false);  // then it is part of its parent's tree
    EXPECT_EQ(Order(BuildUiDrawList()), (std::vector<std::string>{"OpenList", "Option", "LaterSibling", "OnTop"}));
}

// A front-end keeps one list and builds into it each frame: whatever changed in between,
// it reads what a new list would hold (slots that held a text now an image, fewer items,
// a layer that sorts on its own appearing and going).
TEST_F(UiDrawListTest, AListBuiltAgainInPlaceHoldsWhatANewOneWould) {
    Image* panel = UiFactory::CreateImage("Panel", root, Vector2(400, 300));
    Text* label = UiFactory::CreateText("Label", &panel->transform(), "<b>long enough to live on the heap</b> and more");
    Image* icon = UiFactory::CreateImage("Icon", root, Vector2(10, 10));
    icon->SetSprite("an icon with a name past the short-string size");
    Image* open = UiFactory::CreateImage("OpenList", root, Vector2(100, 100));
    Canvas* own = open->gameObject().AddComponent<Canvas>();
    own->SetSortingOrder(300);
    UiFactory::CreateText("Option", &open->transform(), "one");
    Step();
    auto same = [this](const UiDrawList& kept) {
        const UiDrawList fresh = BuildUiDrawList();
        ASSERT_EQ(Order(kept), Order(fresh));
        EXPECT_EQ(kept.screenItems, fresh.screenItems);
        for (size_t i = 0; i < fresh.items.size(); ++i) {
            const UiDrawItem &a = kept.items[i], &b = fresh.items[i];
            SCOPED_TRACE(b.object->name());
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.sprite, b.sprite);
            ASSERT_EQ(a.runs.size(), b.runs.size());
            for (size_t k = 0; k < b.runs.size(); ++k) {
                EXPECT_EQ(a.runs[k].text, b.runs[k].text);
                EXPECT_EQ(a.runs[k].bold, b.runs[k].bold);
                EXPECT_FLOAT_EQ(a.runs[k].size, b.runs[k].size);
            }
            EXPECT_EQ(a.canvasOrder, b.canvasOrder);
            EXPECT_FLOAT_EQ(a.color.a, b.color.a);
        }
    };
    UiDrawList kept;
    BuildUiDrawList(kept);
    same(kept);
    own->SetOverrideSorting(true);  // the open list now draws last
    label->SetText("short");
    icon->SetSprite("");
    Step();
    BuildUiDrawList(kept);
    same(kept);
    EXPECT_EQ(Order(kept).back(), "Option");
    label->gameObject().SetActive(false);  // the text's slot goes to what followed it
    Step();
    BuildUiDrawList(kept);
    same(kept);
    own->SetOverrideSorting(false);
    label->gameObject().SetActive(true);
    Step();
    BuildUiDrawList(kept);
    same(kept);
}

TEST_F(UiDrawListTest, HiddenTransparentAndDisabledCanvasesAreLeftOut) {
    UiFactory::CreateImage("Hidden", root)->gameObject().SetActive(false);
    UiFactory::CreateImage("Clear", root)->SetColor(Color(1, 1, 1, 0));
    UiFactory::CreateImage("Off", root)->SetEnabled(false);
    Canvas* off = UiFactory::CreateCanvas("OffCanvas");
    UiFactory::CreateImage("UnderOff", off->rectTransform());
    off->SetEnabled(false);
    UiFactory::CreateImage("Shown", root);
    Step();
    EXPECT_EQ(Order(BuildUiDrawList()), std::vector<std::string>{"Shown"});
}

TEST_F(UiDrawListTest, CanvasGroupsFadeTheirBranch) {
    RectTransform* branch = UiFactory::CreateRect("Branch", root);
    branch->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* img = UiFactory::CreateImage("Faded", branch);
    img->SetColor(Color(1, 0, 0, 0.8f));
    RectTransform* own = UiFactory::CreateRect("Own", branch);
    auto* g = own->gameObject().AddComponent<CanvasGroup>();
    g->SetAlpha(1.0f);
    g->SetIgnoreParentGroups(true);
    UiFactory::CreateImage("Full", own);
    Step();
    const UiDrawList list = BuildUiDrawList();
    EXPECT_FLOAT_EQ(ItemOf(list, "Faded")->color.a, 0.4f);
    EXPECT_FLOAT_EQ(ItemOf(list, "Faded")->color.r, 1.0f);
    EXPECT_FLOAT_EQ(ItemOf(list, "Full")->color.a, 1.0f);
}

TEST_F(UiDrawListTest, MasksClipWhatIsBelowThem) {
    Image* view = UiFactory::CreateImage("View", root, Vector2(200, 100));
    view->gameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* inner = UiFactory::CreateImage("Inner", &view->transform(), Vector2(100, 400));
    Image* deeper = UiFactory::CreateImage("Deeper", &inner->transform(), Vector2(50, 50));
    deeper->gameObject().AddComponent<Mask>();
    UiFactory::CreateImage("Deepest", &deeper->transform(), Vector2(500, 500));
    Step();
    const UiDrawList list = BuildUiDrawList();
    EXPECT_EQ(ItemOf(list, "View"), nullptr);  // the mask's own graphic is not shown
    const UiDrawItem* i = ItemOf(list, "Inner");
    ASSERT_NE(i, nullptr);
    ASSERT_TRUE(i->clipped);
    EXPECT_FLOAT_EQ(i->clip.xMin(), 860.0f);
    EXPECT_FLOAT_EQ(i->clip.width, 200.0f);
    EXPECT_FLOAT_EQ(i->clip.height, 100.0f);
    // Nested masks clip to their overlap.
    const UiDrawItem* d = ItemOf(list, "Deepest");
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->clip.width, 50.0f);
    EXPECT_FLOAT_EQ(d->clip.height, 50.0f);
}

TEST_F(UiDrawListTest, TheOverlayCarriesItsHole) {
    Image* dim = UiFactory::CreatePanel("Dim", root);
    dim->SetColor(Color(0, 0, 0, 0.7f));
    Image* target = UiFactory::CreateImage("Target", root, Vector2(100, 50));
    auto* cut = dim->gameObject().AddComponent<CutoutMask>();
    cut->SetHole(static_cast<RectTransform*>(&target->transform()));
    Step();
    const UiDrawList list = BuildUiDrawList();
    const UiDrawItem* d = ItemOf(list, "Dim");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->hasHole);
    EXPECT_FLOAT_EQ(d->hole.xMin(), 910.0f);
    EXPECT_FLOAT_EQ(d->hole.yMin(), 515.0f);
    EXPECT_FALSE(ItemOf(list, "Target")->hasHole);
    target->gameObject().SetActive(false);  // a hidden hole cuts nothing
    EXPECT_FALSE(ItemOf(BuildUiDrawList(), "Dim")->hasHole);
}

TEST_F(UiDrawListTest, ButtonsReportTheirState) {
    Button* b = UiFactory::CreateButton("Go", root, "Go");
    Step();
    EXPECT_EQ(ItemOf(BuildUiDrawList(), "Go")->state, Selectable::SelectionState::Normal);
    EXPECT_TRUE(ItemOf(BuildUiDrawList(), "Go")->selectable);
    b->SetInteractable(false);
    EXPECT_EQ(ItemOf(BuildUiDrawList(), "Go")->state, Selectable::SelectionState::Disabled);
    EXPECT_FALSE(ItemOf(BuildUiDrawList(), "Text")->selectable);  // the label is not the button
}

TEST_F(UiDrawListTest, AFieldTakingTypedTextSaysSo) {
    InputField* field = UiFactory::CreateInputField("Name", root);
    Step();
    EXPECT_FALSE(ItemOf(BuildUiDrawList(), "Name")->editing);
    ASSERT_TRUE(UiProbe::Type("Name", "Ali", false));
    EXPECT_TRUE(ItemOf(BuildUiDrawList(), "Name")->editing);
    EXPECT_EQ(field->text(), "Ali");
}

TEST_F(UiDrawListTest, TextsCarryTheirSizeAlignmentAndFill) {
    Text* t = UiFactory::CreateText("Caption", root, "Hello");
    t->SetFontSize(30);
    t->SetAlignment(TextAnchor::MiddleRight);
    Image* bar = UiFactory::CreateImage("Bar", root);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    canvas->SetScaleFactor(0.5f);  // half a pixel per canvas unit: texts shrink with the canvas
    Step();
    const UiDrawList list = BuildUiDrawList();
    const UiDrawItem* c = ItemOf(list, "Caption");
    ASSERT_EQ(c->runs.size(), 1u);
    EXPECT_EQ(c->runs[0].text, "Hello");
    EXPECT_FLOAT_EQ(c->runs[0].size, 15.0f);
    EXPECT_EQ(c->alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(ItemOf(list, "Bar")->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(ItemOf(list, "Bar")->fillAmount, 0.25f);
}

struct RichCase {
    const char* name;
    const char* text;
    std::vector<std::string> runs;
    std::vector<bool> bold;
};

class RichTextRunsTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextRunsTest, SplitsIntoRuns) {
    const auto runs = SplitRichText(GetParam().text, Color::white(), 20.0f);
    std::vector<std::string> texts;
    std::vector<bool> bold;
    for (const auto& r : runs) {
        texts.push_back(r.text);
        bold.push_back(r.bold);
    }
    EXPECT_EQ(texts, GetParam().runs);
    EXPECT_EQ(bold, GetParam().bold);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRunsTest,
    ::testing::Values(RichCase{"Plain", "Cash $10", {"Cash $10"}, {false}},
                      RichCase{"Bold", "a<b>b</b>c", {"a", "b", "c"}, {false, true, false}},
                      RichCase{"Colour", "<color=#FF0000>red</color> rest", {"red", " rest"}, {false, false}},
                      RichCase{"UnknownTagStaysText", "<blink>x</blink>", {"<blink>x</blink>"}, {false}},
                      RichCase{"BadSizeStaysText", "<size=big>x", {"<size=big>x"}, {false}},
                      RichCase{"Empty", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextRunsLook, ColourAndSizeTagsChangeTheRun) {
    const auto runs = SplitRichText("<color=red>a</color><size=40>b</size>", Color::white(), 20.0f, 0.5f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, Color::red());
    EXPECT_FLOAT_EQ(runs[0].size, 10.0f);
    EXPECT_FLOAT_EQ(runs[1].size, 20.0f);
    EXPECT_EQ(runs[1].color, Color::white());
}

}  // namespace

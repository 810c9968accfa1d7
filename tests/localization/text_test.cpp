// Localized texts: the English source stays, its translation shows, and a language
// change re-translates every live text; Arabic-style languages are shaped.
#include <gtest/gtest.h>

#include <string>

#include "LocalizationFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/text/ArabicShaper.h"

namespace {

using game::ArabicFix;
using game::FixArabicLegacyText;
using game::FixArabicTextMeshPro;
using game::LocalizationManager;
using game::LocalizeText;
using game::LocalizeTextMeshPro;

// Builds the expected text with the engine's own shaper, so the tests compare which options a
// component passes on, not single glyphs. The defaults match a fix component left at its own
// defaults, as the label in the Arabic test is.
std::string Shape(const std::string& s, bool tashkeel = true, bool hindu = true, bool rich = true) {
    engine::ArabicShapeOptions o;
    o.showTashkeel = tashkeel;
    o.useHinduNumbers = hindu;
    o.richText = rich;
    return engine::ArabicShaper::Shape(s, o);
}

// Each test starts with a manager that already has the table loaded. Texts are created by the
// tests themselves, and register with the manager in their first frame, hence the Step after
// creating them.
class Texts : public loctest::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        manager = CreateLoadedManager();
    }
    // The refresh may spread over frames, so this waits up to 10 of them for the updating flag to
    // clear. A failed ASSERT in a helper leaves only the helper; the calling test runs on and
    // fails at its own checks too.
    void Switch(int language) {
        manager->OnUpdateLocalization(language, false);
        ASSERT_TRUE(RunUntil(10, [&] { return !manager->isUpdatingTexts; }));
    }
    LocalizationManager* manager = nullptr;
};

TEST_F(Texts, LanguageSwitchReTranslatesRegisteredTexts) {
    auto* loading = CreateText("Loading Files");
    auto* settings = CreateText("Settings");  // no Spanish text
    auto* play = CreateText("Play");          // only its key
    auto* unknown = CreateText("Not In The Table");
    // The source differs from the table in case only. The lookup still finds the row, and English
    // then shows the table's spelling, while textToDisplay keeps what the caller wrote.
    auto* rich = CreateText<LocalizeTextMeshPro>("LOADING FILES", "RichLabel");
    Step();
    EXPECT_EQ(manager->textUpdateCallbacks.size(), 5u);
    EXPECT_EQ(Shown(loading), "Loading Files");
    EXPECT_EQ(Shown(rich), "Loading Files");  // column 0 as the table writes it

    Switch(1);
    EXPECT_EQ(Shown(loading), "Cargando archivos");
    EXPECT_EQ(Shown(settings), "Settings");
    EXPECT_EQ(Shown(play), "Play");
    EXPECT_EQ(Shown(unknown), "Not In The Table");
    EXPECT_EQ(Shown(rich), "Cargando archivos");
    // The source must survive the switch because it is the key of the next lookup: with the
    // Spanish text stored here, the later switches would find no row.
    EXPECT_EQ(loading->textToDisplay, "Loading Files");
    EXPECT_EQ(rich->textToDisplay, "LOADING FILES");

    Switch(2);  // no ArabicFix on these: the table's text as it is
    EXPECT_EQ(Shown(loading), "جاري تحميل الملفات");
    Switch(0);
    EXPECT_EQ(Shown(loading), "Loading Files");
    EXPECT_EQ(Shown(settings), "Settings");
}

TEST_F(Texts, UpdateTextKeepsTheNewSourceAcrossLanguageChanges) {
    auto* label = CreateText("Loading Files");
    Step();
    Switch(1);
    // No Step follows: UpdateText translates and shows within the call itself.
    label->UpdateText("Please Wait...");
    EXPECT_EQ(Shown(label), "Espere por favor...");
    label->UpdateText("Progress: 40%");  // built at run time: not in the table
    EXPECT_EQ(Shown(label), "Progress: 40%");
    // The last source set is the one a language change goes back to, neither the authored "Loading
    // Files" nor the progress line between.
    label->UpdateText("Please Wait...");
    Switch(0);
    EXPECT_EQ(Shown(label), "Please Wait...");
    EXPECT_TRUE(label->isInitialized);
}

// Captions are set every frame with the same source; a text overwritten behind the
// translator's back is shown again on the next call.
TEST_F(Texts, TheSameSourceAgainIsShownAgainOnlyWhenTheTextWasChangedMeanwhile) {
    auto* label = CreateText("Settings");
    Step();
    Switch(1);
    label->UpdateText("Please Wait...");
    label->UpdateText("Please Wait...");
    EXPECT_EQ(Shown(label), "Espere por favor...");
    // This goes round the translator, whose stored source still equals the next argument.
    // Comparing sources alone would skip the update and leave the label empty; the shown text has
    // to be compared as well.
    label->GetComponent<engine::Text>()->SetText("");
    label->UpdateText("Please Wait...");
    EXPECT_EQ(Shown(label), "Espere por favor...");
    Switch(0);
    EXPECT_EQ(Shown(label), "Please Wait...");
    label->UpdateText("Please Wait...");
    EXPECT_EQ(Shown(label), "Please Wait...");
}

TEST_F(Texts, UpdateTextBeforeStartWinsOverTheAuthoredText) {
    // The switch comes before either text exists, so both have to pick up Spanish by themselves,
    // without a refresh.
    Switch(1);
    auto* early = CreateText("Settings");
    early->UpdateText("Please Wait...");  // before its first frame
    EXPECT_EQ(Shown(early), "Espere por favor...");
    auto* authored = CreateText("Loading Files");
    EXPECT_FALSE(authored->isInitialized);
    Step();
    // The first frame ran after UpdateText. Had it taken the authored "Settings" as its source,
    // the earlier call would be lost.
    EXPECT_EQ(early->textToDisplay, "Please Wait...");
    EXPECT_EQ(Shown(early), "Espere por favor...");
    EXPECT_EQ(authored->textToDisplay, "Loading Files");
    EXPECT_EQ(Shown(authored), "Cargando archivos");
    EXPECT_TRUE(authored->isInitialized);
}

TEST_F(Texts, DestroyedTextLeavesTheRefresh) {
    auto* keep = CreateText("Loading Files");
    auto* gone = CreateText("Settings");
    Step();
    // The number is copied while the component is alive, since gone may not be read after the
    // destruction. Zero stands for a text that is not registered.
    const std::int64_t number = gone->callbackCounter;
    EXPECT_NE(number, 0);
    engine::Destroy(&gone->gameObject());
    Step();
    EXPECT_EQ(manager->textUpdateCallbacks.count(number), 0u);
    EXPECT_EQ(manager->textUpdateCallbacks.count(keep->callbackCounter), 1u);
    Switch(1);
    EXPECT_EQ(Shown(keep), "Cargando archivos");
}

// Each line logged is object name, parent name and source, joined by six dashes. Without a parent
// the middle part is empty and the two separators meet, which gives the twelve dashes of the loose
// text.
TEST_F(Texts, RichTextTwinLogsWhatItRefreshes) {
    engine::GameObject* panel = engine::GameObject::Create("SettingsPanel");
    auto* twin = CreateText<LocalizeTextMeshPro>("Settings", "Title");
    twin->transform().SetParent(&panel->transform());
    auto* orphan = CreateText<LocalizeTextMeshPro>("Play", "Loose");
    Step();
    // The capture starts after the first frame, so that the lines found come from the switch and
    // not from the texts' start.
    engine::LogCapture log;
    Switch(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Title------SettingsPanel------Settings"));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Loose------------Play"));
    EXPECT_EQ(Shown(twin), "الإعدادات");
    EXPECT_EQ(Shown(orphan), "Play");
}

TEST_F(Texts, ArabicStyleLanguagesAreShapedThroughArabicFix) {
    auto* label = CreateText("Please Wait...");
    auto* plain = label->gameObject().AddComponent<FixArabicLegacyText>();
    auto* noMarks = CreateText("Please Wait...", "NoMarks");
    auto* fix = noMarks->gameObject().AddComponent<ArabicFix>();
    // Both options differ from the defaults, so equal results on the two labels would show that
    // the fields are ignored.
    fix->showTashkeel = false;
    fix->useHinduNumbers = false;
    Step();
    EXPECT_EQ(Shown(label), "Please Wait...");  // English: nothing to shape

    Switch(1);
    EXPECT_EQ(Shown(label), "Espere por favor...");
    EXPECT_FALSE(plain->ShouldShape());

    Switch(2);
    const std::string arabic = "يرجى الانتظار 3...";
    EXPECT_TRUE(manager->IsArabicStyleLanguage());
    EXPECT_EQ(Shown(label), Shape(arabic));
    EXPECT_NE(Shown(label), arabic);
    EXPECT_TRUE(engine::ArabicShaper::IsShaped(Shown(label)));
    // The table holds an ASCII 3. In the shaped text it has become U+0663, the two UTF-8 bytes D9
    // A3; the second label keeps the ASCII digit because its digit option is off.
    EXPECT_NE(Shown(label).find("\xD9\xA3"), std::string::npos);  // Arabic-Indic three
    EXPECT_EQ(Shown(noMarks), Shape(arabic, false, false));
    EXPECT_NE(Shown(noMarks).find('3'), std::string::npos);

    // Reshaping what is shown changes nothing; the source stays unshaped.
    plain->FixText();
    // The first shaping already happened during the switch, so FixText met shaped letters here.
    // Shaping must be repeatable without harm, as a component may be asked more than once for one
    // text.
    EXPECT_EQ(Shown(label), Shape(arabic));
    EXPECT_EQ(label->textToDisplay, "Please Wait...");
    Switch(1);
    EXPECT_EQ(Shown(label), "Espere por favor...");
}

TEST_F(Texts, FixTextShapesOnlyWhenTheLanguageAsksOrItIsTold) {
    engine::GameObject* go = engine::GameObject::Create("Caption");
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("مرحبا");
    auto* fix = go->AddComponent<FixArabicLegacyText>();
    Step();
    EXPECT_EQ(text->text(), "مرحبا");  // nothing on creation

    fix->FixText();  // English shown: nothing
    EXPECT_EQ(text->text(), "مرحبا");
    // With an argument the text is replaced even when no shaping is due; only the shaping depends
    // on the language.
    fix->FixText("شكرا");
    EXPECT_EQ(text->text(), "شكرا");

    // From here the language no longer counts. The call without an argument works on the text on
    // show, the one with an argument on the new text.
    fix->ignoreSelectedLanguage = true;
    fix->FixText();
    EXPECT_EQ(text->text(), Shape("شكرا"));
    fix->FixText("مرحبا");
    EXPECT_EQ(text->text(), Shape("مرحبا"));
}

TEST_F(Texts, RichTextVariantTreatsTagsAsMarkup) {
    const std::string tagged = "<b>مرحبا</b> 12";
    engine::GameObject* a = engine::GameObject::Create("Legacy");
    auto* legacyText = a->AddComponent<engine::Text>();
    // Rich text is off on both components, so a difference in the results can come only from the
    // two fix classes: the legacy one follows this flag, the other treats tags as markup
    // regardless.
    legacyText->SetSupportRichText(false);
    auto* legacy = a->AddComponent<FixArabicLegacyText>();
    engine::GameObject* b = engine::GameObject::Create("Rich");
    auto* richText = b->AddComponent<engine::Text>();
    richText->SetSupportRichText(false);
    auto* rich = b->AddComponent<FixArabicTextMeshPro>();
    legacy->ignoreSelectedLanguage = rich->ignoreSelectedLanguage = true;

    legacy->FixText(tagged);
    rich->FixText(tagged);
    EXPECT_EQ(legacyText->text(), Shape(tagged, true, true, false));
    EXPECT_EQ(richText->text(), Shape(tagged, true, true, true));
    // Guards the two checks above: if the shaper gave the same result with and without markup,
    // they would prove nothing.
    EXPECT_NE(legacyText->text(), richText->text());

    legacyText->SetSupportRichText(true);
    legacy->FixText(tagged);
    EXPECT_EQ(legacyText->text(), richText->text());
}

TEST_F(Texts, MissingTextComponentIsLoggedNotFatal) {
    engine::GameObject* go = engine::GameObject::Create("Bare");
    // Capturing starts before the components are added, so a warning is caught whether it comes on
    // creation, in the first frame or from the calls below.
    engine::LogCapture log;
    auto* loc = go->AddComponent<LocalizeText>();
    auto* fix = go->AddComponent<ArabicFix>();
    fix->ignoreSelectedLanguage = true;
    Step();
    loc->UpdateText("Settings");
    fix->FixText();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "LocalizeText on Bare has no text component"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ArabicFix on Bare has no text to fix"));
    EXPECT_EQ(loc->textToDisplay, "Settings");
}

// Creates no manager in SetUp, so that each test decides how many there are: two, or none.
class Singleton : public loctest::LocalizationTest {};

TEST_F(Singleton, SecondInstanceDestroysItselfAndTheFirstSurvivesSceneLoads) {
    LocalizationManager* first = CreateManager("First");
    // A Ref turns false when its object is destroyed; the raw pointer would keep its value and
    // could not show it.
    engine::Ref<LocalizationManager> firstRef(first);
    first->SortLanguagesData(loctest::kTable, false);
    EXPECT_EQ(LocalizationManager::instance, first);

    LocalizationManager* second = CreateManager("Second");
    engine::Ref<LocalizationManager> secondRef(second);
    // Checked before the Step too: the second manager must not take over the instance even in the
    // time before it is gone.
    EXPECT_EQ(LocalizationManager::instance, first);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(LocalizationManager::instance, first);

    engine::SceneManager::RegisterScene(1, "World", [](engine::Scene& s) { s.CreateGameObject("Ground"); });
    engine::SceneManager::LoadScene(1);
    Step(2);
    // Registered scenes are shared static state. They are cleared before the ASSERT, because a
    // failing ASSERT leaves the test at once and would skip any cleanup after it.
    engine::SceneManager::ClearRegisteredScenes();
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(LocalizationManager::instance, first);
    EXPECT_TRUE(first->IsLocalizationDataFethced());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);

    // Texts of the new scene still register with it.
    auto* label = CreateText("Loading Files");
    Step();
    EXPECT_EQ(first->textUpdateCallbacks.count(label->callbackCounter), 1u);
}

TEST_F(Singleton, WithoutAManagerTextsShowEnglish) {
    auto* label = CreateText("Loading Files");
    label->UpdateText("Settings");
    Step();
    EXPECT_EQ(Shown(label), "Settings");
    // With no manager to register with, the number stays at 0, while UpdateText still replaces the
    // source and shows it untranslated.
    EXPECT_EQ(label->callbackCounter, 0);
}

}  // namespace

// The HUD's cards show only when their owners show them: the waiting-customer box for a
// count above 0, the quest card once the tutorial puts it up, the saving notice while a
// save slides it in. A card slid out lies off the reference screen.
#include <cmath>

#include "HudFixture.h"
#include "engine/media/Animator.h"
#include "engine/ui/RectTransform.h"

namespace test {
namespace {

// The card's centre on the 1920 x 1080 reference screen, its origin in the middle.
bool OnScreen(engine::GameObject* card) {
    const auto* rt = engine::RectTransform::From(&card->transform());
    const engine::Vector2 at = rt->anchoredPosition();
    const engine::Vector2 size = rt->sizeDelta();
    return std::fabs(at.x) - size.x * 0.5f < 960.0f && std::fabs(at.y) - size.y * 0.5f < 540.0f;
}

TEST_F(HudTest, TheWaitingCustomerBoxShowsOnlyForSomeoneWaiting) {
    engine::GameObject* box = &ui->bankCustomerWaitingText.Get()->transform().parent()->parent()->gameObject();
    EXPECT_FALSE(box->activeInHierarchy()) << "no one waits at start";
    ui->UpdateBankWaitingCustomerText(2);
    EXPECT_TRUE(box->activeInHierarchy());
    ui->UpdateBankWaitingCustomerText(0);
    EXPECT_FALSE(box->activeInHierarchy());
}

TEST_F(HudTest, TheQuestCardStaysHiddenUntilShownThenSlidesOutWhenRemoved) {
    engine::GameObject* card = ui->questInstructionCntnr.Get();
    EXPECT_FALSE(card->activeInHierarchy());
    ui->DisplayQuestInstruction("Pick the parcel", "Quest", true, true);
    Step(60);
    EXPECT_TRUE(card->activeInHierarchy());
    EXPECT_TRUE(OnScreen(card)) << "came in";
    ui->RemoveQuestInstruction();
    Step(60);
    EXPECT_TRUE(card->activeInHierarchy()) << "the card itself stays";
    EXPECT_FALSE(OnScreen(card)) << "went out";
    ui->DisplayQuestInstruction("Next", "Quest", false, true);
    Step(10);
    EXPECT_TRUE(OnScreen(card)) << "shown at once without its animation";
}

TEST_F(HudTest, TheSavingNoticeIsOffScreenUntilASaveSlidesItIn) {
    engine::GameObject* notice = ui->savingNotification.Get();
    Step(30);
    EXPECT_FALSE(OnScreen(notice)) << "no save yet";
    ui->EnableSavingProgressNotification(true);
    Step(40);
    EXPECT_TRUE(OnScreen(notice));
    ui->EnableSavingProgressNotification(false);
    Step(40);
    EXPECT_FALSE(OnScreen(notice));
}

}  // namespace
}  // namespace test

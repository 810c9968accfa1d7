// The offer list and the cash page's offer card.
#include <gtest/gtest.h>

#include "core/PlayerDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "services/FreeCurrencyBtn.h"
#include "services/StoreManager.h"
#include "support/CaseName.h"
#include "support/MenuFixture.h"

namespace {

using game::OfferProduct;
using game::RewardItem;
using game::RewardType;

constexpr auto kBlitz = static_cast<RewardType>(3);

RewardItem Cash(int amount) { return {RewardType::Currency, "CashIcon", "Cash", amount}; }
RewardItem Blitz(int amount) { return {kBlitz, "BlitzIcon", "Blitz", amount}; }

struct LineCase {
    std::vector<RewardItem> rewards;
    const char* line;
    const char* confirmation;
};

class OfferLines : public testing::TestWithParam<LineCase> {};

TEST_P(OfferLines, JoinTheRewardsWithCommasAndAFinalAnd) {
    EXPECT_EQ(game::OfferRewardLine(GetParam().rewards), GetParam().line);
    EXPECT_EQ(game::OfferConfirmation(GetParam().rewards), GetParam().confirmation);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, OfferLines,
    testing::Values(LineCase{{}, "", " received Successfully"},
                    LineCase{{Cash(40)}, "Get 40 Cash", "40Cash received Successfully"},
                    LineCase{{Cash(40), Blitz(10)}, "Get 40 Cash and 10 Blitz", "40Cash and 10Blitz received Successfully"},
                    LineCase{{Cash(1), Blitz(2), Cash(3)}, "Get 1 Cash, 2 Blitz and 3 Cash",
                             "1Cash, 2Blitz and 3Cash received Successfully"}),
    [](const auto& info) { return testsupport::CaseName(info.param.line); });

class OfferCardTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ads = InstallFakeAds();
        ads->initialized = true;
        InstallFakeAnalytics()->initialized = true;
        EnterMenuAndDismissNoInternet();
        store = game::StoreManager::Instance;

        using engine::UiFactory;
        auto* root = engine::GameObject::Create("CashPage");
        card = root->AddComponent<game::FreeCurrencyBtn>();
        auto* t = &root->transform();
        card->headingTxt.Reset(UiFactory::CreateText("Heading", t, ""));
        card->rewardDesc.Reset(UiFactory::CreateText("RewardDesc", t, ""));
        card->displayImg.Reset(UiFactory::CreateImage("Icon", t));
        card->bgImage.Reset(UiFactory::CreateImage("Bg", t));
        card->successPanel.Reset(&UiFactory::CreateImage("Success", t)->gameObject());
        card->successText.Reset(UiFactory::CreateText("SuccessText", t, ""));
        card->successImg.Reset(UiFactory::CreateImage("SuccessImg", t));
        card->failurePanel.Reset(&UiFactory::CreateImage("Failure", t)->gameObject());
        card->failureText.Reset(UiFactory::CreateText("FailureText", t, ""));
        card->successPanel->SetActive(false);
        card->failurePanel->SetActive(false);
        Step();
    }

    test::FakeAds* ads = nullptr;
    game::StoreManager* store = nullptr;
    game::FreeCurrencyBtn* card = nullptr;
    const OfferProduct offer{"Starter Pack", "PackIcon", "PackBg", {Cash(40), Blitz(10)}};
};

TEST_F(OfferCardTest, ShowsTheOfferAndPaysOnlyItsCashOnAWatchedVideo) {
    ASSERT_NE(store, nullptr);
    card->SetOffer(offer);
    EXPECT_EQ(card->headingTxt->text(), "Starter Pack");
    EXPECT_EQ(card->displayImg->sprite(), "PackIcon");
    EXPECT_EQ(card->bgImage->sprite(), "PackBg");
    EXPECT_EQ(card->rewardDesc->text(), "Get 40 Cash and 10 Blitz");

    const int cash = profile().playerCash;
    const int blitz = profile().playerBlitz;
    card->OnPressBtn();
    EXPECT_EQ(ads->rewardedRequests, 1);
    EXPECT_EQ(profile().playerCash, cash + 40);
    EXPECT_EQ(profile().playerBlitz, blitz);
    EXPECT_TRUE(card->successPanel->activeSelf());
    EXPECT_EQ(card->successText->text(), "40Cash and 10Blitz received Successfully");
    EXPECT_EQ(card->successImg->sprite(), "PackIcon");
}

TEST_F(OfferCardTest, AFailureShowsItsReasonForTwoSecondsAndHoldsOffOthers) {
    card->SetOffer(offer);
    ads->outcome = test::FakeAds::Outcome::Failure;
    ads->failureMessage = "Ad Not Available!";
    const int cash = profile().playerCash;
    card->OnPressBtn();
    EXPECT_EQ(profile().playerCash, cash);
    EXPECT_TRUE(card->failurePanel->activeSelf());
    EXPECT_EQ(card->failureText->text(), "Ad Not Available!");
    ads->failureMessage = "Reward Failed!";
    card->OnPressBtn();
    EXPECT_EQ(card->failureText->text(), "Ad Not Available!");
    Step(130);
    EXPECT_FALSE(card->failurePanel->activeSelf());
}

TEST_F(OfferCardTest, WithoutAnOfferThePressFailsWithoutAVideo) {
    card->OnPressBtn();
    EXPECT_EQ(ads->rewardedRequests, 0);
    EXPECT_EQ(card->failureText->text(), "Failed To Process Request!");
}

TEST_F(OfferCardTest, CashVideoAmountComesFromTheSecondOffer) {
    EXPECT_EQ(store->GetCashRVAmount(), 500);
    store->OnUpdateRVCashPrice(750);
    EXPECT_EQ(store->GetCashRVAmount(), 750);
    store->offerProducts.resize(1);
    EXPECT_EQ(store->GetCashRVAmount(), 40);
    store->OnUpdateRVCashPrice(900);  // nothing to reprice
    EXPECT_EQ(store->GetCashRVAmount(), 40);
}

TEST_F(OfferCardTest, TheOfferListOutlivesTheMenuAndStaysSingle) {
    store->OnUpdateRVCashPrice(650);
    LoadMenu();
    ASSERT_TRUE(RunMenuStartup());
    EXPECT_EQ(game::StoreManager::Instance, store);
    EXPECT_EQ(engine::FindObjectsOfType<game::StoreManager>().size(), 1u);
    EXPECT_EQ(store->GetCashRVAmount(), 650);
}

}  // namespace

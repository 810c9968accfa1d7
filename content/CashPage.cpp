/*
 * Builds the cash page's widgets under a given transform and wires them to one FreeCurrencyBtn,
 * which holds the card's texts and pictures and both result panels. Clicks on the card and on the
 * success panel's OK button go to that component, and the finished card is then registered with
 * the page's CashPageOffers. Both result panels start hidden.
 */
#include "content/CashPage.h"

#include <string>

#include "core/LocalizeText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "hud/UIController.h"
#include "services/CashPageOffers.h"
#include "services/FreeCurrencyBtn.h"

namespace content {
namespace {

using engine::UiFactory;
using engine::Vector2;

// Leaves the component where it is when its transform is not a RectTransform.
void PlaceOnCashPage(engine::Component* c, Vector2 at) {
    if (auto* r = engine::RectTransform::From(&c->transform())) r->SetAnchoredPosition(at);
}

// `localized` decides whether the text gets a LocalizeText component. Texts created with "" are
// placeholders whose content is set later through the card's pointers.
engine::Text* CashPageText(const std::string& name, engine::Transform* parent, const std::string& text, Vector2 size,
                           Vector2 at, bool localized) {
    engine::Text* t = UiFactory::CreateText(name, parent, text, size);
    t->SetRaycastTarget(false);
    if (localized) t->gameObject().AddComponent<game::LocalizeText>();
    PlaceOnCashPage(t, at);
    return t;
}

}  // namespace

// Adds a CashPageOffers to the page's own object, so a second call on the same page would add
// another one along with a second set of widgets.
void BuildCashPage(game::UIController& ui, engine::Transform* page) {
    CashPageText("CashTitle", page, "Free Cash", Vector2(1200, 70), Vector2(0, 300), true)
        ->SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* offers = page->gameObject().AddComponent<game::CashPageOffers>();

    // The card: a button showing the offer, its picture and its reward line.
    engine::Button* button = UiFactory::CreateButton("FreeCurrencyBtn", page, "", Vector2(420, 360));
    PlaceOnCashPage(button, Vector2(0, 20));
    engine::Transform* c = &button->transform();
    auto* card = button->gameObject().AddComponent<game::FreeCurrencyBtn>();
    // The card's background is the image on the button object itself, so this relies on
    // CreateButton having put one there.
    card->bgImage = button->gameObject().GetComponent<engine::Image>();
    card->headingTxt = CashPageText("OfferHeading", c, "", Vector2(400, 50), Vector2(0, 140), true);
    engine::Image* icon = UiFactory::CreateImage("OfferIcon", c, Vector2(140, 140));
    icon->SetRaycastTarget(false);
    PlaceOnCashPage(icon, Vector2(0, 20));
    card->displayImg = icon;
    card->rewardDesc = CashPageText("OfferReward", c, "", Vector2(400, 50), Vector2(0, -120), true);
    card->uiButtonSound = ui.uiButtonSound;
    // The handler holds a Ref and looks the card up at each click, so a click after the card is
    // gone does nothing.
    button->onClick.Add([ref = engine::Ref<game::FreeCurrencyBtn>(card)] {
        if (game::FreeCurrencyBtn* b = ref.Get()) b->OnPressBtn();
    });

    // Parented to the page, not to the card, and 700 by 400 in size, enough to cover the 420 by
    // 360 card. Unlike the failure panel it does not switch off its raycast target.
    engine::Image* success = UiFactory::CreateImage("CashOfferSuccessPanel", page, Vector2(700, 400));
    success->SetColor(engine::Color(0.05f, 0.2f, 0.05f, 0.95f));
    card->successText = CashPageText("SuccessText", &success->transform(), "", Vector2(640, 60), Vector2(0, 100), true);
    engine::Image* successImg = UiFactory::CreateImage("SuccessImg", &success->transform(), Vector2(120, 120));
    successImg->SetRaycastTarget(false);
    card->successImg = successImg;
    engine::Button* close = UiFactory::CreateButton("CashOfferSuccessClose", &success->transform(), "OK", Vector2(160, 60));
    PlaceOnCashPage(close, Vector2(0, -140));
    close->onClick.Add([ref = engine::Ref<game::FreeCurrencyBtn>(card)] {
        if (game::FreeCurrencyBtn* b = ref.Get()) b->CloseSuccessPanel();
    });
    card->successPanel = &success->gameObject();
    success->gameObject().SetActive(false);

    engine::Image* failure = UiFactory::CreateImage("CashOfferFailurePanel", page, Vector2(700, 120));
    failure->SetColor(engine::Color(0.3f, 0.05f, 0.05f, 0.95f));
    // The notice takes no raycasts, so it does not block clicks on what lies under it. At y -260
    // and 120 high it reaches up to -200, below the card's lower edge at -160, so the offer stays
    // visible.
    failure->SetRaycastTarget(false);
    PlaceOnCashPage(failure, Vector2(0, -260));
    // Created without LocalizeText, unlike the success text, so whatever is written here is not
    // translated by that component.
    card->failureText = CashPageText("FailureText", &failure->transform(), "", Vector2(660, 60), Vector2(0, 0), false);
    card->failurePanel = &failure->gameObject();
    failure->gameObject().SetActive(false);

    // Registered last, when the fields above are all set, so the page's list receives a fully
    // wired card.
    offers->cards.emplace_back(card);
}

}  // namespace content

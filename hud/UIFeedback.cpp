// The HUD's feedback operations: toast, hover caption, interact button, pop-up,
// progress line, timers, counters with their floating changes, bars, saving notice and
// the quest card. They only display what the caller or the profile already holds.
#include <cstdlib>
#include <string>

#include "core/LevelManager.h"
#include "core/LocalizeText.h"
#include "core/PlayerDataManager.h"
#include "core/ServiceSeams.h"
#include "core/SoundController.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/GameCalls.h"
#include "hud/HudTree.h"
#include "hud/UIController.h"
#include "warehouse/WarehouseManager.h"

namespace game {

namespace {

using namespace hud_tree;
using calls::SetLocalized;

// Null when no profile is available. Users of it test the result and then leave their label with
// its last text.
const PlayerData* FeedbackProfile() { return PlayerDataManager::Profile(); }

// Gives the animator only if it can take the request: no object, no component, no controller or,
// for a parameter, no such name in the controller gives null, and the caller then skips the
// animation. With isState true the name is not looked up at all, so a caller playing a state gets
// no check that the state exists.
engine::Animator* AnimatorWith(engine::GameObject* go, const char* parameterOrState, bool isState = false) {
    engine::Animator* a = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (!a || !a->controller()) return nullptr;
    if (!isState && !a->controller()->FindParameter(parameterOrState)) return nullptr;
    return a;
}

// The floating texts are driven by the integer "fade": FloatingChange writes 1 when the change
// appears and 0 when it is over. A text without such a parameter still shows and hides, just
// without the fade.
void SetFade(engine::Text* floating, int value) {
    if (!floating) return;
    if (engine::Animator* a = AnimatorWith(&floating->gameObject(), "fade")) a->SetInteger("fade", value);
}

}  // namespace

// ---- toast ----------------------------------------------------------------------

void UIController::DisplayInstructions(const std::string& _instruction) {
    Show(ParentOf(instructionsText.Get()), true);
    SetLocalized(instructionsText.Get(), _instruction);
    // Each toast schedules its own hide; an earlier one may cut a later toast short.
    Invoke(kInstructionHideMethod, kInstructionSeconds);
}

// Reached through Invoke by the name held in kInstructionHideMethod, so renaming this method means
// changing that constant too.
void UIController::TurnOffInstruction() {
    Show(ParentOf(instructionsText.Get()), false);
    SetText(instructionsText.Get(), "");
}

// ---- hover caption and interact button ------------------------------------------

void UIController::DisplayHoverObjectName(const std::string& _name, bool _enableParent, HoverInstructionType _type) {
    // The cast picks the int overload; passing _type on unchanged would call this same function
    // again without end.
    DisplayHoverObjectName(_name, _enableParent, static_cast<int>(_type));
}

// The icon is the first child of the caption's box. Unknown (-1) hides it, a valid index shows it
// with that sprite, and an index past hoverInsImgs leaves it exactly as the previous call did.
// With four sprites, 2 shows the third one and 4 changes nothing.
void UIController::DisplayHoverObjectName(const std::string& _name, bool _enableParent, int _type) {
    engine::GameObject* box = ParentOf(hoverItemNameText.Get());
    Show(box, _enableParent);
    SetLocalized(hoverItemNameText.Get(), _name);
    engine::GameObject* icon = ChildOf(box, 0);
    if (!icon) return;
    if (_type == static_cast<int>(HoverInstructionType::Unknown)) {
        icon->SetActive(false);
    } else if (_type >= 0 && _type < static_cast<int>(hoverInsImgs.size())) {
        icon->SetActive(true);
        if (engine::Image* img = icon->GetComponent<engine::Image>()) img->SetSprite(hoverInsImgs[_type]);
    }
}

// Visibility and icon are independent: the button follows _enable even when _index is out of
// range, in which case the old sprite stays. The icon sits on the button's first child, while
// SetPickBtnColor tints the image on the button itself.
void UIController::OnChangeInteraction(int _index, bool _enable) {
    engine::GameObject* button = pickButton.Get();
    Show(button, _enable);
    engine::GameObject* iconHolder = ChildOf(button, 0);
    engine::Image* icon = iconHolder ? iconHolder->GetComponent<engine::Image>() : nullptr;
    if (icon && _index >= 0 && _index < static_cast<int>(interactButtons.size()))
        icon->SetSprite(interactButtons[_index]);
}

void UIController::SetPickBtnColor(const engine::Color& _color) {
    if (engine::GameObject* button = pickButton.Get())
        if (engine::Image* img = button->GetComponent<engine::Image>()) img->SetColor(_color);
}

// ---- pop-up, cash panel, progress line ------------------------------------------

void UIController::EnablePopupNotification(const std::string& _msg, float _waitTime) {
    // One pop-up at a time: a message that arrives while another is up is dropped, not queued.
    // With a wait of 3 seconds, a second call after 1 second neither changes the text nor extends
    // the time.
    if (notificationRoutineRunning) return;
    Show(notificationPopupPanel.Get(), true);
    SetText(notificationText.Get(), _msg);
    notificationRoutineRunning = true;
    StartCoroutine(DisableNotification(_waitTime));
}

// Clearing the flag is what lets the next pop-up in, so it has to happen on the same path that
// hides the panel.
engine::Routine UIController::DisableNotification(float _waitTime) {
    co_await engine::Seconds(_waitTime);
    Show(notificationPopupPanel.Get(), false);
    notificationRoutineRunning = false;
}

void UIController::EnableNoCashPanel() {
    // In front of whatever is open (the laptop's checkout brings it up): last drawn, first hit.
    if (engine::GameObject* panel = notEnoughCashPanel.Get()) panel->transform().SetAsLastSibling();
    Show(notEnoughCashPanel.Get(), true);
}

// The line is the first child of the container. The text is written even when _enable is false, so
// a hidden line already holds the latest progress.
void UIController::UpdateGameProgressText(bool _enable, const std::string& _progressText) {
    engine::GameObject* box = gameProgressContainer.Get();
    Show(box, _enable);
    if (engine::GameObject* line = ChildOf(box, 0)) SetLocalized(line->GetComponent<engine::Text>(), _progressText);
}

void UIController::DisableProgressBar() { Show(gameProgressContainer.Get(), false); }

// The label and the counts are joined without a separator, so the caller's text has to bring its
// own: "Trash " with 3 and 10 gives "Trash 3/10".
void UIController::SetRoomProgress(const std::string& _paintText, bool _enable, int _trashCount, int _totalTrash) {
    UpdateGameProgressText(_enable, _paintText + std::to_string(_trashCount) + "/" + std::to_string(_totalTrash));
}

void UIController::SetPoolProgress(const std::string& _paintText, bool _enable, int _trashCount, int _totalTrash) {
    SetRoomProgress(_paintText, _enable, _trashCount, _totalTrash);
}

void UIController::SetBankProgress(bool _enable, int _trashCount, int _totalTrash) {
    UpdateGameProgressText(_enable, std::to_string(_trashCount) + "/" + std::to_string(_totalTrash));
}

// ---- timers and small counters --------------------------------------------------

void UIController::ShowTimerPanel(bool show) { Show(timerPanel.Get(), show); }

void UIController::UpdateTimerText(int seconds) { SetText(timerText.Get(), std::to_string(seconds) + "s"); }

// Zero or less hides the box. The text is still rewritten once for that value, after which
// repeated calls with it take the early return.
void UIController::UpdateAdsTimer(int _time) {
    engine::Text* display = adsTimerDisplay.Get();
    Show(ParentOf(display), _time > 0);
    // Nothing to redo while the label still shows this second's line and nothing
    // (a language change) has touched it since.
    if (display && _time == adsTimerSeconds_ && !adsTimerLine_.empty() && display->text() == adsTimerLine_) {
        // A label with a LocalizeText counts as unchanged only if that component is initialized
        // and holds this same line; otherwise the line is handed over again below.
        const LocalizeText* loc = display->GetComponent<LocalizeText>();
        if (!loc || (loc->isInitialized && loc->textToDisplay == adsTimerLine_)) return;
    }
    adsTimerSeconds_ = _time;
    adsTimerLine_ = "Displaying Ad In: " + std::to_string(_time) + " Seconds";
    SetLocalized(display, adsTimerLine_);
    // Written after SetLocalized so that the label ends on the exact string the early return
    // compares with. If the two differed, the line would be rebuilt on every call.
    SetText(display, adsTimerLine_);
}

void UIController::UpdateBankWaitingCustomerText(int _val) {
    Show(ParentOf(bankCustomerWaitingText.Get(), 2), _val > 0);
    SetText(bankCustomerWaitingText.Get(), std::to_string(_val));
}

// Cash and blitz boxes follow the FPS panel here, whereas EnableCounterPanel swaps only the two
// mode panels and leaves those boxes as they were.
void UIController::EnableFPSPanel(bool _enable) {
    Show(fpsModePanel.Get(), _enable);
    EnableCashContainers(_enable);
}

void UIController::EnableCashContainers(bool _enable) {
    Show(ParentOf(CashText.Get()), _enable);
    Show(ParentOf(BlitzText.Get()), _enable);
}

void UIController::EnableCounterPanel(bool _enable) {
    Show(fpsModePanel.Get(), !_enable);
    Show(counterModePanel.Get(), _enable);
}

// The pointer is written after the wait, so it must outlive it. Both callers pass a member of this
// HUD, never a local.
engine::Routine UIController::ClearFlagLater(bool* flag, float seconds) {
    co_await engine::Seconds(seconds);
    *flag = false;
}

// Holds isCentAnimating up for two seconds. Calls during that time return at once and do not
// prolong it. AnimateCardDecimal does the same with its own flag, so the two never block each
// other.
void UIController::AnimateCentsContainer() {
    if (isCentAnimating) return;
    isCentAnimating = true;
    StartCoroutine(ClearFlagLater(&isCentAnimating, 2.0f));
}

void UIController::AnimateCardDecimal() {
    if (isCardDecimalAnimating) return;
    isCardDecimalAnimating = true;
    StartCoroutine(ClearFlagLater(&isCardDecimalAnimating, 2.0f));
}

// Null for an index outside the list, an empty entry, or an object whose transform is not a
// RectTransform, so callers must test the result.
engine::RectTransform* UIController::GetCashBtnByIndex(int _index) const {
    if (_index < 0 || _index >= static_cast<int>(cashPaymentBtns.size())) return nullptr;
    engine::GameObject* go = cashPaymentBtns[static_cast<size_t>(_index)].Get();
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

void UIController::OnPressTutorialPanelBtn(int /*index*/) {
    if (SoundController::instance) SoundController::instance->OnPlayInteractionSound(uiButtonSound);
}

// ---- counters, floating changes, bars -------------------------------------------

void UIController::SetPlayerCurrency() {
    if (const PlayerData* p = FeedbackProfile()) SetText(CashText.Get(), "$" + std::to_string(p->playerCash));
}

// Keeps one routine per counter. Example: "+$50" starts it and "+$20" follows half a second later;
// the text switches to "+$20", the end still comes one second after the first call, and the total
// then includes both. The profile must therefore be changed before the call, or at least before
// the wait ends.
void UIController::StartFloating(Counter which, engine::Text* floating, bool& flag, const std::string& text) {
    // A change during a running routine only replaces the text; the refresh re-reads
    // the profile, which already holds every change.
    SetText(floating, text);
    if (flag) return;
    flag = true;
    StartCoroutine(FloatingChange(which));
}

// Shows the change, waits, refreshes the total, fades out, and hides the text a frame later. Cash
// and blitz totals are rewritten right after the wait; XP and health are refreshed at the very
// end, through their bar methods.
engine::Routine UIController::FloatingChange(Counter which) {
    engine::Text* floating = nullptr;
    bool* flag = nullptr;
    switch (which) {
        case Counter::Cash: floating = CashTextAnimation.Get(); flag = &isPlayingCurrencyAnim; break;
        case Counter::Blitz: floating = BlitzTextAnimation.Get(); flag = &isPlayingBlitzAnim; break;
        case Counter::XP: floating = XPTextAnimation.Get(); flag = &isPlayingXPAnim; break;
        case Counter::Health: floating = HPTextAnimation.Get(); flag = &isPlayingHealthAnim; break;
    }
    // The text is kept as a Ref across the waits and fetched again with a null test after each,
    // because the object may be gone by then and the raw pointer would dangle.
    engine::Ref<engine::Text> floatingRef = floating;
    if (floating) floating->gameObject().SetActive(true);
    SetFade(floating, 1);

    co_await engine::Seconds(kFloatingChangeSeconds);

    if (const PlayerData* p = FeedbackProfile()) {
        if (which == Counter::Cash) SetText(CashText.Get(), "$" + std::to_string(p->playerCash));
        if (which == Counter::Blitz) SetText(BlitzText.Get(), std::to_string(p->playerBlitz));
    }
    SetFade(floatingRef.Get(), 0);
    *flag = false;

    // The text stays active for one more frame after "fade" is set to 0, so the animator can still
    // receive the value before its object is switched off.
    co_await engine::NextFrame();

    if (engine::Text* f = floatingRef.Get()) f->gameObject().SetActive(false);
    // The bar and level labels are redrawn first, then the level-up check runs. XP changes that
    // arrive during the wait share this single check.
    if (which == Counter::XP) {
        UpdateMotelLevelAndXPBar();
        if (LevelManager::Instance)
            LevelManager::Instance->CheckForLevelUp();
        else
            LogSkipped("LevelManager", "CheckForLevelUp");
    }
    if (which == Counter::Health) UpdateHPBar();
}

// The sign goes before the dollar: -250 becomes "-$250", 250 becomes "+$250" and zero reads "+$0".
void UIController::UpdateCurrency(std::int64_t _amount) {
    const std::string text = _amount < 0 ? "-$" + std::to_string(-_amount) : "+$" + std::to_string(_amount);
    StartFloating(Counter::Cash, CashTextAnimation.Get(), isPlayingCurrencyAnim, text);
}

void UIController::UpdateBlitz(std::int64_t _amount) {
    StartFloating(Counter::Blitz, BlitzTextAnimation.Get(), isPlayingBlitzAnim, "+" + std::to_string(_amount));
}

void UIController::UpdateXP(std::int64_t _amount) {
    StartFloating(Counter::XP, XPTextAnimation.Get(), isPlayingXPAnim, "+" + std::to_string(_amount));
}

void UIController::MinusUpdateXP(std::int64_t _amount) {
    StartFloating(Counter::XP, XPTextAnimation.Get(), isPlayingXPAnim, " " + std::to_string(_amount));
}

void UIController::UpdateHealth(std::int64_t _amount) {
    StartFloating(Counter::Health, HPTextAnimation.Get(), isPlayingHealthAnim, std::to_string(_amount));
}

// Refreshes fill and number but not the colour; UpdateHPBar adds that. Without a LevelManager the
// bar keeps its last state and the skip is logged.
void UIController::UpdateParcelHealthBar() {
    if (!LevelManager::Instance) {
        LogSkipped("LevelManager", "GetHealthBarFillValue");
        return;
    }
    if (engine::Image* bar = healthBar.Get()) bar->SetFillAmount(LevelManager::Instance->GetHealthBarFillValue());
    SetText(healthText.Get(), LevelManager::Instance->GetCurrentHealth());
}

void UIController::UpdateHPBar() {
    UpdateParcelHealthBar();
    ApplyHealthColour();
}

// Without a LevelManager nothing here is touched. A missing WarehouseManager only skips the level
// on its ScreenTier text, and the XP line is still written.
void UIController::UpdateMotelLevelAndXPBar() {
    if (!LevelManager::Instance) {
        LogSkipped("LevelManager", "GetLevelBarFillValue");
        return;
    }
    if (engine::Image* bar = xpBar.Get()) bar->SetFillAmount(LevelManager::Instance->GetLevelBarFillValue());
    if (const PlayerData* p = FeedbackProfile()) SetText(cargoLevelText.Get(), "CARGO LEVEL " + std::to_string(p->playerLevel));
    if (WarehouseManager* warehouse = WarehouseManager::instance) {
        if (const PlayerData* p = FeedbackProfile()) SetText(warehouse->ScreenTier.Get(), std::to_string(p->playerLevel));
    } else {
        LogSkipped("WarehouseManager", "ScreenTier");
    }
    SetText(XPText.Get(), LevelManager::Instance->GetCurrentAndNextLevelRequiredXPS());
}

// ---- saving notice --------------------------------------------------------------

void UIController::EnableSavingProgressNotification(bool _enable) {
    // Only the animator's "Display" flag changes; the object is not activated or deactivated here.
    if (engine::Animator* a = AnimatorWith(savingNotification.Get(), "Display")) a->SetBool("Display", _enable);
}

void UIController::UpdateSavingProgressText(const std::string& _msg, int _typeIndex) {
    SetLocalized(savingNotificationText.Get(), _msg);
    engine::Image* img = savingNotificationImg.Get();
    if (!img) return;
    if (_typeIndex >= 0 && _typeIndex < static_cast<int>(savingNotificationImgs.size()))
        img->SetSprite(savingNotificationImgs[static_cast<size_t>(_typeIndex)]);
    // The image's first child accompanies type 0 only. An index outside the sprite list keeps the
    // old sprite but still hides this child.
    Show(ChildOf(&img->gameObject(), 0), _typeIndex == 0);
}

// ---- quest card -----------------------------------------------------------------

void UIController::DisplayQuestInstruction(const std::string& _instruction, const std::string& _heading,
                                           bool _playAnim, bool _displayOnTop) {
    engine::GameObject* card = questInstructionCntnr.Get();
    Show(card, true);
    SetLocalized(questInstructionTxt.Get(), _instruction);
    SetLocalized(questHeadingTxt.Get(), _heading);
    // Only the name is stored now; QuestRoutine reads it two frames later. Showing and removing
    // the card within that time therefore plays "GoingOut" once, since the last request wins.
    questAnimation = _playAnim ? "ComingIn" : "OnScreen";
    if (!isQuestRoutineCalled) {
        isQuestRoutineCalled = true;
        StartCoroutine(QuestRoutine());
    }
    // Later siblings are drawn over earlier ones, so last puts the card in front of its siblings
    // and first puts it behind them.
    if (card) {
        if (_displayOnTop)
            card->transform().SetAsLastSibling();
        else
            card->transform().SetAsFirstSibling();
    }
}

// Plays the exit animation but leaves the card active and its texts in place. It shares the
// pending routine with DisplayQuestInstruction, so no second one starts.
void UIController::RemoveQuestInstruction() {
    questAnimation = "GoingOut";
    if (!isQuestRoutineCalled) {
        isQuestRoutineCalled = true;
        StartCoroutine(QuestRoutine());
    }
}

void UIController::UpdateTutorialPanel(const std::string& text) {
    engine::Text* line = tutorialPanelText.Get();
    SetLocalized(line, text);
    Show(ParentOf(line), !text.empty());
}

engine::Routine UIController::QuestRoutine() {
    co_await engine::Frames(2);
    if (engine::GameObject* card = questInstructionCntnr.Get())
        if (engine::Animator* a = AnimatorWith(card, "", true)) a->Play(questAnimation);
    // Cleared even when the card or its animator is missing; otherwise no later request could
    // start the routine again.
    isQuestRoutineCalled = false;
}

}  // namespace game

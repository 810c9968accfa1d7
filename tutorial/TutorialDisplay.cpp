// The guidance display of the tutorial: overlay with its cut-out, instruction box, tap
// panel, hand, 3D pointer, quest card and the step's own objects.
#include <cctype>

#include "core/LocalizeText.h"
#include "core/ServiceSeams.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIController.h"
#include "tutorial/GameTutorialManager.h"
#include "tutorial/TutorialTargets.h"

namespace game {
namespace {

void ShowOverlayPart(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
void ShowOverlayPart(engine::Component* c, bool visible) {
    if (c) c->gameObject().SetActive(visible);
}

void SetOverlayText(engine::Text* text, const std::string& value) {
    if (!text) return;
    if (LocalizeText* loc = text->gameObject().GetComponent<LocalizeText>())
        loc->UpdateText(value);
    else
        text->SetText(value);
}

// Every part between "_" separators, empty ones kept.
std::vector<std::string> SplitIds(const std::string& s) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == '_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.Get();
    return g ? engine::RectTransform::From(&g->transform()) : nullptr;
}

}  // namespace

void GameTutorialManager::DisplaySubTask(TutorialSubTask& _subTask) {
    ShowOverlayPart(tutorialOverlayPanel.Get(), _subTask.displayUIOverlayScreen);
    ShowOverlayPart(overlayTapPanel.Get(), _subTask.enableScreenTap);
    ShowOverlayPart(overlayInstructionCntnr.Get(), _subTask.displayOverlayInstruction);
    SetOverlayText(overlayInstructionTxt.Get(), _subTask.taskInstruction);
    SetOverlayText(overlayInstructionTapPress.Get(), _subTask.overlayTapInstruction);

    ShowOverlayPart(_subTask.subTaskUIObject.Get(), true);
    ShowOverlayPart(_subTask.subTaskObject.Get(), true);

    if (_subTask.updateQuestInstruction) {
        if (UIController* ui = UIController::instance)
            ui->DisplayQuestInstruction(_subTask.questInstruction, _subTask.questHeading, true,
                                        _subTask.displayQuestOnTop);
        else
            LogSkipped("UIController", "DisplayQuestInstruction", _subTask.questInstruction);
    }

    ResolveDynamicTargets(_subTask);

    engine::Transform* target = _subTask.taskTarget.Get();
    if (_subTask.displayNavigationToTarget && target && target->gameObject().activeSelf()) {
        if (_subTask.delayNavigate) {
            StopCoroutine(navgationDelay);
            navgationDelay = StartCoroutine(NavgationDelay(engine::Ref<engine::Transform>(target)));
        } else {
            PlacePointer(target, false);
        }
    }

    // A step with no button (authored or found) gets neither cut-out nor hand.
    engine::RectTransform* button = RectOf(_subTask.btnToBeCutOut);
    if (_subTask.displayUIOverlayScreen) {
        if (engine::Image* overlay = tutorialOverlayPanel.Get())
            overlay->SetColor(engine::Color(0, 0, 0, _subTask.fadeOverlayScreen ? 0.6f : 0.0f));
        if (button) {
            if (_subTask.delayCutOut) {
                StopCoroutine(delayedCutout);
                delayedCutout = StartCoroutine(SetDelayedCutoutTarget(engine::Ref<engine::RectTransform>(button)));
            } else {
                SetCutOutImageToTarget(button);
            }
        }
    }
    if (_subTask.displayHandAnim && button) {
        ShowOverlayPart(animHandObj.Get(), true);
        SetHandAnimToTarget(button, _subTask.isTapPressedAnim ? "Tap" : "Point", _subTask.unchildhandAnim);
    }
}

void GameTutorialManager::ResolveDynamicTargets(TutorialSubTask& _subTask) {
    if (!_subTask.dynamicBtnId.empty()) {
        std::vector<std::string> parts = SplitIds(_subTask.dynamicBtnId);
        if (parts.size() > 1 && parts[0] == "Store") {
            const std::vector<std::string> ids(parts.begin() + 1, parts.end());
            _subTask.btnToBeCutOut.Reset(tutorial_targets::FetchStoreDynamicBtns(ids));
        }
        if (_subTask.displayUIOverlayScreen && !_subTask.btnToBeCutOut.Get())
            engine::Debug::LogError("Cut Out Image Not Found");
    }
    if (!_subTask.dynamicItemId.empty()) {
        std::vector<std::string> parts = SplitIds(_subTask.dynamicItemId);
        const std::vector<std::string> ids(parts.begin() + 1, parts.end());
        if (parts[0] == "Box")
            _subTask.taskTarget.Reset(tutorial_targets::GetBoxById(ids, true));
        else if (parts[0] == "Item")
            _subTask.taskTarget.Reset(tutorial_targets::GetItemById(ids));
        if (!_subTask.taskTarget.Get()) {
            std::string line;
            for (const std::string& id : ids) line += id + "-";
            engine::Debug::LogError(line);
        }
    }
    if (!_subTask.dynamicParcelId.empty()) {
        if (EqualsIgnoreCase(_subTask.dynamicParcelId, "Parcel_true")) {
            engine::Debug::Log("Dynamic Parcel condition: TRUE");
            _subTask.taskTarget.Reset(tutorial_targets::GetParcel(true));
        } else if (EqualsIgnoreCase(_subTask.dynamicParcelId, "Parcel_false")) {
            engine::Debug::Log("Dynamic Parcel condition: FALSE");
            _subTask.taskTarget.Reset(tutorial_targets::GetParcel(false));
        } else {
            engine::Debug::LogWarning("Unexpected dynamicParcelId value: " + _subTask.dynamicParcelId);
        }
    }
}

void GameTutorialManager::PlacePointer(engine::Transform* target, bool showMesh) {
    UpdateTargetPointer(target, true);
    if (engine::GameObject* arrow = targetArrow.Get())
        if (auto* outline = arrow->GetComponent<engine::Outline>()) outline->SetEnabled(true);
    ArrowMesh(showMesh);
}

engine::Routine GameTutorialManager::NavgationDelay(engine::Ref<engine::Transform> _target) {
    co_await engine::Seconds(kDisplayDelaySeconds);
    if (engine::Transform* target = _target.Get()) PlacePointer(target, true);
    navgationDelay = {};
}

engine::Routine GameTutorialManager::SetDelayedCutoutTarget(engine::Ref<engine::RectTransform> _target) {
    co_await engine::Seconds(kDisplayDelaySeconds);
    if (engine::RectTransform* target = _target.Get()) SetCutOutImageToTarget(target);
    delayedCutout = {};
}

void GameTutorialManager::SetCutOutImageToTarget(engine::RectTransform* _target) {
    engine::Image* cutOut = cutOutObject.Get();
    if (!_target || !cutOut) return;
    if (const engine::Image* shape = _target->gameObject().GetComponent<engine::Image>())
        cutOut->SetSprite(shape->sprite());
    engine::RectTransform* rect = cutOut->rectTransform();
    rect->SetParent(_target->parent(), true);
    rect->CopyRectFrom(*_target);
    cutOut->gameObject().SetActive(true);
    if (!cutoutResetRoutineActive) {
        cutoutResetRoutineActive = true;
        StartCoroutine(ResetCutOutObject());
    }
}

engine::Routine GameTutorialManager::ResetCutOutObject() {
    co_await engine::Frames(2);
    // Back home, where it stays over the button: the hole follows the rectangle, wherever it hangs.
    if (engine::Image* cutOut = cutOutObject.Get()) {
        if (engine::Transform* home = cutOutObjectParent.Get()) {
            cutOut->transform().SetParent(home, true);
            cutOut->transform().SetAsFirstSibling();
        }
    }
    cutoutResetRoutineActive = false;
}

float GameTutorialManager::HandAngle(float pivotX, float pivotY, std::string_view _animToPlay) {
    enum Band { Low, Mid, High };
    auto band = [](float v) { return v < 0.25f ? Low : (v < 0.75f ? Mid : High); };
    const Band x = band(pivotX), y = band(pivotY);
    if (_animToPlay == "Point") {
        if (x == Low) return 180.0f;
        return y == Low ? 270.0f : 90.0f;
    }
    switch (x) {
        case Low:
            return y == Low ? 225.0f : (y == Mid ? 0.0f : 90.0f);
        case Mid:
            return y == Low ? 225.0f : 45.0f;
        case High:
            return y == Low ? 315.0f : 45.0f;
    }
    return 0.0f;
}

void GameTutorialManager::SetHandAnimToTarget(engine::RectTransform* _target, const std::string& _animToPlay,
                                              bool _unchildAnim) {
    engine::GameObject* hand = animHandObj.Get();
    if (!_target || !hand) return;
    hand->transform().SetParent(_target, true);
    const engine::Vector2 pivot = _target->pivot();
    hand->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, HandAngle(pivot.x, pivot.y, _animToPlay)));
    if (engine::RectTransform* rect = engine::RectTransform::From(&hand->transform()))
        rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
    if (engine::Animator* anim = hand->GetComponent<engine::Animator>()) anim->Play(_animToPlay);
    if (_unchildAnim)
        if (engine::Transform* home = handAnimDefaultParent.Get()) hand->transform().SetParent(home, true);
}

void GameTutorialManager::UpdateTargetPointer(engine::Transform* _target, bool _forceEnable) {
    engine::GameObject* pointer = targetPointer.Get();
    if (!_target || !pointer) return;
    pointer->transform().SetPosition(_target->position());
    if (_forceEnable) pointer->SetActive(true);
}

void GameTutorialManager::UpdateHandPointTarget(engine::RectTransform* _target, const std::string& _animToPlay,
                                                bool _enableCutOut, bool _forceEnable) {
    if (_forceEnable) ShowOverlayPart(animHandObj.Get(), true);
    SetHandAnimToTarget(_target, _animToPlay, false);
    if (_enableCutOut) {
        ShowOverlayPart(tutorialOverlayPanel.Get(), true);
        SetCutOutImageToTarget(_target);
    }
}

void GameTutorialManager::ArrowMesh(bool _status) {
    if (engine::GameObject* arrow = targetArrow.Get())
        if (auto* mesh = arrow->GetComponent<engine::Renderer>()) mesh->SetEnabled(_status);
}

}  // namespace game

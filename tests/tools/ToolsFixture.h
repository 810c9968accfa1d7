#pragma once
// The game world entered as a returning player, with the hand tools at hand: tools taken
// through the HUD's tool panel, cleanables set up one step ahead of the view.
#include <string>

#include "content/LevelGeometry.h"
#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/Outline.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiProbe.h"
#include "hud/UIController.h"
#include "interaction/HandTools.h"
#include "interaction/ToolsManager.h"
#include "tests/interaction/PlayerFixture.h"

namespace test {

class ToolsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
    }

    game::ToolsManager& tools() { return *game::ToolsManager::instance; }
    engine::GameObject* HeldTool() { return gc().currentPickedTool.Get(); }
    engine::GameObject& Tool(const std::string& name) {
        for (engine::Transform* child : gc().toolParent->transform().children())
            if (child->gameObject().name() == name) return child->gameObject();
        ADD_FAILURE() << "no tool " << name;
        return *gc().toolParent;
    }
    // The tool panel opened with the HUD's tool button, then the tool's own button.
    void Take(const std::string& name) {
        ASSERT_TRUE(engine::UiProbe::Click("ToolButton").reached);
        ASSERT_TRUE(engine::UiProbe::Click(name + "Button").reached) << name;
        Step();
    }
    void EmptyHands() {
        ASSERT_TRUE(engine::UiProbe::Click("ToolButton").reached);
        ASSERT_TRUE(engine::UiProbe::Click("EmptyHandButton").reached);
        Step();
    }
    // An aimable block `ahead` units before the eyes, carrying the component T.
    template <class T>
    T& Ahead(const std::string& name, float ahead = 2.0f) {
        engine::GameObject* go = BlockAhead(name, ahead);
        go->AddComponent<engine::Outline>()->SetEnabled(false);
        return *go->AddComponent<T>();
    }
    // What the aim shows this frame.
    bool Aimed(const engine::Component& c) {
        return dynamic_cast<engine::Component*>(hand().currentInteractingObj.Get()) == &c;
    }
    static bool Outlined(const engine::Component& c) {
        return c.gameObject().GetComponent<engine::Outline>()->enabled();
    }
    // The caption's icon picture, "" while it is hidden.
    std::string HoverIcon() {
        engine::GameObject* box = hud().hoverItemNameText->transform().parent()
                                      ? &hud().hoverItemNameText->transform().parent()->gameObject()
                                      : nullptr;
        engine::GameObject* icon = box && box->transform().childCount() > 0
                                       ? &box->transform().GetChild(0)->gameObject()
                                       : nullptr;
        if (!icon || !icon->activeSelf()) return "";
        return icon->GetComponent<engine::Image>()->sprite();
    }
    bool InteractShown() { return hud().pickButton->activeSelf(); }
};

}  // namespace test

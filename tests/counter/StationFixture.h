#pragma once
// The game world's scale and inspection counter, entered as a returning player, with
// parcels made on the spot, taps through the counter camera and the warehouse lessons of
// the tutorial set to any step.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiProbe.h"
#include "hud/CounterUI.h"
#include "tests/interaction/PlayerFixture.h"
#include "tests/support/TutorialLessons.h"
#include "tutorial/GameTutorialManager.h"
#include "warehouse/CounterCamera.h"
#include "warehouse/CounterComputer.h"
#include "warehouse/Parcel.h"
#include "warehouse/StationSteps.h"
#include "warehouse/StickerMachine.h"
#include "warehouse/WeightMachine.h"

namespace test {

class StationTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        EnterWorld();
        // The player steps up to the stations, on a floor of their own should the
        // warehouse's not be there.
        content::BuildSolid({.name = "StationsFloor",
                             .position = engine::Vector3(28.5f, -0.1f, 0.75f),
                             .size = engine::Vector3(6.0f, 0.2f, 8.0f),
                             .layer = content::Layer::Ground,
                             .tag = "Floor"});
        motor().SetPositionAndRotation(kStandAt, engine::Quaternion::Euler(0.0f, -90.0f, 0.0f), true);
        Step(10);
    }

    static constexpr engine::Vector3 kStandAt{29.6f, 0.05f, 0.75f};

    game::WeightMachine& scale() { return *engine::FindObjectOfType<game::WeightMachine>(); }
    game::CounterComputer& counter() { return *engine::FindObjectOfType<game::CounterComputer>(); }
    game::StickerMachine& printer() { return *counter().stickerMachine->GetComponent<game::StickerMachine>(); }
    game::CounterCamera& counterCam() { return *counter().receptionCamScript; }
    engine::Camera& counterView() { return *counter().ReceptionCounterCam->GetComponent<engine::Camera>(); }
    game::CounterUI& panel() { return *game::CounterUI::instance; }
    game::GameTutorialManager& tutorial() { return *game::GameTutorialManager::instance; }
    const std::vector<std::string>& Events() const { return analytics->events; }
    bool Sent(const std::string& event) const { return analytics->Sent(event); }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go.Get() && go->activeInHierarchy(); }

    // A delivery parcel of a known weight, on the floor beside the player, details drawn.
    game::Parcel& NewParcel(int weight = 7) {
        engine::GameObject* go = engine::GameObject::Create("Parcel");
        go->SetTag("Parcel");
        go->transform().SetPosition(Feet() + engine::Vector3(1.0f, 0.3f, 0.0f));
        go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.5f, 0.4f, 0.5f));
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* parcel = go->AddComponent<game::Parcel>();
        parcel->pickedPosition = engine::Vector3(0.0f, -0.1f, 0.3f);
        engine::GameObject* sticker = engine::GameObject::Create("Sticker", &go->transform());
        sticker->AddComponent<engine::Image>();
        parcel->Sticker = sticker;
        Step();  // the first frame draws the details
        parcel->FinalWeight = weight;
        return *parcel;
    }
    game::Parcel& HeldParcel(int weight = 7) {
        game::Parcel& p = NewParcel(weight);
        p.OnInteract();
        EXPECT_EQ(gc().currentPicketItem.Get(), &p.gameObject()) << "the parcel is in the hands";
        return p;
    }
    // Holds a parcel and puts it on the counter, then waits out the counter's lock.
    game::Parcel& ParcelOnCounter() {
        game::Parcel& p = HeldParcel();
        counter().OnInteract();
        Step(140);
        return p;
    }
    float Distance(const engine::Transform& a, const engine::Transform& b) {
        return (a.position() - b.position()).magnitude();
    }

    // The counter view entered with empty hands and its glide finished.
    void EnterCounterView() {
        counter().OnInteract();
        Step(66);
        ASSERT_TRUE(Shown(panel().bankReceptionPanel)) << "in the counter view";
    }
    // A finger's tap on what the counter camera shows at `world`.
    void TapOn(const engine::Vector3& world) {
        const engine::Vector3 s = counterView().WorldToScreenPoint(world);
        Down(0, engine::Vector2(s.x, s.y));
        Step();
        Up(0, engine::Vector2(s.x, s.y));
        Step();
    }
    void TapOn(const engine::Transform& t) { TapOn(t.position()); }
    game::Sticker* PrintedSticker() { return printer().currentSticker.Get(); }
    int StickersInTheWorld() {
        int n = 0;
        for (game::Sticker* s : engine::FindObjectsOfType<game::Sticker>())
            if (!s->gameObject().isDestroying()) ++n;
        return n;
    }
    // Prints through the panel's button in the view and waits until the sticker rests.
    game::Sticker& Print(bool approve) {
        TapOn(printer().transform());
        EXPECT_TRUE(engine::UiProbe::ClickDirect(approve ? "ApproveButton" : "DenyButton"));
        Step(30);
        return *PrintedSticker();
    }

    // The warehouse lessons under way: in area "BS_Open" task "Open_Gate" exactly `done`
    // is complete (and in "BS_InValid" task "Open_InvalidGate" exactly `doneInvalid`).
    void Lessons(const std::vector<const char*>& done, const std::vector<const char*>& doneInvalid = {}) {
        testsupport::ReopenTutorialTask("BS_Open", "Open_Gate", done);
        testsupport::ReopenTutorialTask("BS_InValid", "Open_InvalidGate", doneInvalid);
    }
    bool Done(const char* area, const char* task, const char* sub) {
        return tutorial().IsAreaTutorialComplete(area, task, sub);
    }
};

}  // namespace test

// Floor paint: a can loads the paint brush with 30 uses; tiles are painted by tap and by
// sweeping the aim in automatic mode, each once, until the last use switches automatic
// painting off; wrong paint and painted tiles are refused; the brush's paint and the
// painted tiles outlive a restart while an emptied can does not come back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Paint.h"
#include "content/Placeables.h"
#include "core/ItemSavingProps.h"
#include "core/ItemsSavingManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/media/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "interaction/Floor.h"
#include "interaction/FloorPaintManager.h"
#include "interaction/PaintBox.h"
#include "interaction/PlacableItem.h"
#include "interaction/SlotMarkers.h"
#include "tests/tools/ToolsFixture.h"

namespace test {
namespace {

// Catalogue item ids: Can() appends one to the prefab name, so kYellow finds "Item_Products_1_2",
// and the same number is what the brush and a painted tile then carry as their item id.
constexpr int kYellow = 2, kBlue = 3;  // Products_1_2 safety yellow, Products_1_3 dock blue

// Shared set-up for the paint tests. A test puts a can and some tiles out of the way, takes a
// tool, and calls the interaction methods directly, then reads the outcome from the brush, the
// tile, the HUD counter and the toast or caption.
class PaintTest : public ToolsTest {
protected:
    // Looked up afresh on each call, so after a restart the same expression gives the new world's
    // brush and not a reference into the old one.
    game::PaintBrushTool& brush() { return *Tool(game::kPaintBrushToolName).GetComponent<game::PaintBrushTool>(); }
    std::string Counter() { return engine::UiProbe::TextOf("HUD/PaintCountContainer/PaintCount"); }

    // A can of the catalogue's paint, lying out of the way.
    game::PaintBox& Can(int id) {
        const engine::Prefab* prefab = engine::PrefabRegistry::Find("Item_Products_1_" + std::to_string(id));
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* go = engine::Instantiate(*prefab, engine::Vector3(-5, 0.3f, -6), engine::Quaternion::identity());
        Step();
        return *go->GetComponent<game::PaintBox>();
    }
    // Tiles out of the way: painted through their calls, not the aim.
    std::vector<game::Floor*> Tiles(int n) {
        std::vector<game::Floor*> out;
        for (int i = 0; i < n; ++i) {
            // Tiles are one unit wide and set one unit apart, so Tiles(30) has centres from x =
            // -10 to 19 in an unbroken row. A second call in the same test builds at the same
            // spots with the same names, so tests must keep the returned pointers and not search
            // by name.
            engine::GameObject* go = content::BuildSolid({.name = "Test Tile " + std::to_string(i),
                                                          .position = engine::Vector3(-10.0f + i, -5.0f, -12.0f),
                                                          .size = engine::Vector3(1, 0.2f, 1),
                                                          .layer = content::Layer::Ground,
                                                          .tag = "Floor"});
            auto* floor = go->AddComponent<game::Floor>();
            floor->itemName = "Floor";
            // Set by hand so that the tile starts unpainted; a tile that already has the brush's
            // id is refused or skipped.
            floor->itemId = game::Floor::kNoPaint;
            out.push_back(floor);
        }
        Step();
        return out;
    }
    // The paint brush in hand, loaded from a fresh can.
    void LoadBrush(int id = kYellow) {
        game::PaintBox& can = Can(id);
        // The brush must be in hand before the can is used: with empty hands the same OnInteract()
        // picks the can up instead of emptying it.
        Take(game::kPaintBrushToolName);
        can.OnInteract();
        Step();
        // A fatal assertion inside a helper returns from the helper alone, and the calling test
        // carries on with whatever the brush holds.
        ASSERT_EQ(brush().paintCount, 30);
        ASSERT_EQ(brush().ItemId, id);
    }
    // Reads the colour from the renderer's material, so a test can tell that the tile looks
    // painted and not merely that its itemId changed.
    static engine::Color Look(const game::Floor& f) {
        return f.gameObject().GetComponent<engine::Renderer>()->sharedMaterial()->color();
    }
};

TEST_F(PaintTest, ACanLoadsThirtyUsesAndEachTileTakesOne) {
    game::PaintBox& can = Can(kYellow);
    EXPECT_EQ(can.paintCount, 30);
    Take(game::kPaintBrushToolName);
    // The counter is shown as soon as the brush is in hand, before there is any paint in it.
    EXPECT_TRUE(hud().paintCountContainer->activeSelf());
    can.OnInteract();
    Step();
    EXPECT_EQ(brush().paintCount, 30);
    // The brush remembers the sub-category as well as the item: 1 and 2 for "Item_Products_1_2".
    // The sub-category is what later tells floor paint from other paint.
    EXPECT_EQ(brush().subCatIdOfPaint, 1);
    EXPECT_EQ(Counter(), "30");
    EXPECT_FALSE(can.gameObject().activeSelf()) << "emptied into the brush";

    std::vector<game::Floor*> tiles = Tiles(30);
    // The first tap (i = 0) leaves 29 uses and the last (i = 29) leaves 0, so one full can covers
    // exactly thirty tiles.
    for (int i = 0; i < 30; ++i) {
        tiles[i]->OnInteract();
        EXPECT_EQ(brush().paintCount, 29 - i);
        EXPECT_EQ(Counter(), std::to_string(29 - i));
        EXPECT_EQ(tiles[i]->itemId, kYellow);
        EXPECT_EQ(Look(*tiles[i]), brush().currentMaterial->color());
    }
}

TEST_F(PaintTest, AutomaticPaintingPaintsEachTileOnceAndTheLastUseSwitchesItOff) {
    LoadBrush();
    std::vector<game::Floor*> tiles = Tiles(3);
    // A tap on a tile paints it and the same press switches automatic painting on.
    tiles[0]->OnInteract();
    // One press by the player arrives as two calls, the tile's and the tool's. The count of 29
    // below shows that together they cost a single use.
    tools().OnPressActionButton();
    ASSERT_TRUE(tools().isAutoUse);
    EXPECT_EQ(hud().pickButton->GetComponent<engine::Image>()->color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(brush().paintCount, 29);
    // Nine hovers in all, but tiles[0] was painted by the tap, so two of them spend paint: 29 - 2
    // = 27. The other seven meet a tile that already wears this paint.
    for (int sweep = 0; sweep < 3; ++sweep)
        for (game::Floor* tile : tiles) tile->OnHoverItems();
    EXPECT_EQ(brush().paintCount, 27) << "each of the three tiles once";
    EXPECT_FALSE(CaptionShown());

    // Cuts the supply to one use, so that the next painted tile is the one that must end automatic
    // mode.
    brush().paintCount = 1;
    // New tiles are needed here, since the first three are painted and hovering them would spend
    // nothing.
    std::vector<game::Floor*> more = Tiles(2);
    more[0]->OnHoverItems();
    EXPECT_EQ(brush().paintCount, 0);
    EXPECT_FALSE(tools().isAutoUse) << "the last use";
    EXPECT_EQ(hud().pickButton->GetComponent<engine::Image>()->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(Counter(), "0");
    // With automatic painting off, a hover leaves the tile bare; it takes the tap that follows to
    // bring up the message about the empty brush.
    more[1]->OnHoverItems();
    EXPECT_EQ(more[1]->itemId, game::Floor::kNoPaint);
    more[1]->OnInteract();
    EXPECT_EQ(Toast(), game::PaintBrushTool::kEmptyText);
}

TEST_F(PaintTest, TheLastUseByTapThenAnswersThatThePaintIsEmpty) {
    LoadBrush();
    brush().paintCount = 1;
    // Automatic mode is set directly, so the test can show that a tap which spends the last use
    // ends it just as a sweep does.
    tools().SetAutoUseButton(true);
    game::Floor* tile = Tiles(1)[0];
    // This call spends the last use. The button press after it finds the brush already at 0, so it
    // must neither take the count below zero nor switch automatic mode back on.
    tile->OnInteract();
    tools().OnPressActionButton();  // the same press reaches the brush
    EXPECT_EQ(brush().paintCount, 0);
    EXPECT_FALSE(tools().isAutoUse);
    EXPECT_EQ(Counter(), "0");
    EXPECT_EQ(Toast(), "Paint is empty, buy a new one");
}

TEST_F(PaintTest, APaintedTileAndTheWrongPaintAreRefused) {
    LoadBrush();
    game::Floor* tile = Tiles(1)[0];
    // Writing the id straight to the tile makes it count as painted without spending a use, which
    // is why the brush is still expected to hold all 30 afterwards.
    tile->itemId = kYellow;
    tile->OnInteract();
    EXPECT_EQ(Toast(), "Already Painted");
    tools().SetAutoUseButton(true);
    tile->OnHoverItems();
    EXPECT_EQ(brush().paintCount, 30) << "a tile already wearing the paint is skipped";

    // Automatic mode goes off first so that the hover further down answers with a caption.
    tools().SetAutoUseButton(false);
    // Sub-category 3 in place of 1 makes this something other than floor paint. The count stays at
    // 30, so the refusal can't be put down to an empty brush.
    brush().SetPaintProperties(brush().currentMaterial, 30, game::CategoryName::Products, 3, 0);
    tile->itemId = game::Floor::kNoPaint;
    tile->OnInteract();
    EXPECT_EQ(Toast(), "This is not Floor Paint");
    // A brush with the wrong paint gets the same caption as one with no paint, while the toasts
    // for the two cases differ.
    tile->OnHoverItems();
    EXPECT_EQ(Caption(), "Buy Floor Paint To Paint Floors!");
    EXPECT_EQ(brush().paintCount, 30);
    EXPECT_EQ(tile->itemId, game::Floor::kNoPaint);
}

// Walks through what may be in the hands and checks both answers of a bare tile: the caption on
// hover and the toast on tap. Empty hands and a hammer share a caption but not a toast.
TEST_F(PaintTest, EachHandAnswersWithItsOwnWords) {
    game::Floor* tile = Tiles(1)[0];
    struct Case {
        const char* tool;  // "" for empty hands
        const char* caption;
        const char* toast;
    };
    // The brush case stands last on purpose: it leaves the brush in hand, and the check after the
    // loop relies on that.
    for (const Case& c : {Case{"", "Select Paint Brush To Paint Floors!", "Pick relevant tool to paint"},
                          Case{game::kHammerToolName, "Select Paint Brush To Paint Floors!", "Pick brush to paint"},
                          Case{game::kPaintBrushToolName, "Buy Floor Paint To Paint Floors!",
                               "Paint is empty, buy a new one"}}) {
        if (*c.tool) Take(c.tool);
        else EmptyHands();
        tile->OnHoverItems();
        EXPECT_EQ(Caption(), c.caption) << c.tool;
        tile->OnInteract();
        EXPECT_EQ(Toast(), c.toast) << c.tool;
    }
    // Five uses of sub-category 1 are enough to change the caption. No material is given because
    // nothing is painted here, the tile being hovered and not tapped.
    brush().SetPaintProperties(nullptr, 5, game::CategoryName::Products, 1, kBlue);
    tile->OnHoverItems();
    EXPECT_EQ(Caption(), "Tap To Paint Floors!");
}

TEST_F(PaintTest, ATapAtTheFloorWithSomethingInTheHandsThrowsIt) {
    game::Floor* tile = Tiles(1)[0];
    game::PaintBox& can = Can(kBlue);
    // With no tool in hand, using the can picks it up, which gives the tile's tap something to
    // throw.
    can.OnInteract();
    Step(30);
    ASSERT_EQ(Held(), &can.gameObject());
    tile->OnInteract();
    Step(5);
    EXPECT_EQ(Held(), nullptr) << "thrown, as at nothing";
    // That toast is the answer to a tap with empty hands, so seeing it here would mean the tile
    // had treated the hands as empty.
    EXPECT_NE(Toast(), "Pick relevant tool to paint");
}

TEST_F(PaintTest, TheCanRefusesALoadedBrushAndOtherToolsAndIsPickedWithEmptyHands) {
    LoadBrush();
    // The second can is blue while the brush holds yellow, so an unchanged ItemId proves that no
    // paint went across.
    game::PaintBox& second = Can(kBlue);
    second.OnInteract();
    EXPECT_EQ(Toast(), "Use Existing Paint");
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_EQ(brush().ItemId, kYellow);
    Take(game::kHammerToolName);
    second.OnInteract();
    EXPECT_EQ(Toast(), "Hammer is already picked");
    // The can is refused with either tool in hand and picked up once the hands are empty, so the
    // same object serves all three checks.
    EmptyHands();
    second.OnInteract();
    EXPECT_EQ(Held(), &second.gameObject());
}

TEST_F(PaintTest, AFloorTakesTheCataloguePaintsLookOrLogsThatThereIsNone) {
    game::Floor* tile = Tiles(1)[0];
    game::ItemData paint;
    paint.PaintMaterial = "FloorPaint_DockBlue";
    tile->OnSpawnItem(paint);
    EXPECT_EQ(tile->gameObject().GetComponent<engine::Renderer>()->sharedMaterial()->name(), "FloorPaint_DockBlue");
    // Capturing starts after the successful spawn, so the messages checked below come from the
    // spawn without a material.
    engine::LogCapture log;
    paint.PaintMaterial.clear();
    // A prefab name that can be recognised in the log, since the message has to say which item
    // lacks its material.
    paint.itemPrefab = "Item_Products_9_9";
    tile->OnSpawnItem(paint);
    EXPECT_TRUE(log.Contains("Item_Products_9_9"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No material"));
}

// Across visits: the can bought as a loose item, its paint loaded and partly used.
class PaintRestartTest : public PaintTest {
protected:
    // Leaves the world and enters it again, as a new visit would. The save must have finished
    // before the preferences are reloaded; beforeLeaving runs between the two, so what it writes
    // replaces what the game has just saved.
    void Restart(const std::function<void()>& beforeLeaving = {}) {
        gc().SaveData(false);
        ASSERT_TRUE(RunUntil(600, [this] { return !gc().isSavingData; }));
        if (beforeLeaving) beforeLeaving();
        engine::PlayerPrefs::Reload();
        // Kept for comparison and not dereferenced later: the wait below ends once a different
        // controller is in place and its game has started.
        const game::GameController* first = &gc();
        ASSERT_TRUE(EnterGameWorld());
        ASSERT_TRUE(RunUntil(1200, [&] { return game::GameController::instance != first && gc().gameStarted; }));
        Step(20);
    }
    std::vector<game::PaintBox*> Cans() { return engine::FindObjectsOfType<game::PaintBox>(); }
};

TEST_F(PaintRestartTest, TheBrushsPaintAndThePaintedTilesComeBackAndTheEmptiedCanDoesNot) {
    auto record = std::make_shared<game::ItemSavingProps>();
    record->mainCatId = 0;
    record->subCatId = 1;
    record->itemId = kBlue;
    record->itemCount = 1;
    // The purchase is recorded but no can is looked for yet; the restart that follows is what puts
    // it into the world.
    game::ItemsSavingManager::instance->AddPurchasedItem(record, true);
    Restart();
    ASSERT_EQ(Cans().size(), 1u) << "the bought can, full";
    game::PaintBox& can = *Cans()[0];
    EXPECT_EQ(can.paintCount, 30);
    Take(game::kPaintBrushToolName);
    can.OnInteract();
    game::FloorPaintManager& paint = *game::FloorPaintManager::instance;
    // Tiles 0 and 5 are used below, so at least six must exist; the assertion stops the test
    // before an index runs past the end.
    ASSERT_GE(paint.floors.size(), 6u);
    paint.floors[0]->OnInteract();
    paint.floors[5]->OnInteract();
    EXPECT_EQ(brush().paintCount, 28);
    // Emptying the can also removes its saved item. If the record stayed, the next visit would
    // bring a full can back beside the loaded brush.
    EXPECT_TRUE(game::ItemsSavingManager::instance->saveData.savedItems.empty()) << "the paint lives in the brush";

    Restart();
    EXPECT_TRUE(Cans().empty()) << "an emptied can does not come back full";
    EXPECT_EQ(brush().paintCount, 28);
    EXPECT_EQ(brush().ItemId, kBlue);
    EXPECT_EQ(brush().subCatIdOfPaint, 1);
    // Fetched again because the earlier reference belongs to the world that was left.
    game::FloorPaintManager& again = *game::FloorPaintManager::instance;
    EXPECT_EQ(again.floors[0]->itemId, kBlue);
    EXPECT_EQ(again.floors[5]->itemId, kBlue);
    // An untouched neighbour shows that the saved tiles are matched by index and not simply
    // painted from the front.
    EXPECT_EQ(again.floors[1]->itemId, game::Floor::kNoPaint);
    EXPECT_EQ(Look(*again.floors[0]), content::FloorPaintMaterial("FloorPaint_DockBlue")->color());
    // Pins the stored text exactly. A tile is a pair of its index in floors and its paint id, so
    // [5,3] is the sixth tile in dock blue. A change to this layout also affects saves already on
    // players' devices.
    EXPECT_EQ(engine::PlayerPrefs::GetString(game::FloorPaintManager::kSaveKey),
              "{\"brush\":{\"subCatId\":1,\"itemId\":3,\"count\":28},\"tiles\":[[0,3],[5,3]]}");

    // Used up, the brush is saved empty.
    brush().paintCount = 0;
    Restart();
    EXPECT_EQ(brush().paintCount, 0);
    // Painted tiles are kept apart from the brush, so they stay blue even when the brush has
    // nothing left to save.
    EXPECT_EQ(game::FloorPaintManager::instance->floors[5]->itemId, kBlue);
}

TEST_F(PaintRestartTest, ADamagedSavedPaintIsKeptAsideAndNothingIsPainted) {
    engine::LogCapture log(true);
    // A count of 31 is one more than a can holds. The text is otherwise well formed, so it is the
    // range check that has to refuse it.
    Restart([] {
        engine::PlayerPrefs::SetString(game::FloorPaintManager::kSaveKey,
                                       "{\"brush\":{\"subCatId\":1,\"itemId\":3,\"count\":31},\"tiles\":[]}");
        // Saved at once because Restart() reloads the preferences as soon as this function
        // returns.
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    });
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"SavedPaint\" is damaged"));
    EXPECT_EQ(brush().paintCount, 0);
    // The damaged text moves to another key: the next visit doesn't trip over it again, and the
    // data is still there to look at.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(game::FloorPaintManager::kSaveKey));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(game::FloorPaintManager::kDamagedKey));
}

TEST(SavedPaintText, ReadsOnlyItsOwnShape) {
    const auto good = game::SavedPaint::Parse("{\"brush\":{\"subCatId\":1,\"itemId\":3,\"count\":28},\"tiles\":[[0,3]]}");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->brush->count, 28);
    EXPECT_EQ(good->tiles.size(), 1u);
    // The brush part may be left out, but the tiles list may not, as the "{}" case below shows.
    EXPECT_TRUE(game::SavedPaint::Parse("{\"tiles\":[]}"));
    // The refused texts cover a wrong outer shape, a tile pair that is too short, negative or not
    // numeric, and a brush without a count. A brush with count 0 is refused too, so an empty brush
    // has to be stored by leaving it out.
    for (const char* bad : {"", "[]", "{}", "{\"tiles\":[[1]]}", "{\"tiles\":[[-1,2]]}", "{\"tiles\":[[1,\"a\"]]}",
                            "{\"brush\":{\"subCatId\":1,\"itemId\":3},\"tiles\":[]}",
                            "{\"brush\":{\"subCatId\":1,\"itemId\":3,\"count\":0},\"tiles\":[]}"})
        EXPECT_FALSE(game::SavedPaint::Parse(bad)) << bad;
}

// Slot markers: nothing in the shipped world uses them; a test room does.
TEST_F(PaintTest, AnObjectTakenFromItsMarkerShowsTheMarkerAgainAndAProxyHandsOnTheTap) {
    engine::GameObject* marker = content::BuildSolid({.name = "Marker", .position = engine::Vector3(-8, 0.1f, -6)});
    auto* indicator = marker->AddComponent<game::Indicator>();
    game::CustomerInteraction& thing = Ahead<game::CustomerInteraction>("Slot Thing");
    thing.itemName = "Slot Thing";
    // The object keeps a list of its markers, and currentIndicator is the index of the one it
    // stands on. Picking it up uses that link to free the marker.
    thing.indicator.emplace_back(marker);
    thing.currentIndicator = 0;
    // Occupying hides the marker; the two states are checked together because they have to change
    // together.
    indicator->OnOccupyIndicator(&thing.gameObject());
    EXPECT_TRUE(indicator->IsAlreadyOccupied());
    EXPECT_FALSE(marker->activeSelf());
    indicator->ResetIndicator(BlockAhead("Other"));  // not what it holds
    EXPECT_TRUE(indicator->IsAlreadyOccupied());

    thing.OnHoverItems();
    EXPECT_EQ(Caption(), "Slot Thing");
    // Taking the object frees its marker and shows it again, with no call to the indicator from
    // the test.
    thing.OnInteract();
    EXPECT_EQ(Held(), &thing.gameObject());
    EXPECT_FALSE(indicator->IsAlreadyOccupied());
    EXPECT_TRUE(marker->activeSelf());
    thing.OnInteract();
    EXPECT_EQ(Toast(), "Item is already picked");

    // A proxy before a free-standing placeable: its tap picks the real item.
    game::PlacableItem* lamp = content::BuildPlacable({.name = "Proxy Lamp", .position = engine::Vector3(-9, 0.5f, -6)});
    Step();
    auto& proxy = Ahead<game::PlacedItem>("Lamp Proxy", 3.0f);
    proxy.placingItem.Reset(&lamp->gameObject());
    // The first object is still in the hands from the checks above, and full hands refuse another
    // pick.
    game::ClearHeldItem();
    proxy.OnHoverItems();
    EXPECT_EQ(Caption(), "Tap To Pick Proxy Lamp");
    proxy.OnInteract();
    EXPECT_EQ(Held(), &lamp->gameObject());
    // The proxy disappears once the lamp it stood for is in the hands, so it can't be tapped for
    // an item that is gone.
    EXPECT_FALSE(proxy.gameObject().activeSelf());
}

}  // namespace
}  // namespace test

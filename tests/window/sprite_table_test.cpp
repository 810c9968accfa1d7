// Every sprite name the shipped content uses has a picture in the window's table, every
// icon's glyph is in the icon font, and the pictures a player must tell apart on a parcel
// (flags, route tags, product types, stickers, addresses) differ from each other. The
// rules page shows the very pictures the parcels carry. No display needed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/ParcelLooks.h"
#include "content/WarehouseItems.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "hud/MainMenu.h"
#include "hud/UIController.h"
#include "play/GameScenario.h"
#include "play/HeadlessRunner.h"
#include "play/ScenarioDriver.h"
#include "play/StartingProfile.h"
#include "play/window/Pictures.h"
#include "support/TempDir.h"
#include "warehouse/Parcel.h"
#include "warehouse/ParcelManager.h"

namespace {

namespace looks = content::parcel_looks;

// What a scene shows and keeps ready to show: every graphic's and sprite renderer's
// picture, the lists the HUD, the menu and the parcels switch between, the dropdowns'
// option pictures.
void CollectShown(std::map<std::string, std::string>& names) {
    // Empty names are skipped as pictures not set. emplace keeps the first place a name was seen,
    // so a failure names one user of the picture even when several share it.
    auto add = [&](const std::string& s, const std::string& where) {
        if (!s.empty()) names.emplace(s, where);
    };
    auto addAll = [&](const std::vector<std::string>& v, const std::string& where) {
        for (const std::string& s : v) add(s, where);
    };
    for (engine::Image* g : engine::FindObjectsOfType<engine::Image>(true)) add(g->sprite(), g->gameObject().name());
    for (engine::SpriteRenderer* r : engine::FindObjectsOfType<engine::SpriteRenderer>(true))
        add(r->sprite(), r->gameObject().name());
    for (engine::Dropdown* d : engine::FindObjectsOfType<engine::Dropdown>(true))
        for (const auto& o : d->options()) add(o.image, d->gameObject().name());
    for (game::UIController* ui : engine::FindObjectsOfType<game::UIController>(true)) {
        // The lists are gathered by pointer, so the loop walks the controller's own vectors
        // without copying them.
        for (const auto* v : {&ui->interactButtons, &ui->hoverInsImgs, &ui->savingNotificationImgs, &ui->toggleSprite,
                              &ui->tabBtnsSprites, &ui->pressedlogos, &ui->unpressedlogos, &ui->subBtn})
            addAll(*v, "UIController");
        for (const std::string& s : {ui->GreenBar, ui->RedBar, ui->GreenHeart, ui->RedHeart}) add(s, "UIController");
        for (const auto& tab : ui->pcTabs) addAll(tab.tabIcons, "UIController.pcTabs");
    }
    for (game::GameManager* gm : engine::FindObjectsOfType<game::GameManager>(true))
        for (const auto* v : {&gm->soundBtnSprites, &gm->musicBtnSprites, &gm->initialLnguageBtnImgs, &gm->loadingImages})
            addAll(*v, "GameManager");
    for (game::Parcel* p : engine::FindObjectsOfType<game::Parcel>(true)) {
        addAll(p->validFlagSprites, "Parcel");
        addAll(p->invalidFlagSprites, "Parcel");
        addAll(p->addressSprites, "Parcel");
        for (const std::string& s : {p->roadTagSprites, p->airTagSprites, p->railTagSprites, p->seaTagSprites,
                                     p->ValidSticker, p->InvalidSticker})
            add(s, "Parcel");
        for (const auto& t : p->types) add(t.sprite, "Parcel");
    }
}

// The catalogue's pictures: every "...Sprite" value in its data files.
void CollectCatalogue(std::map<std::string, std::string>& names) {
    // The root comes from a path set at build time, so the test finds the data from whatever
    // directory it is run in.
    const std::filesystem::path root = std::filesystem::path(SORTLINE_SOURCE_DIR) / "content/data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, a file that does not parse gives a discarded value. That is
        // neither an object nor an array, so the walk below ends at once and adds nothing.
        const auto json = nlohmann::json::parse(in, nullptr, false);
        // A stack of nodes still to visit takes the place of recursion. The pointers lead into
        // json, which stays unchanged while they are in use.
        std::vector<const nlohmann::json*> todo{&json};
        while (!todo.empty()) {
            const nlohmann::json* j = todo.back();
            todo.pop_back();
            if (j->is_object()) {
                for (auto it = j->begin(); it != j->end(); ++it) {
                    const std::string& key = it.key();
                    // The length test comes first because size() - 6 would wrap around on a
                    // shorter key. "iconSprite" has 10 characters, so its last six are compared
                    // from position 4; the match is case-sensitive. Unlike CollectShown, this
                    // keeps empty values, so they are looked up like other names.
                    if (it->is_string() && key.size() >= 6 && key.compare(key.size() - 6, 6, "Sprite") == 0)
                        names.emplace(it->get<std::string>(), entry.path().filename().string());
                    // Members are pushed whatever their type, which reaches nested objects and
                    // arrays. Plain values are popped again without effect.
                    todo.push_back(&*it);
                }
            } else if (j->is_array()) {
                for (const auto& e : *j) todo.push_back(&e);
            }
        }
    }
}

class SpriteTableTest : public ::testing::Test {
protected:
    // Held by the fixture so that the profile the test writes goes to a temporary directory that
    // lasts for the whole test body.
    testsupport::TempDataDir data;
};

TEST_F(SpriteTableTest, EverySpriteTheContentUsesHasAPicture) {
    play::StartingProfile returning;
    returning.xp = 1;
    returning.tutorialComplete = true;
    ASSERT_EQ(play::WriteStartingProfile(returning), "");
    std::map<std::string, std::string> names;
    {
        play::HeadlessSession session(1);
        play::GameRig rig;
        std::string printout;
        play::ScenarioDriver driver(session.engine(), rig, [&](const std::string& l) { printout += l + "\n"; },
                                    1.0 / 60.0);
        ASSERT_TRUE(play::WaitForMenu(driver));
        // The menu's pictures are collected before the world is entered, and the world's are added
        // to the same map afterwards. The map holds copies of the strings, so it outlives the
        // session.
        CollectShown(names);
        ASSERT_EQ(play::EnterGameWorld(driver), "") << printout;
        // The templates the world makes parcels from.
        if (auto* pm = engine::FindObjectOfType<game::ParcelManager>(true))
            for (const engine::Prefab& p : pm->parcelBoxes) engine::Instantiate(p);
        // The shelf parcel's template is looked up in the registry by name and is instantiated
        // only if it is registered.
        if (const engine::Prefab* shelf = engine::PrefabRegistry::Find(content::kShelfParcelTemplate))
            engine::Instantiate(*shelf);
        // This second pass has to follow the instantiation, because CollectShown finds live
        // objects and not templates.
        CollectShown(names);
    }
    engine::SceneManager::ClearRegisteredScenes();
    CollectCatalogue(names);
    // Without this floor, a walk that found nothing would let the loop below pass with no name
    // checked.
    ASSERT_GT(names.size(), 40u) << "the walk found the content's pictures";

    play::PicturePainter painter;
    ASSERT_TRUE(painter.hasIconFont()) << "fonts-font-awesome (scripts/setup.sh)";
    for (const auto& [name, where] : names) {
        // These are EXPECTs, so a single run reports all the missing pictures. A glyph of zero
        // means the picture uses none, and the font is then not asked.
        const auto spec = play::PictureFor(name);
        EXPECT_TRUE(spec) << "no picture for \"" << name << "\" (" << where << ")";
        if (spec && spec->glyph) {
            EXPECT_TRUE(painter.HasGlyph(spec->glyph)) << name << ": the icon font has no glyph " << std::hex
                                                       << static_cast<unsigned>(spec->glyph);
        }
    }
}

// How far apart two pictures look: the mean colour difference over the square, with
// transparent pixels counting as black.
double Difference(const play::Picture& a, const play::Picture& b) {
    // Each colour channel is weighted by its pixel's alpha and scaled to 0..1 before the two are
    // compared. Opaque white against full transparency gives 1.0, while opaque black against full
    // transparency gives 0. Both pictures must have the same size, since the loop follows only
    // a's.
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            sum += std::fabs(a.rgba[i + k] * a.rgba[i + 3] / 255.0 - b.rgba[i + k] * b.rgba[i + 3] / 255.0) / 255.0;
    // Size / 4 is the number of pixels and times 3 the number of channels summed: a 48 by 48
    // picture has 9216 bytes, 2304 pixels and 6912 channels.
    return sum / (static_cast<double>(a.rgba.size()) / 4 * 3);
}

TEST(SpritePictures, TheParcelsPicturesDifferAtAGlance) {
    play::PicturePainter painter;
    ASSERT_TRUE(painter.hasIconFont());
    const std::vector<std::vector<std::string>> groups = {
        {looks::kValidFlags.begin(), looks::kValidFlags.end()},
        {looks::kRoadTag, looks::kRailTag, looks::kAirTag, looks::kSeaTag},
        {looks::kApprovedSticker, looks::kDeniedSticker},
    };
    // Valid and invalid flags are joined into one group, so a valid flag must also differ from
    // each invalid one, not only from the other valid ones.
    std::vector<std::string> flags(groups[0]);
    flags.insert(flags.end(), looks::kInvalidFlags.begin(), looks::kInvalidFlags.end());
    std::vector<std::string> types, addresses;
    for (const auto& t : looks::kTypes) types.push_back(t.sprite);
    for (const auto& a : looks::kAddresses) addresses.push_back(a.sprite);
    // Pictures are compared only within their group; a flag that resembles a sticker would not
    // fail here.
    for (const auto& group : {flags, groups[1], groups[2], types, addresses}) {
        std::vector<play::Picture> pictures;
        for (const std::string& name : group) {
            ASSERT_TRUE(play::PictureFor(name)) << name;
            pictures.push_back(painter.PaintSprite(name, 48));
            // Not blank: a good part of the square is inked.
            size_t inked = 0;
            // Starting at 3 and stepping by 4 visits the alpha bytes, and a pixel counts as inked
            // above 128. At 48 by 48 the limit is 2304 / 5 = 460, so at least 461 pixels must be
            // inked.
            for (size_t i = 3; i < pictures.back().rgba.size(); i += 4) inked += pictures.back().rgba[i] > 128;
            EXPECT_GT(inked, pictures.back().rgba.size() / 4 / 5) << name << " is nearly empty";
        }
        // Starting j at i + 1 compares each pair once and no picture with itself: the four route
        // tags give six pairs. The threshold of 0.04 is a mean difference of about 10 out of 255
        // per channel.
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_GT(Difference(pictures[i], pictures[j]), 0.04) << group[i] << " looks like " << group[j];
    }
}

TEST(SpritePictures, ANameTheTableLacksShowsAMarkNotABlank) {
    EXPECT_FALSE(play::PictureFor("no_such_picture"));
    play::PicturePainter painter;
    const play::Picture p = painter.PaintSprite("no_such_picture", 32);
    // An ASSERT, because the next line indexes into the buffer and needs it to have its full size.
    ASSERT_EQ(p.rgba.size(), 32u * 32 * 4);
    // Reads the alpha of the pixel at row 16, column 2: (16 * 32 + 2) * 4 + 3 = 2059. It lies
    // close to the left edge, so a mark drawn only in the middle of the square would not pass.
    EXPECT_GT(p.rgba[(16 * 32 + 2) * 4 + 3], 200) << "a grey tile";
}

}  // namespace

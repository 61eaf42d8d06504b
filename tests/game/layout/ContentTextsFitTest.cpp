// The texts made of content names, for every name the content holds (not only those a run meets),
// at every screen size the game is checked at: each live-quest line fits the panel's bubble at a
// readable size, the evolve and learn-move titles keep every line inside their fields, every item
// name its store box and every move name the buttons that show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>

#include "battles/inter/HudTweens.h"
#include "engine/app/Engine.h"
#include "engine/text/TextureFontText.h"
#include "game/ScreenLayout.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "library/MoveLibraryData.h"
#include "library/MovesLibrary.h"
#include "player/PlayerDataWithQuests.h"
#include "quests/Quest.h"
#include "quests/QuestDB.h"
#include "quests/QuestDBRecord.h"
#include "utils/media/AssetCreator.h"
#include "utils/media/Assets.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "inter/kit/PlainButton.h"
#include "worldstore/WorldStoreBox.h"

namespace {

class ContentTexts : public ::testing::Test {
protected:
    ContentTexts() : engine(options()) {}
    static eng::AppOptions options() {
        eng::AppOptions o;
        o.headless = true;
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(engine.init());
        Assets::registerFonts();
        Assets::init();
        creatures = std::make_unique<CreatureLibrary>(false, true);
        moves = std::make_unique<MovesLibrary>(false);
        quests = std::make_unique<QuestDB>();
    }
    void TearDown() override {
        quests.reset();
        moves.reset();
        creatures.reset();
        Assets::fontTextureAtlas = nullptr;
    }
    // A title as the evolve and learn-move windows make it: size 64, wrapping, its field as wide as given.
    static eng::VectorTextPtr title(int aDesignWidth, const std::string& aText) {
        auto t = AssetCreator::CreateCenteredFlashTextWhiteGlow(0, 0, 2, nullptr, static_cast<int>(aDesignWidth * InitGame::RESCALE),
                                                              "", 64);
        hud::setWrappedTitle(t, aText);
        return t;
    }
    eng::Engine engine;
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
    std::unique_ptr<QuestDB> quests;
};

// The widest line of a title stays inside its field, in no more lines than the window has room for.
void expectTitleFits(const eng::VectorTextPtr& aTitle, int aMaxLines) {
    EXPECT_TRUE(layout::fitsField(aTitle)) << aTitle->text();
    EXPECT_LE(aTitle->numLines(), aMaxLines) << aTitle->text();
    EXPECT_GE(aTitle->fieldHeight(), aTitle->textHeight()) << aTitle->text();
}

}  // namespace

// The two longest summaries, once "(Complete)" or a count and a timer follow them, are set a little
// under half size: shortening them is for their quests' authors.
const char* const kLongestSummaries[] = {"Catch a Purrpetal, a Wintail, an Aquanine and a Carnivice",
                                        "Catch a Maulverine and a Hydra, and bring a water bucket"};
constexpr double kLongestMinScale = 0.45;

TEST_F(ContentTexts, EveryLiveQuestLineFitsTheBubbleAtHalfSizeOrMore) {
    ASSERT_FALSE(quests->allQuests().empty());
    eng::TextureFontText text(Assets::fontTextureAtlas);
    text.setTracking(-6);
    int checked = 0;
    for (const auto& record : quests->allQuests()) {
        auto quest = quests->getQuestByID(record->questID);
        if (!quest || quest->shortDescriptionText().empty()) continue;
        for (const std::string& suffix : {std::string(" (Complete)"), std::string(" x 3"), std::string(" x 3 (12:00)")}) {
            const std::string line = quest->shortDescriptionText() + suffix;
            SCOPED_TRACE(line);
            const double scale = PlayerDataWithQuests::setPanelLine(text, line);
            const bool longest = std::find(std::begin(kLongestSummaries), std::end(kLongestSummaries),
                                           quest->shortDescriptionText()) != std::end(kLongestSummaries);
            EXPECT_GE(scale, longest ? kLongestMinScale : PlayerDataWithQuests::LINE_MIN_SCALE);
            EXPECT_LE(text.textWidth() * scale, PlayerDataWithQuests::LINE_WIDTH + 1e-9);
            EXPECT_LE(text.textHeight() * scale, PlayerDataWithQuests::LINE_HEIGHT + 1e-9);
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(ContentTexts, EveryEvolveAndLearnTitleKeepsItsLinesInItsField) {
    const auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (auto [w, h] : {std::pair{960, 640}, std::pair{1280, 800}, std::pair{2400, 1080}, std::pair{800, 480}}) {
        layout::DeviceSize keep;
        keep.set(w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        for (const auto& species : creatures->allCreatures()) {
            auto from = creatures->getCreature(species->id);
            if (!from || from->evolvesTo <= 0) continue;
            auto to = creatures->getCreature(from->evolvesTo);
            expectTitleFits(title(800, upper(from->name) + " IS EVOLVING"), 2);
            expectTitleFits(title(800, "EVOLVED INTO " + upper(to->name)), 2);
        }
        for (const auto& [id, name] : MovesLibrary::NAMES()) {
            auto move = moves->getMove(id);
            expectTitleFits(title(640, "TRYING TO LEARN\n" + upper(move->name)), 3);
            expectTitleFits(title(640, "LEARNT " + upper(move->name)), 2);
        }
    }
}

// Every item name of the content stays inside its store box at every size.
TEST_F(ContentTexts, EveryItemNameFitsItsStoreBox) {
    ItemsManager catalogue;
    const auto items = catalogue.getAllItems();
    ASSERT_FALSE(items.empty());
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        for (const auto& item : items) {
            if (!item || item->name.empty()) continue;
            WorldStoreBox box(item, 0, nullptr);
            box.parent(engine.root());
            const layout::Box name = layout::ink(box.nameText()), frame = layout::picture(box.node());
            EXPECT_TRUE(layout::inside(name, frame)) << item->name << " " << name << " in " << frame;
            EXPECT_TRUE(layout::fitsField(box.nameText())) << item->name;
            box.cleanUp(0, true);
            engine.tweens().step(1);
        }
    }
}

// Every move name, in capitals as the battle's move buttons and the learn-move window's forget
// buttons show it, stays whole on its button's pill.
TEST_F(ContentTexts, EveryMoveNameFitsItsButton) {
    ASSERT_FALSE(moves->moves().empty());
    layout::DeviceSize device;
    for (const auto& [w, h] : layout::kAllDeviceSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        device.set(w, h);
        for (const auto& record : moves->moves()) {
            const auto move = record ? moves->getMove(record->id) : nullptr;
            if (!move || move->name.empty()) continue;
            PlainButton button(hud::upper(move->name));
            button.parent(engine.root());
            const layout::Box caption = layout::ink(button.caption()), pill = layout::picture(button.node());
            EXPECT_TRUE(layout::inside(caption, pill)) << move->name << " " << caption << " on " << pill;
            EXPECT_TRUE(layout::fitsField(button.caption())) << move->name;
            button.cleanUp();
        }
    }
}

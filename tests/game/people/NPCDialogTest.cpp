// The NPC talk dialog, driven by taps: what it shows, its titles and tokens, pages, offers and
// hand-ins, the story cases and the result codes it passes.
#include "game/people/PeopleTestWorld.h"
#include "game/ScreenLayout.h"
#include "inter/kit/PlainButton.h"
#include "maps/assets/BattleEntityCreation.h"
#include "quests/Quest.h"
#include "utils/base/MapGate.h"
#include "utils/media/TextureManager.h"

#include <SDL.h>
#include <cstdlib>

using namespace peopletest;

namespace {

// Opens a dialog on an NPC of a small map, drives it by taps and keeps what its callback passes in
// one Result. A test that opens a second dialog has to reset that Result first, or the call count
// runs on.
class Dialog : public PeopleTest {
protected:
    struct Result {
        int calls = 0;
        // -1 marks a callback that never ran, since 0 is a real code: that of a plain close.
        int code = -1;
        std::shared_ptr<BattleCreationData> battle;
    };
    void TearDown() override {
        // The dialog goes before the world it stands in. It has often been cleaned by its callback
        // already, so cleanUp must stand a second call.
        if (dialog) dialog->cleanUp();
        dialog.reset();
        PeopleTest::TearDown();
    }
    // Dittisham with the given NPCs, quests assigned.
    void buildWith(const std::vector<NPCSpec>& aNPCs, const std::string& aMap = "Dittisham") {
        std::vector<std::string> records;
        for (auto& s : aNPCs) records.push_back(npcRecord(s));
        buildMap(aMap, npcField(records));
        // Assigns quests to the NPCs from the player's current state. A test that changes the
        // player's quests afterwards calls this again before it opens a dialog.
        map->loadQuests();
    }
    static NPCSpec npc(int aID, const std::string& aName = "Tom", const std::string& aText = "Hello") {
        NPCSpec s;
        // Three apart for each ID, so that no two NPCs share a place: 14 for NPC 3, 17 for NPC 4.
        s.id = aID, s.name = aName, s.text = aText, s.x = 5 + aID * 3;
        return s;
    }
    // aBattle opens the challenge before a fight, aAfterBattle the talk that follows one; with
    // neither it is the ordinary talk.
    void open(int aID, bool aBattle = false, bool aAfterBattle = false) {
        dialog = std::make_unique<NPCDialog>(
            map->npcById(aID),
            [this](int aCode, std::shared_ptr<BattleCreationData> aSetup) {
                ++result.calls;
                result.code = aCode;
                result.battle = std::move(aSetup);
                // The callback has to clean the dialog, but it must not destroy it: the call comes
                // from the dialog itself, and the tests still read the object afterwards.
                dialog->cleanUp();
            },
            aBattle, aAfterBattle);
    }
    // Taps the fixed place of the close mark rather than its node, so a test can also tap there
    // while the mark is hidden.
    void tapClose() { tap(DialogBase::CLOSE_X, DialogBase::CLOSE_Y); }
    // Needs a dialog with an offer, as the accept button is null otherwise.
    void tapAccept() { tapNode(dialog->acceptButton()->sprite); }

    std::unique_ptr<NPCDialog> dialog;
    Result result;
};

}  // namespace

TEST_F(Dialog, TheCurrentTextWithNameTokensThenCodeZero) {
    // Two spellings of the token are replaced, and a repeated one each time it occurs. The title
    // keeps its token as written.
    buildWith({npc(9, "Mum <PlayerName>", "Hi <PlayerName>, <PlayersName> and <PlayerName>!")});
    open(9);
    EXPECT_TRUE(NPCDialog::DIALOG_OPEN);
    EXPECT_TRUE(DialogBase::DIALOG_OPEN);
    // An open dialog sets both flags and shuts off the map's input; closing has to restore all
    // three, or the map would stay deaf to taps.
    EXPECT_FALSE(MapGate::ALLOW_INPUT);
    EXPECT_EQ(dialog->title(), "Mum <PlayerName>");
    EXPECT_EQ(dialog->bodyText(), "Hi Robin, Robin and Robin!");
    EXPECT_FALSE(dialog->acceptButton());
    EXPECT_FALSE(dialog->leftArrow());
    tapClose();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, 0);
    EXPECT_FALSE(result.battle);
    EXPECT_FALSE(NPCDialog::DIALOG_OPEN);
    EXPECT_FALSE(DialogBase::DIALOG_OPEN);
    EXPECT_TRUE(MapGate::ALLOW_INPUT);
    // cleanUp lets go of the NPC.
    EXPECT_FALSE(dialog->npc());
}

TEST_F(Dialog, AnOfferAcceptedBecomesTheLiveQuest) {
    // Quest 20 is live beforehand, so the test can tell that accepting moves the live quest to 12.
    // A bare addQuest would leave it on 20.
    player->addQuest(q(20));
    buildWith({npc(6)});
    open(6);
    // The title ends in a space after the closing quote, which the comparison has to include.
    EXPECT_EQ(dialog->title(), "Tom - \"Pick Flowers\" ");
    EXPECT_EQ(dialog->bodyText(), "Offer of Pick Flowers");
    ASSERT_TRUE(dialog->acceptButton());
    EXPECT_EQ(dialog->acceptButton()->text->text(), "Accept Quest");
    tapAccept();
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(player->questIsActive(12));
    EXPECT_EQ(player->getActiveQuest()->questID, 12);
}

TEST_F(Dialog, ALongTitleStaysOnOneLineInTheBoxAboveTheBody) {
    player->addQuest(q(20));
    buildWith({npc(6, "Captain Edward")});
    layout::DeviceSize device;
    for (const std::string quest : {"Moxtail Trouble", "The Long Search For The Missing Moxtail Herd"}) {
        // Renamed before opening, as the dialog puts its title together when it opens. Each name
        // is tried at every listed screen size.
        q(12)->setName(quest);
        for (const auto& [w, h] : layout::kDeviceSizes) {
            SCOPED_TRACE(quest + " at " + std::to_string(w) + "x" + std::to_string(h));
            device.set(w, h);
            open(6);
            ASSERT_EQ(dialog->title(), "Captain Edward - \"" + quest + "\" ");
            const auto title = dialog->titleField(), body = dialog->bodyField();
            EXPECT_EQ(title->numLines(), 1);
            EXPECT_TRUE(layout::fitsField(title));
            const auto ink = layout::ink(title), box = layout::picture(dialog->box());
            // The ink is the extent of the drawn letters, compared here with the box picture and
            // then with the body's letters.
            EXPECT_TRUE(layout::inside(ink, box)) << ink << " in " << box;
            EXPECT_FALSE(layout::overlap(ink, layout::ink(body))) << ink << " " << layout::ink(body);
            // No tap closes the dialog here, so it is taken down by hand before the screen changes
            // size for the next round.
            dialog->cleanUp();
            dialog.reset();
        }
    }
}

TEST_F(Dialog, AnOfferNotTakenClosesWithZero) {
    buildWith({npc(6)});
    open(6);
    tapClose();
    // Closing an offer passes 0 where accepting passes 1, and the quest is not taken on.
    EXPECT_EQ(result.code, 0);
    EXPECT_FALSE(player->questIsActive(12));
}

TEST_F(Dialog, PagesHideTheCloseAndAcceptButtonsUntilTheLast) {
    storedQuestTable = questTable();
    // The caret separates the pages of a text.
    buildWith({npc(6, "Tom", "One^Two^Three")});
    // Nothing offered once every quest of NPC 6 is handed in: its own text, in three pages.
    complete(12), complete(14), complete(15);
    // The quests were handed in after the map was built, so the assignment has to be made again;
    // otherwise the NPC would still hold an offer.
    map->loadQuests();
    open(6);
    ASSERT_EQ(dialog->pages().size(), 3u);
    EXPECT_EQ(dialog->bodyText(), "One");
    // On the earlier pages the close mark exists but is fully transparent, and an arrow with no
    // page on its side is shown at half strength.
    EXPECT_DOUBLE_EQ(dialog->closeButton()->alpha, 0);
    EXPECT_DOUBLE_EQ(dialog->leftArrow()->alpha, 0.5);
    // A hidden close mark must not react: the tap lands on its place and the callback does not
    // run.
    tapClose();
    EXPECT_EQ(result.calls, 0);
    tapNode(dialog->rightArrow());
    EXPECT_EQ(dialog->bodyText(), "Two");
    EXPECT_DOUBLE_EQ(dialog->closeButton()->alpha, 0);
    tapNode(dialog->rightArrow());
    EXPECT_EQ(dialog->bodyText(), "Three");
    EXPECT_DOUBLE_EQ(dialog->closeButton()->alpha, 1);
    EXPECT_DOUBLE_EQ(dialog->rightArrow()->alpha, 0.5);
    tapNode(dialog->leftArrow());
    EXPECT_EQ(dialog->bodyText(), "Two");
    // Back to the last page first, as only there does the close tap work.
    tapNode(dialog->rightArrow());
    tapClose();
    EXPECT_EQ(result.code, 0);
}

TEST_F(Dialog, AThreePageOfferShowsAcceptOnTheLastPageOnly) {
    buildWith({npc(6)});
    // An offer text in pages: the quest's own offer text.
    q(12)->setPreText("A^B^C");
    open(6);
    ASSERT_TRUE(dialog->acceptButton());
    // The accept button is made at once but stays out of the scene until the last page, so its
    // parent is what to check. The close mark is hidden by its alpha instead.
    EXPECT_FALSE(dialog->acceptButton()->sprite->parent());
    tapNode(dialog->rightArrow());
    EXPECT_FALSE(dialog->acceptButton()->sprite->parent());
    tapNode(dialog->rightArrow());
    EXPECT_TRUE(dialog->acceptButton()->sprite->parent());
    tapAccept();
    EXPECT_EQ(result.code, 1);
}

TEST_F(Dialog, TheButtonsAndArrowsLieInTheBoxClearOfEachOther) {
    // A paged offer on its last page (accept, arrows, close) and the demonstration's hand-in.
    buildWith({npc(6), npc(3, "Ricky")});
    q(12)->setPreText("A^B^C");
    player->addQuest(q(999));
    // NPC 3 has its hand-in only once quest 999 is on the record and assigned again.
    map->loadQuests();
    for (int id : {6, 3}) {
        SCOPED_TRACE("NPC " + std::to_string(id));
        open(id);
        // The offer of NPC 6 has to be on its last page, since the accept button joins the scene
        // only there.
        if (id == 6) {
            tapNode(dialog->rightArrow());
            tapNode(dialog->rightArrow());
        }
        std::vector<layout::Box> parts = {layout::picture(dialog->leftArrow()), layout::picture(dialog->rightArrow())};
        if (dialog->acceptButton()) parts.push_back(layout::picture(dialog->acceptButton()->sprite));
        if (dialog->closeButton()) parts.push_back(layout::picture(dialog->closeButton()));
        for (auto* b : {dialog->watchBattleButton(), dialog->noThanksButton()})
            if (b) parts.push_back(layout::picture(b->node()));
        // Both cases come to four: arrows, accept and close for NPC 6; arrows, watch and no thanks
        // for NPC 3. A missing button fails here instead of slipping past the checks below.
        ASSERT_EQ(parts.size(), 4u);
        const auto box = layout::picture(dialog->box());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(layout::inside(parts[i], box)) << parts[i] << " in " << box;
            // Starting at i + 1 compares each pair once, six pairs for four parts.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(layout::overlap(parts[i], parts[j])) << parts[i] << " " << parts[j];
        }
        dialog->cleanUp();
        dialog.reset();
    }
}

TEST_F(Dialog, AHandInGivesTheRewardsAtOnceAndClosesWithNine) {
    buildWith({npc(6)});
    // With 12 and 15 handed in, 14 is the only quest of NPC 6 left, so no offer and no quest in
    // progress can come before the hand-in.
    complete(12);
    complete(15);
    player->addQuest(q(14));
    map->loadQuests();
    // Noted before opening, because the rewards are paid when the dialog opens and not when it
    // closes.
    const int coins = player->softCurrency(), potions = player->hasItem(1);
    open(6);
    EXPECT_TRUE(player->questIsComplete(14));
    EXPECT_EQ(player->completionTimeOf(14), now());
    EXPECT_EQ(player->softCurrency(), coins + 50);
    EXPECT_EQ(player->hasItem(1), potions + 2);
    EXPECT_EQ(player->hasItem(80), 1);
    EXPECT_EQ(dialog->title(), "Tom - \"Errand\" ");
    EXPECT_EQ(dialog->bodyText(), "Thanks for Errand");
    // One icon for the coins and one for each of the two items, 80 apart.
    ASSERT_EQ(dialog->rewardIcons().size(), 3u);
    EXPECT_EQ(dialog->rewardIcons()[0]->texture()->id(), "icon_coin");
    EXPECT_DOUBLE_EQ(dialog->rewardIcons()[1]->x - dialog->rewardIcons()[0]->x, 80);
    // The item name: shown, hidden, shown.
    dialog->onRewardTapped(1);
    ASSERT_TRUE(dialog->itemNameText());
    dialog->onRewardTapped(1);
    EXPECT_FALSE(dialog->itemNameText());
    dialog->onRewardTapped(1);
    EXPECT_TRUE(dialog->itemNameText());
    // The reward strip below the box: its heading clear of the box and of the icons, all on screen.
    const auto box = layout::picture(dialog->box()), heading = layout::ink(dialog->rewardHeading());
    EXPECT_FALSE(layout::overlap(heading, box)) << heading << " " << box;
    EXPECT_TRUE(layout::inside(heading, layout::screen())) << heading;
    for (const auto& icon : dialog->rewardIcons()) {
        const auto b = layout::picture(icon);
        if (b.empty()) continue;  // a test item without a picture
        EXPECT_TRUE(layout::inside(b, layout::screen())) << b;
        EXPECT_FALSE(layout::overlap(b, heading)) << b << " " << heading;
        EXPECT_FALSE(layout::overlap(b, box)) << b << " " << box;
    }
    // The coin's amount written across the coin's middle.
    ASSERT_EQ(dialog->amountTexts().size(), 1u);
    const auto coin = layout::picture(dialog->rewardIcons()[0]), amount = layout::ink(dialog->amountTexts()[0]);
    ASSERT_FALSE(coin.empty());
    // The middles are the averages of opposite edges; three pixels are allowed for the shape of
    // the digits.
    EXPECT_NEAR((amount.t + amount.b) / 2, (coin.t + coin.b) / 2, 3) << amount << " on " << coin;
    EXPECT_NEAR((amount.l + amount.r) / 2, (coin.l + coin.r) / 2, 3) << amount << " on " << coin;
    // The coin takes no tap.
    dialog->onRewardTapped(0);
    // The code is settled while the dialog is still open; closing merely passes it on.
    EXPECT_EQ(dialog->resultCode(), 9);
    tapClose();
    EXPECT_EQ(result.code, 9);
}

TEST_F(Dialog, AQuestFollowedComesBeforeAHandIn) {
    buildWith({npc(6)});
    // Quest 14 is ready to hand in, but quest 12 is still in progress and its text wins. 14 stays
    // open and pays nothing until a later talk.
    player->addQuest(q(12));
    player->addQuest(q(14));
    map->loadQuests();
    open(6);
    EXPECT_EQ(dialog->bodyText(), "Still busy with Pick Flowers");
    // A quest in progress has no dash in the title and no space at its end, unlike an offer or a
    // hand-in.
    EXPECT_EQ(dialog->title(), "Tom \"Pick Flowers\"");
    EXPECT_FALSE(player->questIsComplete(14));
}

TEST_F(Dialog, TheCatchLessonOffer) {
    buildWith({npc(2, "Serena")});
    open(2);
    // Closing and accepting both pass 10 here, so the caller has to look at the battle setup to
    // tell them apart: it is null after a close.
    EXPECT_EQ(dialog->resultCode(), 10);
    tapClose();
    EXPECT_EQ(result.code, 10);
    EXPECT_FALSE(result.battle);
    // Cleared so that the count below is that of the second dialog alone.
    result = {};
    open(2);
    tapAccept();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, 10);
    ASSERT_TRUE(result.battle);
    // The lesson is marked as tutorial 2, a wild battle with a single entity; the demonstration in
    // the next test is tutorial 1, not wild, with two.
    EXPECT_EQ(result.battle->tutorial, 2);
    EXPECT_EQ(result.battle->wild, 1);
    EXPECT_EQ(result.battle->entities.size(), 1u);
    // Accepting only passes on the battle; quest 1014 is not taken on by it.
    EXPECT_FALSE(player->questIsActive(1014));
}

TEST_F(Dialog, TheDemonstrationBattleOrNoThanks) {
    buildWith({npc(3, "Ricky")});
    player->addQuest(q(999));
    map->loadQuests();
    open(3);
    // There is no close mark, so the player has to choose one of the two buttons.
    EXPECT_FALSE(dialog->closeButton());
    ASSERT_TRUE(dialog->watchBattleButton());
    tapNode(dialog->watchBattleButton()->hitArea());
    // The code is that of a hand-in, and the battle comes along with it.
    EXPECT_EQ(result.code, 9);
    ASSERT_TRUE(result.battle);
    EXPECT_EQ(result.battle->tutorial, 1);
    EXPECT_EQ(result.battle->wild, 0);
    EXPECT_EQ(result.battle->entities.size(), 2u);

    // Again, declining: quest 1000 is taken on and a new close mark passes 9.
    player->cleanUp();
    player.reset();
    player = PlayerData::create();
    player->loadCreaturesFromString("", true, false, 0);
    player->addCreature(creature(1, 5));
    player->addQuest(q(999));
    map->loadQuests();
    result = {};
    open(3);
    // The thanks runs over three pages; the answer to "No Thanks" is one page without arrows.
    ASSERT_EQ(dialog->pages().size(), 3u);
    ASSERT_TRUE(dialog->rightArrow());
    tapNode(dialog->noThanksButton()->hitArea());
    step(0.05);
    // Declining does not end the dialog: the callback has not run, and the text is replaced in
    // place.
    EXPECT_EQ(result.calls, 0);
    EXPECT_EQ(dialog->bodyText(),
              "Oh ok, it looks like the battle is over now anyways! Jaclyn doesn't look too happy! Lets go and talk to her now");
    EXPECT_EQ(dialog->pages().size(), 1u);
    EXPECT_FALSE(dialog->leftArrow());
    EXPECT_FALSE(dialog->rightArrow());
    // Quest 1000 is taken on by the answer itself, before the dialog is closed.
    EXPECT_TRUE(player->questIsActive(1000));
    // The mark missing at first is made now, as the single page that is left needs a way out.
    ASSERT_TRUE(dialog->closeButton());
    tapClose();
    EXPECT_EQ(result.code, 9);
}

TEST_F(Dialog, TheStarterHandInOpensTheStarterChoice) {
    std::vector<std::string> calls;
    // The hook stands in for the starter screen and notes each call, so the comparison below also
    // proves that it opened exactly once.
    NPCDialog::hooks().openStarterChoice = [&calls](std::function<void()> aOnClose) {
        calls.push_back("starter");
        // Without a world there is nothing to restart.
        if (aOnClose) aOnClose();
    };
    buildWith({npc(4, "Jaclyn")});
    player->addQuest(q(1000), true, true);
    map->loadQuests();
    open(4);
    // The hand-in takes effect on opening, before any tap.
    EXPECT_TRUE(player->questIsComplete(1000));
    tapClose();
    // This hand-in passes 0, not the 9 of an ordinary one.
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"starter"}));
}

TEST_F(Dialog, TheBanishmentHandInLeavesQuestSeventeenActive) {
    buildWith({npc(4, "Elder")}, "Greenway");
    player->addQuest(q(17), true, true);
    player->ruvuroriDone = 1;
    map->loadQuests();
    open(4);
    EXPECT_EQ(dialog->bodyText(), "Thanks for Banish");
    tapClose();
    // The thanks are shown as for a hand-in, but the code is 11 and the quest is not completed.
    // Whoever receives 11 must not take quest 17 as done.
    EXPECT_EQ(result.code, 11);
    EXPECT_TRUE(player->questIsActive(17));
}

TEST_F(Dialog, AfterABattleAndTheChallenge) {
    NPCSpec fighter = npc(5, "Brawler");
    // The last two texts are the challenge and the words after the fight; the flags given to open
    // choose between them. Name tokens are replaced in the challenge too.
    fighter.battle = battleString(BattleCreationData::FLAG_FORCED, 0, 0, "Fight me, <PlayerName>!", "You win");
    buildWith({npc(3, "Ricky"), fighter});
    complete(999);
    open(3, false, true);
    // With quest 999 done, the talk after the battle takes on quest 1000 as it opens, and closing
    // then passes 1 as for an accepted offer.
    EXPECT_TRUE(player->questIsActive(1000));
    tapClose();
    EXPECT_EQ(result.code, 1);
    result = {};
    open(5, false, true);
    EXPECT_EQ(dialog->bodyText(), "You win");
    tapClose();
    // The talk after a fight passes 9 and no battle, so the fight does not start again.
    EXPECT_EQ(result.code, 9);
    EXPECT_FALSE(result.battle);
    result = {};
    open(5, true);
    EXPECT_EQ(dialog->bodyText(), "Fight me, Robin!");
    // The challenge uses the close mark's place for its own sign, and a tap there passes the
    // battle with code 0.
    EXPECT_EQ(dialog->closeButton()->texture()->id(), "npcicon_battle");
    tapClose();
    EXPECT_EQ(result.code, 0);
    ASSERT_TRUE(result.battle);
    // Compares pointers: the callback receives the NPC's own setup and not a copy.
    EXPECT_EQ(result.battle, map->npcById(5)->battleData());
}

namespace {
// The share of a picture's opaque pixels near a colour (each channel within 40).
double shareNear(const eng::TexturePtr& aPicture, std::uint32_t aRgb) {
    SDL_Surface* s = aPicture ? aPicture->surface() : nullptr;
    // The loop reads whole 32-bit pixels, so any other format answers -1, as does a missing
    // picture. That fails a lower bound but passes an upper one, so an upper bound needs a lower
    // bound on the same picture beside it.
    if (!s || s->format->BytesPerPixel != 4) return -1;
    // The picture may be only a part of a larger surface, so the loops run over its region and not
    // from 0.
    const eng::IntRect r = aPicture->region();
    int opaque = 0, near = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint8 cr, cg, cb, ca;
            // The pitch is the length of a row in bytes and can exceed width times four, so the
            // row is found on a byte pointer before the cast to pixels.
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x], s->format,
                        &cr, &cg, &cb, &ca);
            // Mostly transparent pixels, such as soft edges, count neither as opaque nor as near.
            if (ca < 200) continue;
            ++opaque;
            // Takes the channels out of 0xRRGGBB: 0xFFC93C gives 255, 201 and 60. A pixel is near
            // gold only if all three channels differ by less than 40.
            const int dr = cr - static_cast<int>(aRgb >> 16 & 0xFF), dg = cg - static_cast<int>(aRgb >> 8 & 0xFF),
                      db = cb - static_cast<int>(aRgb & 0xFF);
            if (std::abs(dr) < 40 && std::abs(dg) < 40 && std::abs(db) < 40) ++near;
        }
    // Without an opaque pixel the share is 0, which also avoids dividing by zero.
    return opaque ? static_cast<double>(near) / opaque : 0;
}
}  // namespace

// The challenge sign stands where the close mark stands: drawn apart from it, crossed swords with
// gold guards on a blue disc, where the close mark is a white cross on a red one.
TEST_F(Dialog, TheChallengeSignIsDrawnApartFromTheCloseMark) {
    const auto sign = TextureManager::getPictureTexture("npcicon_battle");
    const auto close = TextureManager::getPictureTexture("interface_close");
    ASSERT_TRUE(sign && close);
    const std::uint32_t gold = 0xFFC93C, blue = 0x2F8FE0, red = 0xD8401A;
    // The limits follow the size of the parts: the gold guards are small and need 2 percent, while
    // the blue disc needs a fifth of the opaque pixels.
    EXPECT_GT(shareNear(sign, gold), 0.02);
    EXPECT_GT(shareNear(sign, blue), 0.2);
    EXPECT_LT(shareNear(sign, red), 0.01);
    EXPECT_GT(shareNear(close, red), 0.1);  // the measure tells the close mark's disc
}

/*
 * Fills the quest log's right panel with one quest at a time. The constructor creates four lasting
 * texts holding the no-quest wording, and showQuest() rewrites three of them and rebuilds the
 * reward pictures on each call. The static helpers turn progress parts and raw quest text into
 * what is shown. Rewards are children of the panel and amounts are children of their pictures, so
 * clearRewards() takes them down from the inside out. The panel itself belongs to the caller:
 * cleanUp() only lets go of it.
 */
#include "inter/questlog/QuestDisplay.h"

#include <algorithm>

#include "inter/kit/ScreenKit.h"
#include "inventory/Item.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "utils/media/CleaningUtils.h"

namespace {
void replaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo) {
    // The search resumes after the inserted text, so a replacement that contains the token itself
    // cannot loop forever.
    for (std::size_t at = aText.find(aFrom); at != std::string::npos; at = aText.find(aFrom, at + aTo.size()))
        aText.replace(at, aFrom.size(), aTo);
}
}  // namespace

QuestDisplay::QuestDisplay(const eng::SpritePtr& aPanel, const std::shared_ptr<Quest>& aQuest) : _panel(aPanel) {
    using S = ScreenKit::Style;
    _title = ScreenKit::text(S::CentredGlow, _panel, 0, -200, 650, NO_QUESTS, 36);
    _objective = ScreenKit::text(S::CentredPlain, _panel, 0, -145, 650, "", 32);
    _description = ScreenKit::text(S::LeftPlain, _panel, -325, -110, 650, SEARCH_HINT, 22, true);
    _rewardsLabel = ScreenKit::text(S::CentredGlow, _panel, 0, REWARDS_LABEL_Y, 300, "REWARDS", 32);
    // Comes last because showQuest() writes into the texts made above. Without a quest they keep
    // the hint wording.
    if (aQuest) showQuest(aQuest);
}

QuestDisplay::~QuestDisplay() {
    cleanUp();
}

std::string QuestDisplay::objectiveLine(const std::vector<std::string>& aParts, const std::string& aShort) {
    static const std::string complete = "(Complete)";
    if (aParts.empty()) return aShort;
    // A single objective shows its own progress text; once finished, the short description stands
    // before "(Complete)", which would say nothing alone.
    if (aParts.size() == 1) return aParts[0] == complete ? aShort + " " + complete : aParts[0];
    const auto done = std::count(aParts.begin(), aParts.end(), complete);
    if (done == static_cast<long>(aParts.size())) return aShort + " " + complete;
    // Counts what is left: three parts with one complete give the short description followed by "
    // x 2".
    return aShort + " x " + std::to_string(aParts.size() - static_cast<std::size_t>(done));
}

std::string QuestDisplay::description(const std::string& aPreText, const std::string& aPlayerName) {
    std::string t = aPreText;
    replaceAll(t, "<PlayerName>", aPlayerName);
    replaceAll(t, "<PlayersName>", aPlayerName);
    replaceAll(t, "^", "\n");
    return t;
}

void QuestDisplay::showQuest(const std::shared_ptr<Quest>& aQuest) {
    // A null quest leaves the current one on show. The title check stops calls that come when the
    // texts are gone.
    if (!aQuest || !_title) return;
    // The old rewards must go first, or the new pictures would be added on top of them and to the
    // same lists.
    clearRewards();
    _quest = aQuest;
    PlayerData* player = PlayerData::ref.get();
    ScreenKit::setText(_title, aQuest->name());
    std::vector<std::string> parts = aQuest->objectiveCompletionAsArray(player, false, false);
    ScreenKit::setText(_objective, objectiveLine(parts, aQuest->shortDescriptionText()));
    ScreenKit::setText(_description, description(aQuest->preText(), player ? player->name() : std::string()));
    std::vector<std::shared_ptr<Item>> rewards = aQuest->rewards();
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const auto& item = rewards[i];
        if (!item) continue;
        auto picture = eng::Sprite::create(item->closeUp());
        picture->cameraGroup = 2;
        // Slots follow the index, so pictures stand at x -200, -120, -40 and so on, and a null
        // reward leaves its slot empty.
        picture->setPosition(static_cast<double>(i) * REWARD_STEP - 200, REWARD_Y);
        const double side = std::max(picture->textureWidth(), picture->textureHeight());
        // Scales by the longer side and never enlarges: a 120 by 90 picture gets 0.5 and shows as
        // 60 by 45.
        if (side > REWARD_SIZE) picture->setScale(REWARD_SIZE / side);
        _panel->addChild(picture);
        _rewardPictures.push_back(picture);
        // A reward without a name is shown by its softPrice, written over the picture.
        if (item->name.empty())
            _amounts.push_back(ScreenKit::text(ScreenKit::Style::CentredGlow, picture, 0, 0, 120,
                                               std::to_string(item->softPrice), 28));
        // The amount keeps its size on a picture that was fitted smaller.
        if (item->name.empty() && picture->scaleX != 0 && picture->scaleX != 1) {
            // The text inherits the picture's scale, so dividing by it cancels the effect: on a
            // picture at 0.5 the text's own scale is doubled.
            _amounts.back()->scaleX /= picture->scaleX;
            _amounts.back()->scaleY /= picture->scaleY;
        }
    }
}

void QuestDisplay::clearRewards() {
    // Amounts hang on the reward pictures, so they are disposed of before their parents.
    for (auto& t : _amounts) CleaningUtils::removeNodeAndDisposeFlashText(t);
    _amounts.clear();
    for (auto& p : _rewardPictures) CleaningUtils::removeNodeAndDispose(p, false);
    _rewardPictures.clear();
}

// Runs from QuestLog::cleanUp() and again from the destructor, so every step has to bear being
// repeated.
void QuestDisplay::cleanUp() {
    clearRewards();
    _title = CleaningUtils::removeNodeAndDisposeFlashText(_title);
    _objective = CleaningUtils::removeNodeAndDisposeFlashText(_objective);
    _description = CleaningUtils::removeNodeAndDisposeFlashText(_description);
    _rewardsLabel = CleaningUtils::removeNodeAndDisposeFlashText(_rewardsLabel);
    _quest.reset();
    _panel.reset();
}

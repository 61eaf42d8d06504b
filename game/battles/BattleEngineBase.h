#pragma once
// Root of the battle engine chain BattleEngineBase > BattleEngineWithMoveQueue >
// BattleEngineWithEntities > BattleEngine: the battle-wide flags and tables, the random source of
// every battle roll, the battle's root sprite with its background, the two sides and their active
// slots with the look-ups between creatures, sides and slots, and the battle log, which puts the
// owning side's name into a line before the HUD shows it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transform.h"
#include "utils/base/BattleState.h"

class BattleCreationData;
class BattleInterface;
class BattleTeam;
class CreatureData;
class PlayerData;
class SideviewCreature;

class BattleEngineBase : public eng::EventDispatcher, public std::enable_shared_from_this<BattleEngineBase> {
public:
    using View = std::shared_ptr<SideviewCreature>;

    // True from the construction of a battle until its clean-up (kept in BattleState).
    static inline bool& BATTLE_ACTIVE = BattleState::BATTLE_ACTIVE;
    // A tutorial step the creature's hit rule reads; no battle code changes it.
    static int TUTORIAL_STEP;
    // Experience shares won in the current battle (kept in BattleState).
    static inline std::map<std::string, double>& XP_CHANGES = BattleState::XP_CHANGES;
    // Spawn points of the three slots of each side (design units, origin at the centre).
    static const std::array<eng::Point, 3> TEAM1SPAWNS;
    static const std::array<eng::Point, 3> TEAM2SPAWNS;

    // The source behind BattleState::getRandom, every battle roll (kept in BattleState).
    static inline std::function<double(const std::string&)>& randomSource = BattleState::randomSource;
    // The node the battle hangs under: the running engine's root unless replaced (tests).
    static std::function<eng::NodePtr()> sceneRoot;
    // That node (none without an engine or a replacement); the battle screens hang there too.
    static eng::NodePtr stageRoot();

    BattleEngineBase(std::shared_ptr<BattleCreationData> aSetup, std::shared_ptr<PlayerData> aPlayer);
    ~BattleEngineBase() override;
    BattleEngineBase(const BattleEngineBase&) = delete;
    BattleEngineBase& operator=(const BattleEngineBase&) = delete;

    // Fades the battle in from black over 1 s; both arguments have no effect.
    void filterIn(const void* aFilterClass = nullptr, int aStartValue = 20);

    // 0 when a slot of side 1 shows the record, 1 for side 2, else -1.
    int getTeamFromCreatureData(const CreatureData* aRecord) const;
    // The side showing the record; throws std::runtime_error "No team found for creature data".
    std::shared_ptr<BattleTeam> getTeamDataFromCreatureData(const CreatureData* aRecord) const;
    // The first slot of side 1 (aTeam 0) or side 2 (any other) showing the record, else -1.
    int getCreaturePositionWithinTeam(int aTeam, const CreatureData* aRecord) const;
    // The creature in a slot of side 1 (aTeam 0) or side 2 near a position (0 or 1), or none.
    View getClosestOpponent(int aTeam, int aPosition) const;
    // The filled slots of side 1, then those of side 2.
    std::vector<View> allCreaturesToArray() const;
    // Every creature on the field has a chosen move.
    virtual bool allMovesSet();
    void setCreaturesReadyForNextTurn();
    virtual void doBattleStart() {}
    virtual void cleanUp();

    const std::shared_ptr<BattleTeam>& team1() const { return _team1; }
    const std::shared_ptr<BattleTeam>& team2() const { return _team2; }
    const std::shared_ptr<BattleInterface>& battleInterface() const { return _interface; }
    const std::shared_ptr<PlayerData>& playerData() const { return _playerData; }
    const eng::SpritePtr& activeSprite() const { return _activeSprite; }
    const eng::SpritePtr& background() const { return _background; }
    const std::vector<View>& team1ActiveCreatures() const { return _team1ActiveCreatures; }
    const std::vector<View>& team2ActiveCreatures() const { return _team2ActiveCreatures; }
    bool battleComplete() const { return _battleComplete; }

    // When true every hit of a creature the player does not own deals 1.
    bool minimizeDamage = false;

    // The background's texture id and picture for the map a battle starts on.
    static std::pair<std::string, std::string> backgroundFor(const std::string& aMapName);

protected:
    void createInterface();
    void loadBackground();
    void onBattleLogEvent(const eng::Event& aEvent);

    std::shared_ptr<BattleTeam> _team1, _team2;
    std::shared_ptr<PlayerData> _playerData;
    std::vector<View> _team1ActiveCreatures, _team2ActiveCreatures;
    std::shared_ptr<BattleInterface> _interface;
    bool _battleComplete = false;
    bool _lastMoveMissed = false;
    eng::SpritePtr _activeSprite;
    eng::SpritePtr _background;
    eng::CameraPtr _battleCamera;
};

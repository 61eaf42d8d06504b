#pragma once
// One party of a battle: the creatures one participant brings, in sending order, the one on the
// field, and the faced record (which own creatures faced each opponent creature) that the
// experience split reads.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

class CreatureData;
class SideviewCreature;

class BattleEntity : public eng::EventDispatcher, public std::enable_shared_from_this<BattleEntity> {
public:
    using View = std::shared_ptr<SideviewCreature>;

    BattleEntity();
    ~BattleEntity() override;
    BattleEntity(const BattleEntity&) = delete;
    BattleEntity& operator=(const BattleEntity&) = delete;

    int id = 0;

    // Creatures whose rest state is 0, the one on the field included.
    int healthyCreatures() const;
    int indexOfCreature(const View& aCreature) const;
    const View& activeCreature() const { return _activeCreature; }
    const std::vector<View>& creatures() const { return _creatures; }
    bool isAlive() const;
    // Every creature's record answers canMove false (which puts creatures without usable moves
    // into forced rest).
    bool isDefeated();
    virtual std::string name() const;
    void setName(const std::string& aName) { _name = aName; }
    virtual std::string fullName() const;
    bool isWild() const { return _wild; }
    bool hasCreature(const CreatureData* aRecord) const;

    // An opponent creature has come out.
    void newOpponentCreature(int aOpponentParty, int aOpponentCreature);
    // The own creatures that faced that opponent creature and are not resting.
    virtual std::vector<View> getCreaturesActiveVs(int aOpponentParty, int aOpponentCreature);

    virtual void doBattleStart();
    virtual void readyNextTurn();
    virtual void cleanUp();

protected:
    void onOwnNewCreature(const eng::Event& aEvent);
    void send(const std::string& aType, eng::ValueMap aParams = {});
    // The first creature whose record can move.
    View nextAbleCreature() const;

    std::string _name;
    View _activeCreature;
    bool _wild = false;
    bool _movesInProgress = false;
    std::vector<View> _creatures;
    // opponent party id -> opponent creature id -> facers (null: a placeholder)
    std::map<int, std::map<int, std::vector<View>>> _faced;
    std::map<int, int> _latestOpponent;
};

#pragma once
// The talk dialog of an NPC: its texts, quest offers and hand-ins, and battle challenges.
#include <functional>
#include <memory>

class NPC;
class BattleCreationData;

class NPCDialog {
public:
    // Called as (result code, battle setup or none).
    using OnComplete = std::function<void(int aCode, std::shared_ptr<BattleCreationData> aBattle)>;
    // True while a dialog is open.
    static bool DIALOG_OPEN;

    NPCDialog(std::shared_ptr<NPC> aNPC, OnComplete aOnComplete, bool aDoBattle = false, bool aBattleComplete = false);
    virtual ~NPCDialog();
    std::shared_ptr<NPC> npc() const { return _npc; }
    // Puts the dialog above everything else on screen.
    void bringToFront();
    void cleanUp();

private:
    std::shared_ptr<NPC> _npc;
    OnComplete _onComplete;
};

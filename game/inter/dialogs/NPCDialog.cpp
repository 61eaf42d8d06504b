#include "inter/dialogs/NPCDialog.h"

#include "maps/npcs/NPC.h"

bool NPCDialog::DIALOG_OPEN = false;

NPCDialog::NPCDialog(std::shared_ptr<NPC> aNPC, OnComplete aOnComplete, bool, bool)
    : _npc(std::move(aNPC)), _onComplete(std::move(aOnComplete)) {}
NPCDialog::~NPCDialog() = default;
void NPCDialog::bringToFront() {}
void NPCDialog::cleanUp() { _onComplete = nullptr; }

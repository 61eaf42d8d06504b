/*
 * Holds the shared camera pointer and clears the quest sprite, HUD display and camera before a
 * battle, skipping absent singletons.
 */
#include "controllers/WorldExplorerBase.h"

#include "inter/GeneralInterface.h"
#include "player/PlayerData.h"

eng::CameraPtr WorldExplorerBase::_interfaceCamera;

void WorldExplorerBase::prepareControllerForBattle() {
    if (PlayerData::ref) PlayerData::ref->cleanActiveQuestSprite();
    if (GeneralInterface::REF) GeneralInterface::REF->cleanUp();
    _interfaceCamera = nullptr;
}

#include "inter/GeneralInterface.h"

GeneralInterface* GeneralInterface::REF = nullptr;

GeneralInterface::GeneralInterface() { REF = this; }
GeneralInterface::~GeneralInterface() {
    if (REF == this) REF = nullptr;
}
void GeneralInterface::recreate() {}
void GeneralInterface::reAdd() {}
void GeneralInterface::cleanUp() {}
void GeneralInterface::showCloseBtn(int) {}
void GeneralInterface::hideCloseBtn() {}
void GeneralInterface::hideCloseFrom(int) {}
void GeneralInterface::onBattleInterface() {}
void GeneralInterface::cleanBattleInterfaceDisplay() {}
void GeneralInterface::cleanChangeLineup() {}

#include "ui/UIGame.h"

#include "flow/GameManager.h"

void UIGame::Init() {
  (void)GameManager::Instance();
}

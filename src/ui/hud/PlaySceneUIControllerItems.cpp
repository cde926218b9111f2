// The item bar's presses: undo, magic wand, cleaner, align and the wand's cancel button.
#include "board/PlayBoardController.h"
#include "data/GameDataManager.h"
#include "platform/Log.h"
#include "ui/hud/HudServices.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"

namespace glyphora {
void PlaySceneUIController::OnItemButton(int index) {
  // Until the continue offer is answered the board is empty and the stored game is not on it:
  // an item used then would act on the wrong board.
  if (const PlayBoardController* board = Board(); board != nullptr && board->IsContinueOfferPending()) {
    platform::LogInfo("PlaySceneUIController: no item is used while the continue offer waits for an answer");
    return;
  }
  switch (index) {
    case static_cast<int>(ItemType::Undo): OnUndo(); break;
    case static_cast<int>(ItemType::LevelUp): OnMagicWand(); break;
    case static_cast<int>(ItemType::Clear): OnCleaner(); break;
    case ItemBar::kAlignButton: OnAlign(); break;
    default: break;
  }
}

void PlaySceneUIController::OnUndo() {
  GameDataManager* data = Data();
  PlayBoardController* board = Board();
  if (data == nullptr || board == nullptr || data->_playerStat._rewindItemCount <= 0) return;
  // A press that cannot step back spends nothing; the button was out of step with the history.
  if (!board->CanUndo()) {
    SetItemButtonInteractable(ItemType::Undo, false);
    return;
  }
  PlaySound("Sounds/SFX/rewind_short");
  board->UndoPlayBoard();
  data->_playerStat._rewindItemCount -= 1;
  data->SaveData(false);
  SetItemCount(ItemType::Undo, data->_playerStat._rewindItemCount);
  SetItemButtonInteractable(ItemType::Undo, board->CanUndo());
  CurrentServices().SendAnalyticsEvent("ItemUse Undo", "", "");
}

void PlaySceneUIController::OnMagicWand() {
  const GameDataManager* data = Data();
  PlayBoardController* board = Board();
  if (data == nullptr || board == nullptr || data->_playerStat._levelUpItemCount <= 0) return;
  // The wand raises only levels below the age's record; on a board without one (a new age) the
  // choice would grey everything and wait for a tap that can do nothing, so the help line says
  // why instead and the item stays unused.
  if (!board->HasWandChoice()) {
    platform::LogInfo("PlaySceneUIController: no building can be raised with the magic wand yet; the wand is not used");
    _itemBar.PlayHelpUIAction(1, "Main_Text_Wand_None");
    StartRoutine(RestoreHelpLine(++_helpNotes));
    return;
  }
  // The count is taken by the session when a building is actually raised.
  board->SetOnOffPlusItemBoard(true);
  if (PlaySessionLink* session = CurrentSession()) session->SetOnOffEvolveMode(true);
  CurrentServices().SendAnalyticsEvent("ItemUse MagicWand", "", "");
}

void PlaySceneUIController::OnCleaner() {
  GameDataManager* data = Data();
  PlayBoardController* board = Board();
  if (data == nullptr || board == nullptr || data->_playerStat._clearItemCount <= 0) return;
  PlaySound("Sounds/SFX/broom");
  board->ClearLevel1_Level2();
  data->_playerStat._clearItemCount -= 1;
  data->SaveData(false);
  SetItemCount(ItemType::Clear, data->_playerStat._clearItemCount);
  SetItemButtonInteractable(ItemType::Clear, board->CheckPossibleClearItem());
  SetItemButtonInteractable(ItemType::Undo, board->CanUndo());
  CurrentServices().SendAnalyticsEvent("ItemUse Cleaner", "", "");
}

void PlaySceneUIController::OnAlign() {
  GameDataManager* data = Data();
  PlayBoardController* board = Board();
  // Aligning needs a cleaner in stock but does not use one up.
  if (data == nullptr || board == nullptr || data->_playerStat._clearItemCount <= 0) return;
  PlaySound("Sounds/SFX/broom");
  board->SortBuilding();
  data->SaveData(false);
  SetItemButtonInteractable(ItemType::Undo, board->CanUndo());
}

engine::Routine PlaySceneUIController::RestoreHelpLine(int note) {
  co_await engine::WaitForSeconds(kHelpNoteSeconds);
  // A later note, or the wand's own line, has taken the help line meanwhile.
  if (note != _helpNotes || _isWandChoice) co_return;
  _itemBar.PlayHelpUIAction(0);
}

void PlaySceneUIController::OnLevelUpCancel() {
  PlaySound("Sounds/SFX/button");
  if (PlaySessionLink* session = CurrentSession()) session->SetOnOffEvolveMode(false);
  if (PlayBoardController* board = Board()) board->SetOnOffPlusItemBoard(false);
}

}  // namespace glyphora

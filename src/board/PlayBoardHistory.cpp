// Undo history, its stored texts and the continue offer of PlayBoardController.
#include <algorithm>
#include <string>

#include "board/BoardHistoryText.h"
#include "board/BoardListener.h"
#include "board/BuildingController.h"
#include "board/ContinueOfferDialog.h"
#include "board/PlayBoardController.h"
#include "board/TileController.h"
#include "data/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "platform/Log.h"

namespace glyphora {
namespace {

// May be null, in which case DelayContinuePopup continues the stored game without asking.
ContinueOfferDialog* g_continueOfferDialog = nullptr;

constexpr int kStoneAge = 0;
constexpr const char* kUndoBackupKey = "UndoData_Backup";
constexpr const char* kScoreBackupKey = "PrevScoreData_Backup";

}  // namespace

void PlayBoardController::SetContinueOfferDialog(ContinueOfferDialog* dialog) { g_continueOfferDialog = dialog; }
ContinueOfferDialog* PlayBoardController::GetContinueOfferDialog() { return g_continueOfferDialog; }

// Board and score are pushed together, so the same index in both lists describes one state. The
// last entry is the board as it stands now, not the one before it. Past the limit the oldest entry
// leaves both lists.
void PlayBoardController::SaveCurrentBuildingState() {
  _prevBuildingIndexList.push_back(GetBoardLevels());
  _prevScoreList.push_back(_score);
  if (_prevBuildingIndexList.size() > _maxHistoryCount) {
    _prevBuildingIndexList.erase(_prevBuildingIndexList.begin());
    _prevScoreList.erase(_prevScoreList.begin());
  }
}

// Takes the whole board down and rebuilds the state before the last one, then lets SlideBackFrom
// animate it. The index size() - 2 would wrap around with fewer than two states, so this relies on
// CanUndo refusing that case.
void PlayBoardController::UndoPlayBoard() {
  if (!CanUndo()) return;
  std::vector<StandingBuilding> before;
  for (const auto& line : _tileList) {
    for (TileController* tile : line) {
      if (BuildingController* building = tile->GetBuilding()) {
        // The buildings the undone move brought simply go.
        const bool spawned = std::find(_lastSpawned.begin(), _lastSpawned.end(), building) != _lastSpawned.end();
        if (!spawned) before.push_back({building->GetLevel(), tile->Owner().LocalPosition()});
        // The level and position were copied above because the building itself goes back here and
        // may be rented again by PlaceState.
        TurnInBuilding(*building);
        tile->SetBuilding(nullptr, false);
      }
    }
  }
  // With states A, B and C, where C is on the board, this places B. C is then popped, so the last
  // entry matches the board again.
  PlaceState(_prevBuildingIndexList[_prevBuildingIndexList.size() - 2], false);
  _prevBuildingIndexList.pop_back();
  _prevScoreList.pop_back();
  // These pointers name buildings that were handed back. If one were rented again, the next undo
  // would mistake it for a spawned building and leave it out of the slide sources.
  _lastSpawned.clear();
  SlideBackFrom(before);
}

void PlayBoardController::SlideBackFrom(std::vector<StandingBuilding> before) {
  // Each restored building slides from the nearest building of its level that stood on the
  // board before the undo; the two halves of an undone merge both come out of the merged one.
  const auto distance = [](engine::Vec3 a, engine::Vec3 b) {
    // Squared distance is enough for finding the nearest, and z plays no part.
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
  };
  std::vector<bool> taken(before.size(), false);
  for (const auto& line : _tileList) {
    for (TileController* tile : line) {
      BuildingController* building = tile->GetBuilding();
      if (building == nullptr) continue;
      const engine::Vec3 to = tile->Owner().LocalPosition();
      // An index equal to before.size() means that no source has been found yet.
      std::size_t best = before.size();
      for (std::size_t i = 0; i < before.size(); ++i) {
        if (taken[i] || before[i].level != building->GetLevel()) continue;
        if (best == before.size() || distance(before[i].position, to) < distance(before[best].position, to)) best = i;
      }
      if (best < before.size()) {
        // A source of the same level serves one building only, so two equal buildings do not slide
        // out of the same spot.
        taken[best] = true;
      } else {
        // Undoing a merge of two level 3 buildings leaves them without a free level 3 source, so
        // both look for a level 4. This pass ignores and sets no taken mark, which lets both start
        // from the same place.
        for (std::size_t i = 0; i < before.size(); ++i) {
          if (before[i].level != building->GetLevel() + 1) continue;
          if (best == before.size() || distance(before[i].position, to) < distance(before[best].position, to)) best = i;
        }
      }
      // A building without a source simply appears on its tile.
      if (best < before.size()) building->StartSlide(before[best].position, to);
    }
  }
}

// The state is a flat list of levels: on a board of size 4, entry 7 goes to GetTile(1, 3). Cells
// holding 0 are skipped and not emptied, so the caller must clear the tiles first.
void PlayBoardController::PlaceState(const std::vector<int>& state, bool isStoneContinue) {
  const std::size_t cells = static_cast<std::size_t>(_mapSize) * static_cast<std::size_t>(_mapSize);
  for (std::size_t k = 0; k < state.size() && k < cells; ++k) {
    int level = state[k];
    if (level <= 0) continue;
    // Stone-age games spawn level 2; a stored level 1 there is shown as level 2.
    if (isStoneContinue && level == 1) level = 2;
    TileController* tile = GetTile(static_cast<int>(k) / _mapSize, static_cast<int>(k) % _mapSize);
    BuildingController* building = RentBuilding(level);
    if (building == nullptr) return;
    tile->SetBuilding(building, true);
  }
}

void PlayBoardController::ClearPrevData() {
  _prevBuildingIndexList.clear();
  _prevScoreList.clear();
}

// The two texts describe one history and are only useful as a pair, so the group is held until
// both are set.
void PlayBoardController::SavePrevTileData() {
  GameDataManager& data = Data();
  const auto group = data.SaveGroup();
  data.SetUndoData(BoardHistoryText::FormatStates(_prevBuildingIndexList));
  data.SetPrevScoreData(BoardHistoryText::FormatScores(_prevScoreList));
}

// Leaves both lists empty when the stored texts cannot be parsed. The raw texts stay in members
// because BackUpRejectedHistory writes them out, also when KeepPlayableHistory rejects the history
// later.
void PlayBoardController::ReadStoredHistory() {
  GameDataManager& data = Data();
  _readUndoData = data.GetUndoData();
  _readPrevScoreData = data.GetPrevScoreData();
  // A history saved by this game is a few hundred characters; a longer text is summarised.
  constexpr std::size_t kLoggedChars = 2000;
  platform::LogInfo(_readUndoData.size() <= kLoggedChars
                        ? "UndoData : " + _readUndoData
                        : "UndoData : " + std::to_string(_readUndoData.size()) + " characters, starting " +
                              _readUndoData.substr(0, 64) + "...");
  _prevBuildingIndexList.clear();
  _prevScoreList.clear();
  Result<BoardHistory> read = BoardHistoryText::Parse(_readUndoData, _readPrevScoreData);
  if (!read.IsOk()) {
    // Compares the error text itself, so this wording has to stay equal to the one Parse reports.
    if (read.Error() == "No Matching") {
      platform::LogWarning("No Matching");
    } else {
      platform::LogWarning("PlayBoardController: the stored undo history is unreadable (" + read.Error() +
                           "); it is not offered and a new game starts");
    }
    BackUpRejectedHistory();
    return;
  }
  _prevBuildingIndexList = std::move(read.Value().states);
  _prevScoreList = std::move(read.Value().scores);
  constexpr auto kHeld = static_cast<std::size_t>(_maxHistoryCount);
  // Only lists of equal length are trimmed, since dropping the same count from both then keeps
  // each state with its score. With a limit of 3 and 5 states read, the first 2 go and indexes 2
  // to 4 remain.
  if (_prevBuildingIndexList.size() > kHeld && _prevScoreList.size() == _prevBuildingIndexList.size()) {
    // The history never holds more; the newest states are the game to continue.
    const std::size_t dropped = _prevBuildingIndexList.size() - kHeld;
    platform::LogWarning("PlayBoardController: the stored undo history holds " + std::to_string(_prevBuildingIndexList.size()) +
                         " states; the newest " + std::to_string(_maxHistoryCount) + " are kept");
    _prevBuildingIndexList.erase(_prevBuildingIndexList.begin(), _prevBuildingIndexList.begin() + static_cast<std::ptrdiff_t>(dropped));
    _prevScoreList.erase(_prevScoreList.begin(), _prevScoreList.begin() + static_cast<std::ptrdiff_t>(dropped));
  }
}

// Call after ReadStoredHistory, whose lists it tests and whose raw texts it backs up on rejection.
// An empty problem text means the history fits the board size and the wonder level of the age.
bool PlayBoardController::KeepPlayableHistory(int size, int ageIndex) {
  const BoardHistory history{_prevBuildingIndexList, _prevScoreList};
  const std::string problem = BoardHistoryText::CheckPlayable(history, size, Constants_Glyphora::WonderLevel(ageIndex));
  if (problem.empty()) return true;
  platform::LogWarning("PlayBoardController: the stored undo history does not fit this board (" + problem +
                       "); it is not offered and a new game starts");
  BackUpRejectedHistory();
  _prevBuildingIndexList.clear();
  _prevScoreList.clear();
  return false;
}

// The keys are fixed, so each rejection replaces the copy made by the one before.
void PlayBoardController::BackUpRejectedHistory() {
  // The rejected texts would be overwritten at the next pause; keep a copy beside them.
  platform::PreferenceStore& store = engine::Engine::Get().Preferences();
  const platform::PreferenceStore::Transaction group(store);
  store.SetString(kUndoBackupKey, _readUndoData);
  store.SetString(kScoreBackupKey, _readPrevScoreData);
}

void PlayBoardController::SetOnContinuePopUpUI(int index, float delay) {
  // Raised before the routine starts, because DelayContinuePopup gives up after its wait when the
  // flag is down.
  _isContinueOfferPending = true;
  StartRoutine(DelayContinuePopup(index, delay));
}

engine::Routine PlayBoardController::DelayContinuePopup(int index, float delay) {
  // RegenerateBoard raises the generation and lowers the flag. An offer begun in generation 4
  // therefore ends silently once the board is in generation 5.
  const int generation = _boardGeneration;
  co_await engine::WaitForSeconds(delay);
  if (!_isContinueOfferPending || _boardGeneration != generation) co_return;
  if (g_continueOfferDialog == nullptr) {
    platform::LogWarning("PlayBoardController: no dialog asks whether to continue; the stored game is continued");
    AnswerContinueYes(index);
    co_return;
  }
  // The dialog may answer after this controller is gone, so the callbacks hold a handle and check
  // it instead of keeping a bare pointer. The first answer lowers the flag, so a second one is
  // ignored too.
  const engine::Handle<PlayBoardController> self = engine::MakeHandle(this);
  auto answer = [self, generation, index](bool isYes) {
    PlayBoardController* board = self.Get();
    if (board == nullptr || !board->_isContinueOfferPending || board->_boardGeneration != generation) {
      platform::LogInfo("PlayBoardController: a continue answer for a board that was rebuilt is ignored");
      return;
    }
    if (isYes) {
      board->AnswerContinueYes(index);
    } else {
      board->AnswerContinueNo(index);
    }
  };
  g_continueOfferDialog->OfferContinue([answer] { answer(true); }, [answer] { answer(false); });
}

// Places the newest state and leaves the history untouched, so its last entry still matches the
// board and earlier moves can be undone.
void PlayBoardController::AnswerContinueYes(int index) {
  _isContinueOfferPending = false;
  if (_prevBuildingIndexList.empty()) return;
  PlaceState(_prevBuildingIndexList.back(), index == kStoneAge);
  _score = _prevScoreList.back();
  BoardListener& listener = Listener();
  listener.SetScore(_score);
  listener.SetItemButtonInteractable(ItemType::Undo, true);
  listener.SetItemButtonInteractable(ItemType::LevelUp, true);
  // Asked after PlaceState, because the answer depends on the buildings now lent out.
  listener.SetItemButtonInteractable(ItemType::Clear, CheckPossibleClearItem());
}

void PlayBoardController::AnswerContinueNo(int index) {
  _isContinueOfferPending = false;
  // The declined history goes first, so the new opening becomes the only entry and no undo leads
  // back into the old game.
  ClearPrevData();
  PlaceOpening(index);
  SaveCurrentBuildingState();
}

}  // namespace glyphora

#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/PlayerStatistics.h"
#include "engine/Handle.h"

namespace glyphora {

class GameDataManager;

// The one-time offer to restore the record kept on the game-data server. A fetched copy is
// decoded and repaired before anything is shown; only a copy that reads as a record is offered,
// and the dialog compares both sides (best score, highest level per age, date) so the player
// chooses knowingly. From the start of a run whose restore question is still to come until it
// has been settled (answered, nothing to offer, fetch failed or timed out), cloud saves are held
// so no save replaces the server copy before the player was asked; then the newest is sent once.
class RestoreOffer final : public engine::Lifetime {
 public:
  static constexpr const char* kPlayScene = "PlayScene";

  // Holds the cloud saves when this installation has not been offered its restore yet.
  void Begin(GameDataManager& data);
  // The fetch answered with these bytes, stored on the server at `savedAt` (Unix seconds, when
  // the server told): offered when they read as a record, otherwise logged and the question is
  // settled. `adoptOnYes`, when given, takes over the identity the copy was fetched for; it runs
  // only on Yes, before the record is replaced (false: nothing is restored).
  void OnFetched(const std::vector<std::uint8_t>& bytes, std::optional<std::int64_t> savedAt = std::nullopt,
                 std::function<bool()> adoptOnYes = {});
  // Nothing to offer this run (no record on the server, fetch failed or timed out, no sign-in).
  void Settle();
  // The fetch failed or timed out. After an unreadable local record the cloud saves stay held
  // for this run (the server copy is offered at a later start); otherwise as Settle. A fetch
  // `isForCode` (a transfer code's identity, asked for by the player) tells the player why: the
  // server refused the code or could not give its copy when it `replied`, otherwise that the
  // server could not be reached.
  void OnFetchFailed(bool isForCode = false, bool replied = false);
  // The server holds no record (`isOwnCopy`: for the identity in use, so nothing can be lost by
  // sending this installation's one; otherwise a transfer code's, and the player is told).
  void OnNoServerCopy(bool isOwnCopy);

  bool IsOffered() const { return _offered.has_value(); }
  // Opens the dialog once the play scene's dialog is free, and again if it went away unanswered;
  // call once per frame.
  void Update();
  // Yes: the copy's identity is taken over when it is another one, the local record is kept
  // under a backup key, replaced by the server copy (which is sent back once), and the play
  // scene is loaded again on it.
  void Accept();
  // No: the local record and the identity in use stay, and the record is sent once.
  void Decline();

  // The comparison shown under the dialog's text: best score and date of each side, then each
  // age played beyond its first level by its localized name with both sides' highest levels.
  // A copy equal to the local record is offered with a text saying so instead.
  // Both dates are local "yyyy-MM-dd HH:mm:ss" texts, empty where not known.
  static std::string ComparisonText(const PlayerStatistics& local, const std::string& localSavedAt,
                                    const PlayerStatistics& server, const std::string& serverSavedAt = "");

 private:
  void OpenDialog();
  // Tells the player, once, that the record stored on this device could not be read, when no
  // server copy is offered in its place.
  void OpenLostNotice();
  // Tells the player, once, why a restore from a transfer code ended without an offer.
  void OpenCodeNotice();
  // The player has chosen, or there is nothing to choose from: the unreadable record is settled.
  static void ForgetLostRecord();

  std::optional<PlayerStatistics> _offered;
  std::vector<std::uint8_t> _offeredBytes;
  std::string _offeredSavedAt;
  std::function<bool()> _adoptOnYes;
  bool _isDialogOpen = false;
  // This start found the local record unreadable and the player has not been told yet.
  bool _isLostNoticeDue = false;
  // The text id of the notice due on a restore from a transfer code that has nothing to offer.
  const char* _codeNoticeTextId = nullptr;
  // The fetch has ended without a copy to offer (or was never made).
  bool _isFetchOver = false;
};

}  // namespace glyphora

#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace glyphora {

// Keeps the panels that open by themselves at the start of a game from piling up: each asks for
// its turn, and one shows at a time, in a fixed order of precedence (tutorial, update prompt,
// daily bonus, starting gift, continue offer). A panel whose turn has not come is opened later,
// when nothing is showing any more, so none is lost. The scene's two-button dialog showing (for
// any question, such as a restore offer) also holds the queue back.
//
// A panel asks with WaitForTurn() at the top of its opening operation and passes that same call
// as `retry`: the queue answers true (wait; it keeps `retry`) or false (open now). When the
// turn comes, `retry` runs and WaitForTurn() answers false for it. Without a queue in the scene
// (tests of single panels) every panel opens at once.
class StartPanelQueue final : public engine::ComponentOf<StartPanelQueue> {
 public:
  // In order of precedence.
  enum class Panel { Tutorial, UpdatePrompt, DailyBonus, StartingGift, ContinueOffer, None };

  // Requests that come within this time of each other are ordered by precedence before the
  // first one opens (the panels of a game start ask within a few frames of each other).
  static constexpr float kGatherSeconds = 0.1f;
  // Nothing opens before the scene's own start-of-game panels have asked (the HUD asks for the
  // tutorial or the daily bonus 0.5 s after the start), so an early answer of the remote
  // settings cannot put the update prompt before the tutorial.
  static constexpr float kStartWindowSeconds = 0.6f;

  static StartPanelQueue* GetSharedInstance() { return _sharedInstance; }

  // True: the panel must wait, and `retry` runs when its turn comes. False: open it now. While
  // the panel shows, `isShowing` (when given) answers true; a dialog-based panel may leave it
  // empty, since the queue waits for the dialog anyway.
  static bool WaitForTurn(Panel panel, std::function<void()> retry, std::function<bool()> isShowing = {});

  // The panel the queue last let open while it is still showing; None otherwise.
  Panel Showing() const;
  // Panels waiting for their turn, in precedence order.
  std::vector<Panel> Waiting() const;

  void OnCreated() override;
  void OnUpdate(float deltaTime) override;
  void OnDestroyed() override;

 private:
  struct Request {
    Panel panel;
    std::function<void()> retry;
    std::function<bool()> isShowing;
  };

  bool Ask(Panel panel, std::function<void()> retry, std::function<bool()> isShowing);
  bool IsBusy() const;
  void OpenNext();

  static StartPanelQueue* _sharedInstance;

  std::vector<Request> _waiting;
  Panel _dispatching = Panel::None;
  Panel _showing = Panel::None;
  std::function<bool()> _showingCheck;
  float _sinceLastRequest = 0;
  float _sinceStart = 0;
};

}  // namespace glyphora

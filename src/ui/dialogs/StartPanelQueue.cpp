/*
 * Lines up the panels that want to open around the start so that they take turns. A panel calls
 * WaitForTurn before it opens: true means its request was stored and it must stay closed, false
 * means it may open now. Once things are quiet, OnUpdate lets OpenNext run the stored retry, which
 * is expected to ask again; this time Ask finds the panel in _dispatching and lets it through. Its
 * isShowing check then tells when the turn is over.
 */
#include "ui/dialogs/StartPanelQueue.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "ui/dialogs/PopupUIController.h"

namespace glyphora {
namespace {

const char* PanelName(StartPanelQueue::Panel panel) {
  switch (panel) {
    case StartPanelQueue::Panel::Tutorial: return "tutorial";
    case StartPanelQueue::Panel::UpdatePrompt: return "update prompt";
    case StartPanelQueue::Panel::DailyBonus: return "daily bonus";
    case StartPanelQueue::Panel::StartingGift: return "starting gift";
    case StartPanelQueue::Panel::ContinueOffer: return "continue offer";
    case StartPanelQueue::Panel::None: break;
  }
  return "none";
}

bool IsDialogShowing() {
  const PopupUIController* dialog = PopupUIController::SharedInstance();
  return dialog != nullptr && dialog->IsShowing();
}

}  // namespace

StartPanelQueue* StartPanelQueue::_sharedInstance = nullptr;

void StartPanelQueue::OnCreated() { _sharedInstance = this; }

void StartPanelQueue::OnDestroyed() {
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

bool StartPanelQueue::WaitForTurn(Panel panel, std::function<void()> retry, std::function<bool()> isShowing) {
  StartPanelQueue* queue = _sharedInstance;
  // Without a queue the answer is false, so the panel opens at once.
  return queue != nullptr && queue->Ask(panel, std::move(retry), std::move(isShowing));
}

bool StartPanelQueue::Ask(Panel panel, std::function<void()> retry, std::function<bool()> isShowing) {
  // Reached from the retry that OpenNext runs. Clearing _dispatching uses up the turn, so a
  // further request of this panel waits again.
  if (_dispatching == panel) {
    _dispatching = Panel::None;
    _showing = panel;
    _showingCheck = std::move(isShowing);
    return false;
  }
  // A second request of a panel that already waits replaces the first (the newer call knows
  // the newer state); the panel still shows once.
  const auto same = std::find_if(_waiting.begin(), _waiting.end(), [panel](const Request& r) { return r.panel == panel; });
  if (same != _waiting.end()) _waiting.erase(same);
  _waiting.push_back({panel, std::move(retry), std::move(isShowing)});
  // The order follows the Panel enum's values, not the time of asking, so reordering the enum
  // changes which panel opens first.
  std::stable_sort(_waiting.begin(), _waiting.end(), [](const Request& a, const Request& b) { return a.panel < b.panel; });
  _sinceLastRequest = 0;
  platform::LogInfo(std::string("StartPanelQueue: the ") + PanelName(panel) + " waits for its turn");
  return true;
}

StartPanelQueue::Panel StartPanelQueue::Showing() const { return IsBusy() ? _showing : Panel::None; }

std::vector<StartPanelQueue::Panel> StartPanelQueue::Waiting() const {
  std::vector<Panel> panels;
  for (const Request& request : _waiting) panels.push_back(request.panel);
  return panels;
}

bool StartPanelQueue::IsBusy() const {
  if (IsDialogShowing()) return true;
  return _showing != Panel::None && _showingCheck && _showingCheck();
}

void StartPanelQueue::OnUpdate(float deltaTime) {
  _sinceLastRequest += deltaTime;
  _sinceStart += deltaTime;
  if (_showing != Panel::None && !IsBusy()) {
    _showing = Panel::None;
    _showingCheck = nullptr;
  }
  // Each stored request restarts the gather time, so panels that ask shortly after one another are
  // sorted before the first opens.
  if (_waiting.empty() || IsBusy() || _sinceLastRequest < kGatherSeconds || _sinceStart < kStartWindowSeconds) return;
  OpenNext();
}

void StartPanelQueue::OpenNext() {
  Request next = std::move(_waiting.front());
  // The request leaves the list before its retry runs, because the retry may call Ask and change
  // _waiting.
  _waiting.erase(_waiting.begin());
  _dispatching = next.panel;
  if (next.retry) next.retry();
  // A panel that no longer wants to open did not call back; one that called back may still have
  // found nothing to show (no daily bonus due today). Only a panel now on screen is reported open.
  if (_dispatching == next.panel) _dispatching = Panel::None;
  if (_showing == next.panel && IsBusy()) {
    platform::LogInfo(std::string("StartPanelQueue: the ") + PanelName(next.panel) + " opens");
    return;
  }
  if (_showing == next.panel) {
    _showing = Panel::None;
    _showingCheck = nullptr;
  }
  platform::LogInfo(std::string("StartPanelQueue: the ") + PanelName(next.panel) + "'s turn came; it had nothing to show");
}

}  // namespace glyphora

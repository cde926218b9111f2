#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Image;
class PixelPicture;
class Text;
}  // namespace engine

namespace platform {
class Clipboard;
class GamesService;
struct PlayerIdentity;
}  // namespace platform

namespace glyphora {

// The transfer code panel, opened from the settings panel: it shows the player's transfer code
// (the games service's id and secret, see platform::TransferCode) as text and as a QR picture,
// copies it to the clipboard, and "Restore from code" offers the server copy of the identity of
// a code on the clipboard as the first sign-in does; that identity is taken over only on Yes.
// Opening the panel stores the record on the server, so the code carries the progress as it is
// now; the status line says whether that worked, and "Copy code" copies only once it has (a
// press while it is not stored tries again). Parts under
// "BackgroundImage/": "CodeText", "QrImage", "StatusText", "CopyButton", "RestoreButton",
// "CloseButton".
class TransferCodeUIController final : public engine::ComponentOf<TransferCodeUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};
  // Pixels per QR module; the picture is drawn at two pixels per canvas unit.
  static constexpr int kQrScale = 8;

  // What the panel works with: the games service (none: no code is shown), the clipboard, and
  // the action that offers the server copy of a code's identity (which it takes over only when
  // the player accepts that copy).
  struct Services {
    platform::GamesService* games = nullptr;
    platform::Clipboard* clipboard = nullptr;
    std::function<void(const platform::PlayerIdentity& candidate)> offerRestore;
  };
  static void SetServices(Services services);

  static TransferCodeUIController* GetSharedInstance() { return _sharedInstance; }

  void SetOnUI();
  void CloseUI();
  void BackButtonEvent();
  bool IsShown() const;

  // The code in four lines of four groups, as the panel shows it.
  static std::string CodeLines(const std::string& code);

  TransferCodeUIController();
  // A copy (a prefab instance) starts without the original's picture; it makes its own.
  TransferCodeUIController(const TransferCodeUIController& other);
  ~TransferCodeUIController() override;
  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void Hide();
  void ShowCode();
  void ShowStatus(const char* textId);
  void OnCopyButton();
  void OnRestoreButton();
  // Offers the server copy of the identity of a transfer code in `text`, or says it holds none.
  void RestoreFrom(const std::string& text);
  void OnCloseButton();
  // Stores the record on the server for the code; `copyWhenStored` copies the code once stored.
  void StoreProgress(bool copyWhenStored);
  void OnProgressStored(bool stored);
  void CopyCode();

  static TransferCodeUIController* _sharedInstance;

  engine::Text* _codeText = nullptr;
  engine::Image* _qrImage = nullptr;
  engine::Text* _statusText = nullptr;
  engine::Button* _copyButton = nullptr;
  engine::Button* _restoreButton = nullptr;
  engine::Button* _closeButton = nullptr;
  std::unique_ptr<engine::PixelPicture> _qrPicture;
  std::string _code;
  enum class StoreState { None, Storing, Stored, Failed };
  StoreState _storeState = StoreState::None;
  bool _isCopyWhenStored = false;
  // Counts the stores started, so the answer of one begun before the panel was closed and
  // opened again is ignored.
  int _storeNumber = 0;
  bool _shownBeforeStart = false;
};

}  // namespace glyphora

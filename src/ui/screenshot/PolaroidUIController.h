#pragma once
#include <filesystem>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "ui/screenshot/CaptureGeometry.h"
#include "ui/screenshot/CapturedPicture.h"

namespace engine {
class Button;
class Image;
class PixelPicture;
class SceneObject;
}  // namespace engine

namespace glyphora {

class TextLocalizationController;

// The screenshot card: a photo of the game view in a frame with the age's name, and the share
// buttons (Instagram when it is installed, otherwise the system's share). The HUD opens it after
// its camera flash through the panel router's screenshot-card slot. One per scene.
class PolaroidUIController final : public engine::ComponentOf<PolaroidUIController> {
 public:
  static constexpr engine::Vec3 kHiddenPosition{0, 5000, 0};
  static constexpr const char* kShareFileName = "TempScreenShot.png";

  PolaroidUIController();
  // Copies start without a photo; their parts are found again when they are created.
  PolaroidUIController(const PolaroidUIController& other);
  ~PolaroidUIController() override;

  static PolaroidUIController* GetSharedInstance() { return _sharedInstance; }

  // Opens the card and captures its photo (shown at the end of the frame).
  void SetOnUI(bool isPlaying);
  void CloseUI();
  void BackButtonEvent();
  // The two share routines: the card on screen is written to the share file and handed on.
  engine::Routine ShareToInstagram();
  engine::Routine ShareAction();

  bool IsPlaying() const { return _isPlaying; }
  // The photo on the card (empty before the first capture).
  const CapturedPicture& CardPicture() const { return _cardPicture; }
  // The data folder followed by the share file's name.
  static std::filesystem::path ShareFilePath();

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void FindParts();
  void BindButtons();
  void Hide();
  void OnCloseButton();
  void OnInstagramButton();
  void OnShareButton();
  engine::Routine CardRoutine();
  engine::Routine ShareRoutine(CaptureGeometry::ShareTarget target);
  // Writes the card's block of a screen of size `screen` as a PNG, cut to the frame's outline.
  static bool SaveCard(const std::filesystem::path& path, const CapturedPicture& picture, const PixelBlock& block,
                       const engine::SceneObject* frame, engine::Vec2 screen);
  // After a share: where the picture is when the share leaves only a file, or that it failed.
  void ShowShareNotice(bool isWritten, const std::filesystem::path& path);

  static PolaroidUIController* _sharedInstance;

  engine::Button* _closeButton = nullptr;
  TextLocalizationController* _ageNameText = nullptr;
  engine::Button* _instagramShareButton = nullptr;
  engine::Button* _shareButton = nullptr;
  engine::SceneObject* _unusedShareButton = nullptr;
  engine::Image* _rawImage = nullptr;
  bool _isPlaying = false;
  bool _shownBeforeStart = false;
  CapturedPicture _cardPicture;
  std::unique_ptr<engine::PixelPicture> _cardTexture;
};

}  // namespace glyphora

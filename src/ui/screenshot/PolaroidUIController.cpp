/*
 * Shows a photo card of the running game and shares a picture of it. SetOnUI activates the card
 * and starts CardRoutine, which waits for the end of the frame, renders the game camera, cuts out
 * the photo and then moves the card into place. Either share button starts ShareRoutine, which
 * reads back the finished screen, crops it to the card's frame, has SaveCard write the file and
 * hands its path to the chosen share target. CloseUI hides the card and brings the HUD's item
 * buttons back. Outside callers can open the card through the HudPanelRouter entry that OnCreated
 * registers.
 */
#include "ui/screenshot/PolaroidUIController.h"

#include <string>
#include <system_error>
#include <vector>

#include "data/Constants_Glyphora.h"
#include "data/GameDataManager.h"
#include "engine/CanvasMapping.h"
#include "engine/Engine.h"
#include "engine/FindPart.h"
#include "engine/Picture.h"
#include "engine/PixelPicture.h"
#include "engine/SceneObject.h"
#include "engine/components/Button.h"
#include "engine/components/Image.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/RenderBackend.h"
#include "platform/ShareService.h"
#include "platform/share/InstagramShare.h"
#include "platform/share/ShareActionController.h"
#include "services/AudioManager.h"
#include "services/KorveltaUtility.h"
#include "services/LocalizationManager.h"
#include "services/TextLocalizationController.h"
#include "ui/dialogs/AndroidBackButtonManager.h"
#include "ui/screenshot/CardCutout.h"
#include "ui/dialogs/PopupUIController.h"
#include "ui/hud/HudPanelRouter.h"
#include "ui/hud/PlaySceneUIController.h"
#include "ui/hud/PlaySessionLink.h"
#include "ui/dialogs/VoidCallback.h"

namespace glyphora {
namespace {

// The GetController value for which CloseUI makes the HUD's controller visible again.
constexpr int kPadControl = 2;

void PlaySound(const std::string& path) { AudioManager::GetSharedInstance().PlaySimpleSound(path, 1, false); }

template <class T>
T* FindPart(engine::SceneObject& root, const std::string& path) {
  return engine::FindPart<T>(root, path, "PolaroidUIController");
}

// Without a data manager this returns 0, which differs from kPadControl, so closing the card
// leaves the controller as it is.
int ControlType() {
  const GameDataManager* data = GameDataManager::GetSharedInstance();
  return data != nullptr ? data->GetController() : 0;
}

// The screen in whole pixels.
void ScreenPixels(int& width, int& height) {
  const engine::Vec2 size = engine::Engine::Get().ScreenSize();
  width = static_cast<int>(size.x);
  height = static_cast<int>(size.y);
}

}  // namespace

PolaroidUIController* PolaroidUIController::_sharedInstance = nullptr;

// Only the base is copied. Part pointers, photo and texture are not taken over from the source;
// OnCreated looks the parts up under the copy's own owner.
PolaroidUIController::PolaroidUIController(const PolaroidUIController& other)
    : engine::ComponentOf<PolaroidUIController>(other) {}

PolaroidUIController::PolaroidUIController() = default;
PolaroidUIController::~PolaroidUIController() = default;

void PolaroidUIController::OnCreated() {
  _sharedInstance = this;
  FindParts();
  BindButtons();
  // The route can outlive this object, so it holds a handle instead of a bare pointer. When the
  // card is gone the route returns false, which tells the caller that nothing was opened.
  const engine::Handle<PolaroidUIController> self = engine::MakeHandle(this);
  HudPanelRouter::Get().screenshotCard = [self](bool isPlaying) {
    PolaroidUIController* card = self.Get();
    if (card == nullptr) return false;
    card->SetOnUI(isPlaying);
    return true;
  };
}

void PolaroidUIController::OnDestroyed() {
  // If a newer card has already registered itself, the older one leaves both the shared pointer
  // and the route alone; clearing them would cut off the live card.
  if (_sharedInstance != this) return;
  _sharedInstance = nullptr;
  HudPanelRouter::Get().screenshotCard = nullptr;
}

void PolaroidUIController::FindParts() {
  engine::SceneObject& root = Owner();
  _closeButton = FindPart<engine::Button>(root, "BackgroundImage/CloseButton");
  _ageNameText = FindPart<TextLocalizationController>(root, "BackgroundImage/AgeLabel/Text");
  _instagramShareButton = FindPart<engine::Button>(root, "BackgroundImage/ShareInstagramButton");
  // The card carries a share button for each platform. The matching one becomes _shareButton; the
  // other is kept as a plain object because OnStarted only has to switch it off.
  const bool isIPhone = engine::Engine::Get().Device().platform == platform::PlatformKind::IPhone;
  const char* const shareButton = isIPhone ? "BackgroundImage/ShareOtherButton_Apple" : "BackgroundImage/ShareOtherButton_Android";
  const char* const otherButton = isIPhone ? "BackgroundImage/ShareOtherButton_Android" : "BackgroundImage/ShareOtherButton_Apple";
  _shareButton = FindPart<engine::Button>(root, shareButton);
  _unusedShareButton = root.Find(otherButton);
  _rawImage = FindPart<engine::Image>(root, "BackgroundImage/Image_Mask");
}

void PolaroidUIController::BindButtons() {
  if (_closeButton != nullptr) _closeButton->AddListener(*this, [this] { OnCloseButton(); });
  if (_instagramShareButton != nullptr) _instagramShareButton->AddListener(*this, [this] { OnInstagramButton(); });
  if (_shareButton != nullptr) _shareButton->AddListener(*this, [this] { OnShareButton(); });
}

void PolaroidUIController::OnStarted() {
  // Exactly one share button is offered: the Instagram one when the app is there.
  const bool hasInstagram = platform::InstagramShare::GetIsInstagramInstalled();
  if (_instagramShareButton != nullptr) _instagramShareButton->Owner().SetActive(hasInstagram);
  if (_shareButton != nullptr) _shareButton->Owner().SetActive(!hasInstagram);
  if (_unusedShareButton != nullptr) _unusedShareButton->SetActive(false);
  // A card opened before its scene started stays open.
  if (!_shownBeforeStart) Hide();
}

// Moving the card as well as switching it off matters for the next opening: SetOnUI activates it
// at once, and the hidden position keeps it out of sight until CardRoutine has the photo.
void PolaroidUIController::Hide() {
  Owner().SetActive(false);
  Owner().SetLocalPosition(kHiddenPosition);
}

void PolaroidUIController::SetOnUI(bool isPlaying) {
  // OnStarted tests this flag to decide whether to hide the card, so it is set before the card is
  // activated. Opened after its start, the card gets false here.
  _shownBeforeStart = !IsStarted();
  _isPlaying = isPlaying;
  if (PlaySessionLink* session = PlaySceneUIController::CurrentSession()) session->SetOnOffEvolveMode(false);
  PlaySound("Sounds/SFX/popup");
  // The card stays out of view until its photo is ready.
  Owner().SetActive(true);
  if (_ageNameText != nullptr) {
    const GameDataManager* data = GameDataManager::GetSharedInstance();
    // With no data manager the label falls back to the name of age index 0.
    const int age = data != nullptr ? data->_playerStat._selectedAgeIndex : 0;
    _ageNameText->SetLocalizationString(Constants_Glyphora::AgeNameTextId(age));
  }
  // The position is not touched here. The routine sets it as its last step, at the end of the
  // frame or later.
  StartRoutine(CardRoutine());
  const VoidCallback back = VoidCallback::Bind(*this, &PolaroidUIController::BackButtonEvent);
  AndroidBackButtonManager& backKey = AndroidBackButtonManager::GetSharedInstance();
  // Opening twice must not leave a second handler that a later back press would run.
  backKey.RemoveBackButtonEvent(back);
  backKey.SetBackButtonEvent(back);
}

// The common way out for the close button and the back key. It also takes the back key handler
// away again; left in place, a later back press would run CloseUI on a card that is already
// hidden.
void PolaroidUIController::CloseUI() {
  Hide();
  if (ControlType() == kPadControl) PlaySceneUIController::CurrentPanels().SetControllerVisible(true);
  if (PlaySceneUIController* hud = PlaySceneUIController::GetSharedInstance()) hud->SetVisibleItemButtons(true);
  _isPlaying = false;
  // The callback is not stored, so it is bound again to the same object and method as in SetOnUI
  // to name the handler to remove.
  AndroidBackButtonManager::GetSharedInstance().RemoveBackButtonEvent(
      VoidCallback::Bind(*this, &PolaroidUIController::BackButtonEvent));
}

void PolaroidUIController::BackButtonEvent() { CloseUI(); }

void PolaroidUIController::OnCloseButton() {
  PlaySound("Sounds/SFX/button");
  CloseUI();
}

void PolaroidUIController::OnInstagramButton() {
  PlaySound("Sounds/SFX/button");
  // Sharing runs as a routine because the screen can be read only once the frame has been drawn.
  StartRoutine(ShareToInstagram());
}

void PolaroidUIController::OnShareButton() {
  PlaySound("Sounds/SFX/button");
  StartRoutine(ShareAction());
}

// Takes the photo from a separate render of the game camera, not from the finished screen as
// ShareRoutine does. The card comes up in any case: if the capture or the texture fails, it is
// shown without a photo.
engine::Routine PolaroidUIController::CardRoutine() {
  co_await engine::EndOfFrame{};
  int width = 0;
  int height = 0;
  ScreenPixels(width, height);
  engine::Engine& engine = engine::Engine::Get();
  std::vector<std::uint8_t> rgba;
  if (engine.RenderCameraToPixels(width, height, rgba)) {
    // On screens wider than about 0.75 the block passes the top of the view; the photo is cut there.
    _cardPicture = CapturedPicture::FromScreen(rgba, width, height, CaptureGeometry::CardRectInColumn(width, height));
  } else {
    platform::LogWarning("PolaroidUIController: the game view could not be captured; the card shows no photo");
    // Drops the photo of an earlier opening, so a failed capture does not show an old board.
    _cardPicture = {};
  }
  std::unique_ptr<engine::PixelPicture> texture;
  if (!_cardPicture.IsEmpty()) {
    texture = engine::PixelPicture::FromRgba(engine.Renderer(), _cardPicture.ToRgba(), _cardPicture.width,
                                             _cardPicture.height);
  }
  // The image is given its new picture, or none, before the assignment below destroys the previous
  // texture. In the reverse order the image would for a moment point at a picture that has been
  // freed.
  if (_rawImage != nullptr) _rawImage->SetPicture(texture != nullptr ? &texture->Get() : nullptr);
  _cardTexture = std::move(texture);
  Owner().SetLocalPosition({0, 0, 0});
}

// Not a coroutine itself: it hands back the routine made by ShareRoutine. Both targets share the
// same capture and file, and differ only in who receives the path at the end.
engine::Routine PolaroidUIController::ShareToInstagram() { return ShareRoutine(CaptureGeometry::ShareTarget::Instagram); }

engine::Routine PolaroidUIController::ShareAction() { return ShareRoutine(CaptureGeometry::ShareTarget::System); }

// The device's own data folder comes first, the platform's general one is the fallback. The file
// name is fixed, so each share overwrites the picture of the one before.
std::filesystem::path PolaroidUIController::ShareFilePath() {
  std::filesystem::path folder = engine::Engine::Get().Device().dataFolder;
  if (folder.empty()) folder = platform::DataFolder();
  return folder / kShareFileName;
}

engine::Routine PolaroidUIController::ShareRoutine(CaptureGeometry::ShareTarget target) {
  const std::filesystem::path path = ShareFilePath();
  // Waits until the frame is complete, so the readback holds the card as the player sees it.
  co_await engine::EndOfFrame{};
  platform::RenderBackend* renderer = engine::Engine::Get().Renderer();
  std::vector<std::uint8_t> rgba;
  int readWidth = 0;
  int readHeight = 0;
  // The size comes from the readback itself and is used for all the geometry below, so the block
  // and the pixel buffer agree even if the engine reports another screen size.
  if (renderer == nullptr || !renderer->ReadPixels(rgba, readWidth, readHeight)) {
    platform::LogWarning("PolaroidUIController: the screen could not be read; nothing is shared");
    co_return;
  }
  // The shared picture is the card's frame as it is on screen: no buttons, no bars.
  const engine::SceneObject* frame = Owner().Find("BackgroundImage");
  // Without the frame object the whole game column is shared instead.
  const PixelBlock block = frame != nullptr ? CaptureGeometry::CanvasRectOnScreen(readWidth, readHeight, frame->CanvasCenter(),
                                                                                   frame->CanvasSize())
                                            : CaptureGeometry::ColumnRect(readWidth, readHeight);
  const CapturedPicture picture = CapturedPicture::FromScreen(rgba, readWidth, readHeight, block);
  std::error_code error;
  // The error code form does not throw on a file system error. Its result is not tested, because a
  // folder that could not be made shows up as a failed write.
  std::filesystem::create_directories(path.parent_path(), error);
  // A failed write leaves no stale picture behind for the receiver to send.
  const bool isWritten = !picture.IsEmpty() && SaveCard(path, picture, block, frame, {static_cast<float>(readWidth), static_cast<float>(readHeight)});
  if (!isWritten) {
    std::filesystem::remove(path, error);
    platform::LogWarning("PolaroidUIController: the share picture could not be written to " + path.string());
  }
  if (target == CaptureGeometry::ShareTarget::Instagram) {
    platform::InstagramShare::PostToInstagram("", path);
  } else {
    platform::ShareActionController::ShareActionWithScreenShot("", "", path);
  }
  ShowShareNotice(isWritten, path);
}

// Writes the card with transparent corners when the frame's picture is at hand and the block was
// captured whole; otherwise it writes the plain screen block without alpha. Returns whether the
// file was written.
bool PolaroidUIController::SaveCard(const std::filesystem::path& path, const CapturedPicture& picture,
                                    const PixelBlock& block, const engine::SceneObject* frame, engine::Vec2 screen) {
  // The frame's picture lies over the photo, so the photo's edges stay under the frame.
  const engine::SceneObject* frameArt = frame != nullptr ? frame->Find("Frame") : nullptr;
  const engine::Image* image = frameArt != nullptr ? frameArt->GetComponent<engine::Image>() : nullptr;
  const engine::Picture* art = image != nullptr ? image->GetPicture() : nullptr;
  // Cut stretches the frame picture over the full size of the block it is given. If a 700 pixel
  // wide block had been clipped to 680, the outline would be squeezed and miss the one on screen,
  // so a clipped block is saved as it is.
  const bool isWhole = picture.width == block.width && picture.height == block.height;
  if (art == nullptr || !isWhole) return platform::SavePngRgb(path, picture.rgb, picture.width, picture.height);
  // The frame's rounded corners and shadow come from its own picture over transparency, not
  // from the screen behind the card.
  engine::Engine& engine = engine::Engine::Get();
  const engine::Color tint = image->GetColor();
  // The renderer can be dereferenced here because ShareRoutine, the caller, has already left when
  // it was null. The tint is passed on so that the edge pixels match the frame's colour on screen.
  const CardCutout cutout = CardCutout::Read(*engine.Renderer(), *art, engine.GetResources().TextureOf(*art),
                                             {tint.r, tint.g, tint.b, tint.a});
  // Only a warning: Cut still returns an opaque picture from an empty cutout, and the share goes
  // on.
  if (cutout.IsEmpty()) platform::LogWarning("PolaroidUIController: the card's frame could not be read; its corners show the screen");
  // Screen pixels per canvas unit, including the frame's own scaling. Divided by the picture's
  // pixels per canvas unit it gives screen pixels per picture pixel: 1.5 / 2 = 0.75, so a border
  // of 40 picture pixels covers 30 on screen.
  const float canvasScale = engine::CanvasMapping::ForScreen(screen).scale * frameArt->WorldScale().x;
  const std::vector<std::uint8_t> card = cutout.Cut(picture, canvasScale / art->pixelsPerCanvasUnit);
  return platform::SavePng(path, card, picture.width, picture.height);
}

void PolaroidUIController::ShowShareNotice(bool isWritten, const std::filesystem::path& path) {
  // A phone's share sheet shows itself; a share that only leaves a file says where it is, and a
  // picture that could not be written is never passed off as shared.
  if (isWritten && !platform::CurrentShareService().LeavesPictureAsFile()) return;
  PopupUIController* dialog = PopupUIController::SharedInstance();
  // With no dialog in the scene the notice is dropped; the share itself has already been handed
  // over.
  if (dialog == nullptr) return;
  LocalizationManager& texts = LocalizationManager::GetSharedInstance();
  std::string text = texts.GetLocalizedString(isWritten ? "Share_Saved" : "Share_Failed");
  // The saved text carries a "*" where the file's path goes. The failure text is shown unchanged.
  if (isWritten) text = KorveltaUtility::ReplaceAll(text, "*", path.string());
  dialog->SetOnPopupUI(texts.GetLocalizedString("Button_Share"), text, "Button_OK", VoidCallback());
}

}  // namespace glyphora

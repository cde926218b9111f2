/*
 * Shows or hides a notice strip by polling the preference store each frame. Install builds the
 * canvas from its prefab, keeps it across scene loads and attaches the component, whose OnCreated
 * finds the strip and sets its text.
 */
#include "session/SaveFailureNotice.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Text.h"
#include "platform/Log.h"

namespace glyphora {

void SaveFailureNotice::Install(engine::Engine& engine) {
  if (engine.Find("SaveNoticeCanvas") != nullptr) return;
  engine::SceneObject* canvas = engine.Instantiate(kPrefab, nullptr);
  if (canvas == nullptr) {
    platform::LogError(std::string("SaveFailureNotice: missing ") + kPrefab);
    return;
  }
  engine.DontDestroyOnLoad(*canvas);
  canvas->AddComponent<SaveFailureNotice>();
}

void SaveFailureNotice::OnCreated() {
  _notice = Owner().Find("SaveNotice");
  if (_notice == nullptr) return;
  if (engine::SceneObject* label = _notice->Find("NoticeText")) {
    if (auto* text = label->GetComponent<engine::Text>()) text->SetText(kText);
  }
  OnUpdate(0);
}

void SaveFailureNotice::OnUpdate(float) {
  if (_notice == nullptr) return;
  const bool cannotSave = !engine::Engine::Get().Preferences().CanSave();
  // Comparing with the strip's own state makes the switch and the warning happen once per change,
  // so 100 frames in a row without saving log one line.
  if (cannotSave != _notice->IsActiveSelf()) {
    _notice->SetActive(cannotSave);
    if (cannotSave) platform::LogWarning(std::string("SaveFailureNotice: ") + kText);
  }
}

}  // namespace glyphora

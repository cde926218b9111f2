#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PictureBank.h"

namespace engine {

struct Picture;

enum class FillMethod { None, Horizontal, Vertical, Radial };

// An interface picture filling its object's rect, with tint, opacity and fill amount. Without a
// picture it draws a plain rectangle of its colour. It is a pointer target unless raycast is off.
class Image final : public ComponentOf<Image> {
 public:
  const Picture* GetPicture() const { return _picture; }
  void SetPicture(const Picture* picture) { _picture = picture; }
  void SetPicture(const std::string& path);
  const std::vector<const Picture*>& Bank() const { return _bank.Pictures(); }
  void SetBank(std::vector<const Picture*> bank) { _bank.Set(std::move(bank)); }
  // Shows picture `index` of the bank; out of range shows nothing and is logged.
  void ShowBankPicture(int index);
  int BankIndex() const { return _bank.Index(); }
  // Sizes the rect to the picture's own size.
  void SetNativeSize();

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  float FillAmount() const { return _fill; }
  void SetFillAmount(float fill) { _fill = fill < 0 ? 0 : (fill > 1 ? 1 : fill); }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  bool IsRaycastTarget() const { return _raycast; }
  void SetRaycastTarget(bool raycast) { _raycast = raycast; }

  void OnCreated() override;
  void Configure(const nlohmann::json& fields) override;

 private:
  const Picture* _picture = nullptr;
  PictureBank _bank;
  Color _color;
  float _fill = 1;
  FillMethod _fillMethod = FillMethod::None;
  bool _raycast = true;
  bool _nativeSize = false;
};

}  // namespace engine

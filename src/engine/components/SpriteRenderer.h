#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PictureBank.h"

namespace engine {

struct Picture;

// Draws a picture in the world at its object's position and scale. It may carry a bank of
// pictures that controllers switch between by index.
class SpriteRenderer final : public ComponentOf<SpriteRenderer> {
 public:
  const Picture* GetPicture() const { return _picture; }
  void SetPicture(const Picture* picture) { _picture = picture; }
  void SetPicture(const std::string& path);
  const std::vector<const Picture*>& Bank() const { return _bank.Pictures(); }
  void SetBank(std::vector<const Picture*> bank) { _bank.Set(std::move(bank)); }
  // Shows picture `index` of the bank; out of range shows nothing and is logged.
  void ShowBankPicture(int index);
  int BankIndex() const { return _bank.Index(); }

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  int Order() const { return _order; }
  void SetOrder(int order) { _order = order; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool IsVisible() const { return _visible; }
  void SetVisible(bool visible) { _visible = visible; }

  void Configure(const nlohmann::json& fields) override;

 private:
  const Picture* _picture = nullptr;
  PictureBank _bank;
  Color _color;
  int _order = 0;
  bool _flipX = false;
  bool _visible = true;
};

}  // namespace engine

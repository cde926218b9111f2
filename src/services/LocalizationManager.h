#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace glyphora {

// The string table of the current interface language and its two fonts (bold and light), with
// the lookups and label-filling operations the screens use. One instance lives for the whole
// application. A table that cannot be read falls back to English, and an id one language lacks
// is taken from the English table, so the player never sees a raw id.
class LocalizationManager final : public engine::ComponentOf<LocalizationManager> {
 public:
  static constexpr int kLanguageCount = 14;
  static constexpr const char* kIndexKey = "LocalizationIndex";
  static constexpr const char* kTablePrefix = "LocalizationXML/AOT_";
  // The engine's built-in font; in this build a face that covers Latin, Cyrillic, Hangul, kana
  // and Han characters.
  static constexpr const char* kBuiltinFont = "Arial.ttf";

  // The manager; on first use it makes its own object that survives scene loads.
  static LocalizationManager& GetSharedInstance();

  // Makes `localIndex` the current language: stores it, sets its fonts, loads its table and sets
  // the number format of its texts (the device's where the device speaks that language).
  void LoadScript(int localIndex);
  // Sets the two fonts of the language with index `localCode`.
  void LoadLocalFont(int localCode);
  // The index chosen at start-up: the stored one, or on the first launch the device language's.
  int StartupLocalIndex() const;
  // LoadScript(StartupLocalIndex()).
  void LoadStartupScript();

  static std::string LocalIndexToLocalCode(int index);
  // The font a label of language `index` takes (the built-in font outside 0..13), whatever the
  // current language is: the language chooser writes each language in its own script.
  static std::string FontForLanguage(int index, bool isBold);
  // The language's name in its own language and script ("한국어", "ไทย"); empty outside 0..13.
  static std::string_view LanguageOwnName(int index);
  // Index of a device language code ("pt-BR", "zh-Hant-TW", "de"); 0 for unlisted languages.
  static int DeviceLanguageToLocalIndex(std::string_view language);

  // The translation of `strId` in the text of a string table, read without the engine (for a
  // message shown before the game starts); none when the table or the id is missing.
  static std::optional<std::string> TextFromTable(std::string_view tableText, const std::string& strId);

  int GetLocalIndex() const { return _localIndex; }
  const std::string& GetCurrentFont(bool isBold) const { return isBold ? _currBoldFont : _currLightFont; }
  // The translation of `strId`; empty (and logged) when no table has it.
  std::string GetLocalizedString(const std::string& strId);
  // Fills the label with the translation and the current font; a missing id leaves it unchanged.
  void SetLabelLocalization(const std::string& strId, bool isBold, engine::Text* uiText);
  void SetLabelLocalizationWithReplace(const std::string& strId, bool isBold, engine::Text* uiText,
                                       std::string_view oldValue, std::string_view newValue);
  int GetLocalizedTextCount() const { return static_cast<int>(_scriptDictionary.size()); }

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  using Dictionary = std::unordered_map<std::string, std::string>;

  // Reads the table of `code` into `table`; false (and logged) when it is missing or malformed.
  static bool ReadTable(const std::string& code, Dictionary& table);
  // Fills `table` from the text of a table (`path` names it in the log).
  static bool ParseTable(std::string_view text, const std::string& path, Dictionary& table);
  // The translation from the current table, else from English (logged once per id); null if none.
  const std::string* Find(const std::string& strId);
  const Dictionary& EnglishTable();

  static LocalizationManager* _sharedInstance;
  int _localIndex = -1;
  std::string _localCode = "eng";
  Dictionary _scriptDictionary;
  Dictionary _englishDictionary;
  bool _englishLoaded = false;
  std::set<std::string, std::less<>> _reportedFallbacks;
  std::string _currBoldFont = kBuiltinFont;
  std::string _currLightFont = kBuiltinFont;
};

}  // namespace glyphora

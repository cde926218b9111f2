/*
 * Turns a language index into a loaded string table, two font names and a number format, and
 * answers text lookups from that state. LoadScript does the switch and reads the table through
 * ReadTable and ParseTable. Lookups go through Find, which tries the current table and then a
 * separately kept English one; the label methods write the result and the matching font into a
 * label. Until LoadScript has run, the current table is empty and the code is "eng", so lookups
 * find nothing.
 */
#include "services/LocalizationManager.h"

#include <array>
#include <cctype>

#include <pugixml.hpp>

#include "engine/Engine.h"
#include "engine/components/Text.h"
#include "platform/Log.h"
#include "services/KorveltaUtility.h"

namespace glyphora {
namespace {

struct Language {
  // Appended to kTablePrefix to form the resource path, so "kor" is read from
  // "LocalizationXML/AOT_kor". The exact spelling counts, including the capital in "Vtm".
  const char* code;
  const char* boldFont;
  const char* lightFont;
  // The name in the language itself, so a player finds their language whatever the game shows.
  const char* ownName;
  // The locale whose number format (thousands separator) the language's texts use.
  const char* numberLocale;
};

// A row's position is the language index that is saved under kIndexKey. Reordering rows would turn
// stored choices into other languages, so a new row belongs at the end, together with a higher
// kLanguageCount and an entry in kPrimary if devices should select it.
constexpr std::array<Language, LocalizationManager::kLanguageCount> kLanguages{{
    {"eng", "Font/Roboto-Bold", "Font/Roboto-Light", "English", "en"},
    {"kor", "Font/NanumSquareEB", "Font/NanumSquareB", "한국어", "ko"},
    {"fra", "Font/Roboto-Bold", "Font/Roboto-Light", "Français", "fr"},
    {"chi_sim", "Font/NotoSansSC-Bold", LocalizationManager::kBuiltinFont, "简体中文", "zh-CN"},
    {"chi_tra", "Font/NotoSansTC-Bold", "Font/NotoSansTC-Regular", "繁體中文", "zh-TW"},
    {"jpn", "Font/NotoSansJP-Bold", "Font/NotoSansJP-Regular", "日本語", "ja"},
    {"deut", "Font/Roboto-Bold", "Font/Roboto-Light", "Deutsch", "de"},
    {"esp", "Font/Roboto-Bold", "Font/Roboto-Light", "Español", "es"},
    {"rus", "Font/Roboto-Bold", "Font/Roboto-Light", "Русский", "ru"},
    {"ita", "Font/Roboto-Bold", "Font/Roboto-Light", "Italiano", "it"},
    {"prt", "Font/Roboto-Bold", "Font/Roboto-Light", "Português", "pt-BR"},
    {"thai", "Font/NotoSansThai-Bold", "Font/NotoSansThai-Regular", "ไทย", "th"},
    {"trk", "Font/Roboto-Bold", "Font/Roboto-Light", "Türkçe", "tr"},
    {"Vtm", "Font/Roboto-Bold", "Font/Roboto-Light", "Tiếng Việt", "vi"},
}};

// These three must stay equal to the row positions in kLanguages.
constexpr int kEnglish = 0;
constexpr int kSimplifiedChinese = 3;
constexpr int kTraditionalChinese = 4;

// Has to pass before an index is cast to std::size_t: -1 would become a huge position.
bool IsLanguageIndex(int index) { return index >= 0 && index < LocalizationManager::kLanguageCount; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, and a plain char above 127 may
  // be negative, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The locale whose number format the texts of language `index` use: the device's own when the
// device speaks that language (a Swiss German device keeps its apostrophes), else the language's
// usual one, so the numbers match the language the player chose rather than the device's.
std::string NumberLocale(int index, std::string_view deviceLanguage) {
  // LoadScript uses the English table for such an index, so the numbers follow English too.
  if (!IsLanguageIndex(index)) return "en";
  const std::string_view usual = kLanguages[static_cast<std::size_t>(index)].numberLocale;
  // Cuts at the first separator, so "de-CH" and "de_CH" both give "de"; without a separator, npos
  // keeps the whole code.
  const auto primary = [](std::string_view locale) { return Lower(locale.substr(0, locale.find_first_of("-_"))); };
  return primary(deviceLanguage) == primary(usual) ? std::string(deviceLanguage) : std::string(usual);
}

// Chinese needs the script or the region to tell the two tables apart; plain "zh" has neither.
int ChineseIndex(std::string_view rest) {
  // The added hyphens let whole subtags be matched, even the first and last: "Hant-TW" becomes
  // "-hant-tw-".
  const std::string subtags = "-" + Lower(rest) + "-";
  // The script is tested before the region because it is the more exact hint: "Hans-HK" gives
  // Simplified although Hong Kong is listed as Traditional below.
  if (subtags.find("-hant-") != std::string::npos) return kTraditionalChinese;
  if (subtags.find("-hans-") != std::string::npos) return kSimplifiedChinese;
  for (const char* region : {"-tw-", "-hk-", "-mo-"}) {
    if (subtags.find(region) != std::string::npos) return kTraditionalChinese;
  }
  for (const char* region : {"-cn-", "-sg-", "-my-"}) {
    if (subtags.find(region) != std::string::npos) return kSimplifiedChinese;
  }
  return kEnglish;
}

// All text inside a node with the markup removed.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
  // Recursion keeps document order, so "Hello", a bold element holding "big", and "world" are
  // joined in the order they are read.
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      AppendInnerText(child, out);
    }
  }
}

// Drops a namespace prefix up to the last colon: "a:START" gives "START", and a name without a
// colon is returned whole.
std::string LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

}  // namespace

LocalizationManager* LocalizationManager::_sharedInstance = nullptr;

// The pointer is set by OnCreated, not here, so the dereference at the end relies on AddComponent
// having run OnCreated before it returns.
LocalizationManager& LocalizationManager::GetSharedInstance() {
  if (_sharedInstance == nullptr) {
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneObject& object = engine.CreateObject("LocalizationManager");
    engine.DontDestroyOnLoad(object);
    object.AddComponent<LocalizationManager>();
  }
  return *_sharedInstance;
}

void LocalizationManager::OnCreated() {
  _sharedInstance = this;
  // -1 marks that no language was stored yet; StartupLocalIndex then asks the device. No table is
  // loaded here.
  _localIndex = engine::Engine::Get().Preferences().GetInt(kIndexKey, -1);
}

void LocalizationManager::OnDestroyed() {
  // The check keeps an older instance, destroyed after a newer one took over, from clearing the
  // newer one's pointer.
  if (_sharedInstance == this) _sharedInstance = nullptr;
}

std::string LocalizationManager::LocalIndexToLocalCode(int index) {
  return IsLanguageIndex(index) ? kLanguages[static_cast<std::size_t>(index)].code : "eng";
}

// Splits the code at its first separator: "pt-BR" has the primary part "pt" and gives 10, while
// "zh-Hant-TW" hands "Hant-TW" to ChineseIndex and gives 4.
int LocalizationManager::DeviceLanguageToLocalIndex(std::string_view language) {
  const std::size_t cut = language.find_first_of("-_");
  const std::string primary = Lower(language.substr(0, cut));
  const std::string_view rest = cut == std::string_view::npos ? std::string_view() : language.substr(cut + 1);
  if (primary == "zh") return ChineseIndex(rest);
  // The numbers are row positions in kLanguages. 3 and 4 are absent because both Chinese tables
  // share "zh", which is resolved above.
  static constexpr std::array<std::pair<const char*, int>, 12> kPrimary{{
      {"en", 0}, {"ko", 1}, {"fr", 2}, {"ja", 5}, {"de", 6}, {"es", 7},
      {"ru", 8}, {"it", 9}, {"pt", 10}, {"th", 11}, {"tr", 12}, {"vi", 13},
  }};
  for (const auto& [code, index] : kPrimary) {
    if (primary == code) return index;
  }
  return kEnglish;
}

int LocalizationManager::StartupLocalIndex() const {
  // Returned without a range check; LoadScript copes with an index outside the table.
  if (_localIndex != -1) return _localIndex;
  return DeviceLanguageToLocalIndex(engine::Engine::Get().Device().language);
}

// LoadScript also stores the index, so the device language decides only while nothing is stored.
void LocalizationManager::LoadStartupScript() { LoadScript(StartupLocalIndex()); }

std::string LocalizationManager::FontForLanguage(int index, bool isBold) {
  if (!IsLanguageIndex(index)) return kBuiltinFont;
  const Language& language = kLanguages[static_cast<std::size_t>(index)];
  return isBold ? language.boldFont : language.lightFont;
}

// The view points at a string literal in kLanguages, so it stays valid for the whole run.
std::string_view LocalizationManager::LanguageOwnName(int index) {
  return IsLanguageIndex(index) ? kLanguages[static_cast<std::size_t>(index)].ownName : std::string_view();
}

// Changes only the names used for later fills; labels already on screen are not touched.
void LocalizationManager::LoadLocalFont(int localCode) {
  _currBoldFont = FontForLanguage(localCode, true);
  _currLightFont = FontForLanguage(localCode, false);
}

void LocalizationManager::LoadScript(int localIndex) {
  _scriptDictionary.clear();
  // Cleared with the table so that ids missing in the new language are logged again.
  _reportedFallbacks.clear();
  engine::Engine::Get().Preferences().SetInt(kIndexKey, localIndex);
  LoadLocalFont(localIndex);
  // Loading goes on after the warning: the fonts are the built-in one, the code becomes "eng" and
  // the number format English, while GetLocalIndex reports the index as given.
  if (!IsLanguageIndex(localIndex)) {
    platform::LogWarning("LocalizationManager: language index " + std::to_string(localIndex) +
                         " is outside 0.." + std::to_string(kLanguageCount - 1) + "; the English table is used");
  }
  _localCode = LocalIndexToLocalCode(localIndex);
  _localIndex = localIndex;
  KorveltaUtility::SetLocale(NumberLocale(localIndex, engine::Engine::Get().Device().language));
  if (ReadTable(_localCode, _scriptDictionary)) return;
  // When the English table itself failed there is nothing left to fall back to, and the dictionary
  // stays empty.
  if (_localCode == "eng") return;
  platform::LogWarning("LocalizationManager: the English table is used instead of \"" + _localCode + "\"");
  // Copied, so that clearing _scriptDictionary at the next switch leaves the kept English table
  // intact. Fonts and number format remain those of the chosen language.
  _scriptDictionary = EnglishTable();
}

bool LocalizationManager::ReadTable(const std::string& code, Dictionary& table) {
  // ParseTable adds nothing before its failure exits, so after this a false result always leaves
  // an empty table.
  table.clear();
  const std::string path = kTablePrefix + code;
  const std::optional<std::string> text = engine::Engine::Get().GetResources().LoadText(path);
  if (!text) {
    platform::LogError("LocalizationManager: string table \"" + path + "\" is missing");
    return false;
  }
  return ParseTable(*text, path, table);
}

// Parses the whole text for one id and returns a copy, since the table is gone when the method
// ends.
std::optional<std::string> LocalizationManager::TextFromTable(std::string_view tableText, const std::string& strId) {
  Dictionary table;
  if (!ParseTable(tableText, "the given table", table)) return std::nullopt;
  const auto it = table.find(strId);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// Expects an AOT element inside a text element; each child's name is an id and its inner text the
// translation.
bool LocalizationManager::ParseTable(std::string_view text, const std::string& path, Dictionary& table) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    platform::LogError("LocalizationManager: string table \"" + path + "\" is not XML: " + parsed.description() +
                       " at offset " + std::to_string(parsed.offset));
    return false;
  }
  const pugi::xml_node entries = document.select_node("text/AOT").node();
  if (!entries) {
    platform::LogError("LocalizationManager: string table \"" + path + "\" has no \"text/AOT\" element");
    return false;
  }
  for (const pugi::xml_node& entry : entries.children()) {
    // pugixml's default parsing already drops comments and whitespace-only text, so what arrives
    // here is stray text or CDATA.
    if (entry.type() != pugi::node_element) {
      platform::LogWarning("LocalizationManager: \"" + path + "\" holds something other than an entry in AOT; skipped");
      continue;
    }
    std::string id = LocalName(entry.name());
    std::string translation;
    AppendInnerText(entry, translation);
    // A duplicate keeps the first entry; the load goes on so every later text is still there.
    if (!table.emplace(id, std::move(translation)).second) {
      platform::LogError("LocalizationManager: \"" + path + "\" defines \"" + id + "\" twice; the first is kept");
    }
  }
  return true;
}

const LocalizationManager::Dictionary& LocalizationManager::EnglishTable() {
  if (!_englishLoaded) {
    // Set before reading, so a failed read is not repeated, and its error not logged again, at
    // every lookup.
    _englishLoaded = true;
    ReadTable("eng", _englishDictionary);
  }
  return _englishDictionary;
}

// The result points into one of the dictionaries. One from the current table dangles after the
// next LoadScript, so callers use or copy it at once.
const std::string* LocalizationManager::Find(const std::string& strId) {
  if (const auto it = _scriptDictionary.find(strId); it != _scriptDictionary.end()) return &it->second;
  if (_localCode == "eng") return nullptr;
  const Dictionary& english = EnglishTable();
  const auto it = english.find(strId);
  if (it == english.end()) return nullptr;
  // insert reports true only for an id not yet in the set, which limits the warning to one per id
  // and language load.
  if (_reportedFallbacks.insert(strId).second) {
    platform::LogWarning("LocalizationManager: \"" + strId + "\" is missing in \"" + _localCode +
                         "\"; the English text is used");
  }
  return &it->second;
}

std::string LocalizationManager::GetLocalizedString(const std::string& strId) {
  if (const std::string* translation = Find(strId)) return *translation;
  platform::LogWarning("ID does not exist. : " + strId);
  return {};
}

void LocalizationManager::SetLabelLocalization(const std::string& strId, bool isBold, engine::Text* uiText) {
  SetLabelLocalizationWithReplace(strId, isBold, uiText, {}, {});
}

void LocalizationManager::SetLabelLocalizationWithReplace(const std::string& strId, bool isBold, engine::Text* uiText,
                                                          std::string_view oldValue, std::string_view newValue) {
  const std::string* translation = Find(strId);
  if (translation == nullptr) {
    // The id is checked before the label, so the label may still be null here and needs its own
    // test.
    platform::LogWarning("ID does not exist : " + strId + " " + (uiText != nullptr ? uiText->Owner().Name() : "(no label)"));
    return;
  }
  if (uiText == nullptr) {
    platform::LogWarning("LocalizationManager: no label to show \"" + strId + "\"");
    return;
  }
  // With "@" as oldValue and "3" as newValue, "@ left" becomes "3 left".
  uiText->SetText(KorveltaUtility::ReplaceAll(*translation, oldValue, newValue));
  uiText->SetFont(GetCurrentFont(isBold));
}

}  // namespace glyphora

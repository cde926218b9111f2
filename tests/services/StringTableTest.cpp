// Checks over the string tables as shipped: every table defines the same ids, Thai and Japanese
// texts mark where their lines may break, and every id the game's code and layout files pass to the
// localization layer is defined.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/sdl/FontRuns.h"
#include "services/LocalizationManager.h"

namespace glyphora {
namespace {

const std::filesystem::path kSourceDir = GLYPHORA_SOURCE_DIR;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TableEntries {
  std::vector<std::string> ids;  // in file order
  std::map<std::string, std::string> texts;
  std::string error;
};

TableEntries ReadTable(const std::string& code) {
  TableEntries table;
  const std::filesystem::path file = kSourceDir / "assets/LocalizationXML" / ("AOT_" + code + ".xml");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(file.c_str());
  if (!parsed) {
    table.error = file.string() + ": " + parsed.description();
    return table;
  }
  const pugi::xml_node entries = document.select_node("text/AOT").node();
  if (!entries) {
    table.error = file.string() + ": no text/AOT";
    return table;
  }
  for (const pugi::xml_node& entry : entries.children()) {
    if (entry.type() != pugi::node_element) {
      table.error = file.string() + ": a child of AOT is not an entry";
      continue;
    }
    table.ids.emplace_back(entry.name());
    table.texts.emplace(entry.name(), entry.text().get());
  }
  return table;
}

std::vector<std::string> Codes() {
  std::vector<std::string> codes;
  for (int i = 0; i < LocalizationManager::kLanguageCount; ++i) codes.push_back(LocalizationManager::LocalIndexToLocalCode(i));
  return codes;
}

std::string Listed(const std::set<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += " " + id;
  return text;
}

TEST(StringTables, EveryTableDefinesExactlyTheEnglishIds) {
  const TableEntries english = ReadTable("eng");
  ASSERT_TRUE(english.error.empty()) << english.error;
  const std::set<std::string> englishIds(english.ids.begin(), english.ids.end());
  EXPECT_EQ(englishIds.size(), english.ids.size()) << "the English table repeats an id";

  for (const std::string& code : Codes()) {
    const TableEntries table = ReadTable(code);
    EXPECT_TRUE(table.error.empty()) << table.error;
    const std::set<std::string> ids(table.ids.begin(), table.ids.end());
    EXPECT_EQ(ids.size(), table.ids.size()) << code << " repeats an id";
    std::set<std::string> missing;
    std::set<std::string> extra;
    std::set_difference(englishIds.begin(), englishIds.end(), ids.begin(), ids.end(), std::inserter(missing, missing.end()));
    std::set_difference(ids.begin(), ids.end(), englishIds.begin(), englishIds.end(), std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << code << " lacks" << Listed(missing);
    EXPECT_TRUE(extra.empty()) << code << " has ids English lacks:" << Listed(extra);
  }
}

TEST(StringTables, PlaceholdersAppearAsOftenInEveryLanguage) {
  const TableEntries english = ReadTable("eng");
  for (const std::string& code : Codes()) {
    const TableEntries table = ReadTable(code);
    for (const auto& [id, text] : english.texts) {
      const auto it = table.texts.find(id);
      if (it == table.texts.end()) continue;  // reported by the id check
      for (const char mark : {'*', '@'}) {
        EXPECT_EQ(std::count(it->second.begin(), it->second.end(), mark), std::count(text.begin(), text.end(), mark))
            << code << " " << id << " uses '" << mark << "' another number of times than English";
      }
      EXPECT_FALSE(it->second.empty()) << code << " " << id << " is empty";
    }
  }
}

TEST(StringTables, BreakMarksStandBetweenShortWordsAndPhrases) {
  // Thai has no spaces between words, and a Japanese text without marks breaks between any two
  // characters: a text whose words or phrases are not marked with U+200B breaks its lines inside
  // them, so every text longer than a word or a short phrase marks them. Between two marks (or
  // spaces) stands a single word or phrase, which is short, and a mark stands between two
  // characters, never at an edge or beside a space.
  constexpr std::size_t kLongestWord = 16;
  for (const char* code : {"thai", "jpn"}) {
    const TableEntries table = ReadTable(code);
    ASSERT_EQ(table.error, "") << code;
    for (const auto& [id, text] : table.texts) {
      std::u32string word;
      char32_t previous = U' ';
      for (const char32_t c : platform::DecodeUtf8(text + " ")) {
        if (c == U'\u200B') {
          EXPECT_TRUE(previous != U' ' && previous != U'\u200B') << code << " " << id << ": a mark next to a space or another mark";
        }
        if (c == U' ' || c == U'\u200B') {
          EXPECT_LE(word.size(), kLongestWord) << code << " " << id << ": a long run without a break mark";
          if (c == U' ' && previous == U'\u200B') ADD_FAILURE() << code << " " << id << ": a mark before a space";
          word.clear();
        } else {
          word += c;
        }
        previous = c;
      }
    }
  }
}

// --- ids used by the code and the layouts ------------------------------------------------------

// String literals of `text` inside the calls of `call`, up to the call's closing parenthesis.
void CollectCallLiterals(const std::string& text, const std::string& call, std::set<std::string>& ids) {
  static const std::regex kIdLiteral("\"([A-Za-z][A-Za-z0-9_]*)\"");
  for (std::size_t at = text.find(call + "("); at != std::string::npos; at = text.find(call + "(", at + 1)) {
    std::size_t end = at + call.size();
    int depth = 0;
    for (; end < text.size(); ++end) {
      if (text[end] == '(') ++depth;
      if (text[end] == ')' && --depth == 0) break;
    }
    const std::string arguments = text.substr(at + call.size(), end - at - call.size());
    for (std::sregex_iterator it(arguments.begin(), arguments.end(), kIdLiteral), last; it != last; ++it) {
      ids.insert((*it)[1].str());
    }
  }
}

void CollectSourceIds(const std::string& text, std::set<std::string>& ids) {
  // Calls whose literal arguments are text ids (the dialog's title and text arrive translated,
  // normally through GetLocalizedString calls inside its arguments).
  for (const char* call : {"GetLocalizedString", "SetLocalizationString", "SetLocalizationStringWithReplace",
                           "SetLabelLocalization", "SetLabelLocalizationWithReplace", "Localized"}) {
    static const std::regex kFirstLiteral("^\\(\\s*\"([A-Za-z][A-Za-z0-9_]*)\"");
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
      const std::string rest = text.substr(at + std::string(call).size(), 200);
      std::smatch match;
      if (std::regex_search(rest, match, kFirstLiteral)) ids.insert(match[1].str());
    }
  }
  CollectCallLiterals(text, "SetOnPopupUI", ids);
  // Named constants of text ids ("kTitleTextId = \"Pop_Caution_Title\"").
  static const std::regex kConstant("TextId\\s*=\\s*\"([A-Za-z][A-Za-z0-9_]*)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), kConstant), last; it != last; ++it) ids.insert((*it)[1].str());
}

void CollectLayoutIds(const nlohmann::json& node, std::set<std::string>& ids) {
  if (node.is_object()) {
    if (node.value("type", "") == "TextLocalizationController") {
      if (auto it = node.find("localizationId"); it != node.end() && it->is_string()) ids.insert(it->get<std::string>());
    }
    for (const auto& [key, value] : node.items()) CollectLayoutIds(value, ids);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectLayoutIds(value, ids);
  }
}

std::map<std::string, std::set<std::string>> IdsUsedByTheGame() {
  std::map<std::string, std::set<std::string>> used;  // id → files
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    std::set<std::string> ids;
    CollectSourceIds(ReadFile(entry.path()), ids);
    for (const std::string& id : ids) used[id].insert(entry.path().lexically_relative(kSourceDir).string());
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const nlohmann::json layout = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    if (layout.is_discarded()) continue;
    std::set<std::string> ids;
    CollectLayoutIds(layout, ids);
    for (const std::string& id : ids) used[id].insert(entry.path().lexically_relative(kSourceDir).string());
  }
  return used;
}

TEST(StringTables, EveryIdTheGameUsesIsDefined) {
  const std::map<std::string, std::set<std::string>> used = IdsUsedByTheGame();
  // The scan must see the dialog's own ids and the layouts' ids, or it checks nothing.
  for (const char* known : {"Pop_Restart_Title", "Pop_Restart_No", "Main_Loading", "Button_Resume"}) {
    EXPECT_TRUE(used.contains(known)) << "the scan missed " << known;
  }
  const TableEntries english = ReadTable("eng");
  for (const auto& [id, files] : used) {
    EXPECT_TRUE(english.texts.contains(id)) << "\"" << id << "\" is used in" << Listed(files)
                                            << " but no string table defines it";
  }
}

}  // namespace
}  // namespace glyphora

/*
 * Finds resource paths in text with one regular expression and looks single names up on disk.
 * ScanTree reads each file with a wanted extension, sends C++ text through StripComments, and
 * merges what Scan returns into one sorted set without duplicates. Exists stands apart and checks
 * one such name against the asset folder.
 */
#include "ResourceNameScanner.h"

#include <fstream>
#include <regex>
#include <sstream>

std::set<std::string> ResourceNameScanner::Scan(const std::string& text) {
  // Group 1 is the path without its quotes. A literal with a backslash or line break does not
  // match. The raw string needs its own delimiter because the pattern itself contains a
  // parenthesis followed by a quote.
  static const std::regex kLiteral(R"re("((?:Sprites|Sounds|Prefabs|Font|LocalizationXML|Scenes)/[^"\\\n]*)")re");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kLiteral); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    // A literal that is joined to more text ("LocalizationXML/AOT_" + code) is only a prefix.
    size_t after = static_cast<size_t>(it->position(0) + it->length(0));
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n')) ++after;
    // Line breaks were skipped too, so a '+' at the start of the next line also marks a joined
    // literal.
    if (after < text.size() && text[after] == '+') continue;
    if (name.find_first_of("*%{") != std::string::npos) continue;
    // The name is never empty here, as a match holds at least a folder and its slash; a bare
    // "Sprites/" is dropped.
    if (name.back() == '/' || name.back() == '_') continue;
    out.insert(name);
  }
  return out;
}

// Walks the text once with a small state machine, so comment marks inside a literal are copied and
// quotes inside a comment are ignored.
std::string ResourceNameScanner::StripComments(const std::string& code) {
  std::string out;
  out.reserve(code.size());
  enum class State { Code, Line, Block, String, Char } state = State::Code;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char next = i + 1 < code.size() ? code[i + 1] : '\0';
    switch (state) {
      case State::Code:
        if (c == '/' && next == '/') {
          state = State::Line;
          ++i;
        } else if (c == '/' && next == '*') {
          state = State::Block;
          ++i;
        } else {
          if (c == '"') state = State::String;
          if (c == '\'') state = State::Char;
          out += c;
        }
        break;
      case State::Line:
        if (c == '\n') {
          state = State::Code;
          out += c;
        }
        break;
      case State::Block:
        if (c == '*' && next == '/') {
          state = State::Code;
          ++i;
        }
        break;
      case State::String:
      case State::Char:
        out += c;
        // An escaped character is copied along with its backslash, so the \" in "a\"b" does not
        // end the string.
        if (c == '\\' && next != '\0') {
          out += next;
          ++i;
        } else if ((state == State::String && c == '"') || (state == State::Char && c == '\'')) {
          state = State::Code;
        }
        break;
    }
  }
  return out;
}

std::set<std::string> ResourceNameScanner::ScanTree(const std::filesystem::path& root,
                                                    const std::vector<std::string>& extensions) {
  std::set<std::string> out;
  std::error_code ec;
  // A missing root gives an empty set, not an error.
  if (!std::filesystem::exists(root, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec || !it->is_regular_file()) continue;
    const std::string ext = it->path().extension().string();
    bool wanted = false;
    // Extensions are compared with their dot and exact case, as in ".json".
    for (const std::string& e : extensions) wanted = wanted || ext == e;
    if (!wanted) continue;
    std::ifstream in(it->path());
    std::stringstream buf;
    buf << in.rdbuf();
    const bool code = ext == ".cpp" || ext == ".h";
    for (const std::string& name : Scan(code ? StripComments(buf.str()) : buf.str())) out.insert(name);
  }
  return out;
}

bool ResourceNameScanner::Exists(const std::filesystem::path& assetDir, const std::string& name) {
  const std::filesystem::path full = assetDir / name;
  const std::filesystem::path dir = full.parent_path();
  // The closing dot makes the match end at the whole name: "Panel." fits "Panel.png" but not
  // "PanelWide.png".
  const std::string leaf = full.filename().string() + ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= leaf.size() || file.compare(0, leaf.size(), leaf) != 0) continue;
    if (file.substr(leaf.size()) == "meta.json") continue;
    if (entry.is_regular_file()) return true;
  }
  return false;
}

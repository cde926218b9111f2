#include "app/DataFolderGuard.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/TextLayout.h"
#include "platform/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/sdl/SdlMessageWindow.h"
#include "services/LocalizationManager.h"

namespace glyphora {
namespace {

constexpr const char* kEnglishTitle = "Glyphora is already running";
// The message window does not wrap its text: lines of at most this many characters (half as
// many for a run without spaces, as Chinese and Japanese are written, whose characters are wide).
constexpr std::size_t kLineLength = 56;
constexpr std::string_view kBreakMark = "\u200b";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

// Splits a word without break places into pieces of `length` characters.
std::vector<std::string> Pieces(std::string_view word, std::size_t length) {
  std::vector<std::string> pieces(1);
  std::size_t count = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!IsContinuationByte(word[i]) && count == length) {
      pieces.emplace_back();
      count = 0;
    }
    if (!IsContinuationByte(word[i])) ++count;
    pieces.back() += word[i];
  }
  return pieces;
}

// Breaks a translated text into short lines at its spaces and break marks (the marks are not
// shown).
std::string Wrapped(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    const bool isMark = text.substr(i, kBreakMark.size()) == kBreakMark;
    if (text[i] == ' ' || isMark) {
      words.push_back(word + (isMark ? "" : " "));
      word.clear();
      i += isMark ? kBreakMark.size() : 1;
      continue;
    }
    word += text[i++];
  }
  words.push_back(word);
  std::string lines;
  std::size_t lineCount = 0;
  for (const std::string& whole : words) {
    const bool hasSpace = whole.find(' ') != std::string::npos;
    for (const std::string& piece : CharacterCount(whole) > kLineLength / 2 && !hasSpace ? Pieces(whole, kLineLength / 2)
                                                                                       : std::vector<std::string>{whole}) {
      const std::size_t length = CharacterCount(piece);
      if (lineCount > 0 && lineCount + length > kLineLength) {
        while (!lines.empty() && lines.back() == ' ') lines.pop_back();
        lines += '\n';
        lineCount = 0;
      }
      lines += piece;
      lineCount += length;
    }
  }
  while (!lines.empty() && lines.back() == ' ') lines.pop_back();
  return lines;
}

struct LockTexts {
  std::string title;
  std::string text;
};

// The message in the game's language: the stored choice, else the device language's. None for
// English, or when that language's table lacks the texts.
std::optional<LockTexts> TranslatedTexts(const std::filesystem::path& dataDir, const std::filesystem::path& assetRoot,
                                         std::string_view deviceLanguage) {
  std::optional<int> index = platform::SqlitePreferenceStore::PeekInt(dataDir, LocalizationManager::kIndexKey);
  if (!index || *index < 0 || *index >= LocalizationManager::kLanguageCount) {
    index = LocalizationManager::DeviceLanguageToLocalIndex(deviceLanguage);
  }
  if (*index == 0) return std::nullopt;
  const std::filesystem::path file =
      assetRoot / (LocalizationManager::kTablePrefix + LocalizationManager::LocalIndexToLocalCode(*index) + ".xml");
  std::ifstream in(file, std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<std::string> title = LocalizationManager::TextFromTable(table, "Lock_Title");
  std::optional<std::string> text = LocalizationManager::TextFromTable(table, "Lock_Text");
  if (!title || !text) {
    platform::LogWarning("data folder lock: " + file.string() + " has no message; it is shown in English");
    return std::nullopt;
  }
  return LockTexts{std::move(*title), std::move(*text)};
}

}  // namespace

DataFolderGuard GuardDataFolder(const std::filesystem::path& dataDir, const LockMessageOptions& message) {
  platform::DataFolderLock::Attempt attempt = platform::DataFolderLock::Acquire(dataDir);
  DataFolderGuard guard;
  switch (attempt.outcome) {
    case platform::DataFolderLock::Outcome::Acquired:
      guard.lock = std::move(attempt.lock);
      guard.mayRun = true;
      break;
    case platform::DataFolderLock::Outcome::Unavailable:
      platform::LogWarning("data folder lock: " + attempt.detail + "; going on without it");
      guard.mayRun = true;
      break;
    case platform::DataFolderLock::Outcome::HeldByOther: {
      const std::string holder = attempt.detail.empty() ? std::string() : " (process " + attempt.detail + ")";
      const std::string text = "Glyphora is already running with the data folder " + dataDir.string() + holder +
                               ". Only one game at a time can keep its progress there; this one ends without "
                               "saving anything.";
      platform::LogError("data folder lock: " + text);
      if (!message.showWindow) break;
      // The message window does not wrap its text: short lines of its own.
      const std::string english = "Glyphora is already running with this data folder" + holder + ":\n" + dataDir.string() +
                                  "\n\nOnly one game at a time can keep its progress there.\n"
                                  "This one ends without saving anything.";
      const std::optional<LockTexts> translated = TranslatedTexts(dataDir, message.assetRoot, message.deviceLanguage);
      // The English lines stay below a translation, in case the desktop's message font lacks its script.
      if (translated) {
        platform::SdlMessageWindow().ShowError(engine::WithoutBreakMarks(translated->title), Wrapped(translated->text) + "\n\n" + english);
      } else {
        platform::SdlMessageWindow().ShowError(kEnglishTitle, english);
      }
      break;
    }
  }
  return guard;
}

}  // namespace glyphora

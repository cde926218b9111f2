#include "server/CopiesCommand.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>

#include "server/GameDataServer.h"
#include "server/ServerOptions.h"
#include "server/store/GameDataStore.h"

namespace glyphora_server {
namespace {

std::string UtcTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

struct CopiesArguments {
  std::string order;  // "list" or "restore"
  std::string user;   // a user name or the short digest of one, as the server's log shows it
  std::string appKey = "glyphora";
  bool appKeyGiven = false;
  std::string database;
  std::filesystem::path dataDir = ServerOptions::DefaultDataDir();
  std::int64_t id = -1;
};

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Empty when the arguments after the order are sound; else what is wrong.
std::string ParseArguments(const std::vector<std::string>& args, CopiesArguments& a) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (std::string problem = ServerOptions::MissingValue(args, i); !problem.empty()) return problem;
    const std::string& value = args[++i];
    if (name == "--user") {
      a.user = value;
    } else if (name == "--app-key") {
      a.appKey = value;
      a.appKeyGiven = true;
    } else if (name == "--db") {
      a.database = value;
    } else if (name == "--data-dir") {
      a.dataDir = value;
    } else if (name == "--id") {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), a.id);
      if (error != std::errc() || end != value.data() + value.size() || a.id < 0) return "--id needs a copy number";
    } else {
      return "unknown option " + name;
    }
  }
  if (a.user.empty() || (a.order == "restore" && a.id < 0)) {
    return "copies " + a.order + " needs --user" + (a.order == "restore" ? " and --id" : "");
  }
  return {};
}

// "player-" and eight hex digits: how the server's log names a user.
bool IsUserTag(const std::string& text) {
  constexpr std::string_view kPrefix = "player-";
  if (text.size() != kPrefix.size() + 8 || !text.starts_with(kPrefix)) return false;
  return std::all_of(text.begin() + kPrefix.size(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The user name `a.user` stands for. A digest from the log ("player-1a2b3c4d", or
// "glyphora/player-1a2b3c4d", which names the app key too) is looked up among the users with
// copies; a user whose name is the text itself counts as well. Empty with `error` set when
// no single user fits.
std::string ResolveUser(GameDataStore& store, CopiesArguments& a, std::string& error) {
  std::string tag = a.user;
  const std::size_t slash = a.user.rfind('/');
  if (slash != std::string::npos && IsUserTag(a.user.substr(slash + 1))) {
    const std::string key = a.user.substr(0, slash);
    if (a.appKeyGiven && key != a.appKey) return (error = a.user + " is of app key " + key + ", not " + a.appKey, "");
    a.appKey = key;
    tag = a.user.substr(slash + 1);
  }
  if (!IsUserTag(tag)) return a.user;
  const auto users = store.ListUsers(a.appKey);
  if (!users) return (error = "the players cannot be read", "");
  std::vector<std::string> matches;
  for (const std::string& user : *users) {
    if (GameDataServer::UserTag(a.appKey, user) == tag || user == tag) matches.push_back(user);
  }
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) return (error = "no player of app key " + a.appKey + " with copies is " + tag, "");
  return (error = tag + " fits " + std::to_string(matches.size()) + " players of app key " + a.appKey + "; give --user NAME", "");
}

int List(GameDataStore& store, const CopiesArguments& a, const std::string& user, std::ostream& out, std::ostream& err) {
  const auto copies = store.ListCopies(a.appKey, user);
  if (!copies) {
    err << "glyphora-server: the copies cannot be read\n";
    return 1;
  }
  for (const RecordCopy& copy : *copies) out << copy.id << "  " << UtcTime(copy.created) << "  " << copy.size << " chars\n";
  out << copies->size() << (copies->size() == 1 ? " copy" : " copies") << " of " << GameDataServer::UserTag(a.appKey, user)
      << (copies->empty() ? "" : "; a fetch answers the last") << "\n";
  return 0;
}

int Restore(GameDataStore& store, const CopiesArguments& a, const std::string& user, std::ostream& out, std::ostream& err) {
  switch (store.RestoreCopy(a.appKey, user, a.id)) {
    case StoreStatus::Ok: out << "copy " << a.id << " is now the newest copy\n"; return 0;
    case StoreStatus::NotFound: err << "glyphora-server: the player has no copy " << a.id << "\n"; return 1;
    default: err << "glyphora-server: the copy cannot be restored\n"; return 1;
  }
}

}  // namespace

int CopiesCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (std::any_of(args.begin(), args.end(), IsHelp)) {
    out << ServerOptions::Usage();
    return 0;
  }
  if (args.empty() || (args[0] != "list" && args[0] != "restore")) {
    err << "glyphora-server: copies needs list or restore\n" << ServerOptions::Usage();
    return 2;
  }
  CopiesArguments a;
  a.order = args[0];
  if (const std::string problem = ParseArguments(args, a); !problem.empty()) {
    err << "glyphora-server: " << problem << "\n";
    return 2;
  }
  std::string error;
  // Only a store that exists: a mistyped --data-dir must not look like a server with no copies.
  std::unique_ptr<GameDataStore> store = GameDataStore::Open(a.database, a.dataDir, error, GameDataStore::Opening::ExistingOnly);
  if (!store) {
    err << "glyphora-server: " << error << "\n";
    return 1;
  }
  const std::string user = ResolveUser(*store, a, error);
  if (user.empty()) {
    err << "glyphora-server: " << error << "\n";
    return 1;
  }
  return a.order == "list" ? List(*store, a, user, out, err) : Restore(*store, a, user, out, err);
}

}  // namespace glyphora_server

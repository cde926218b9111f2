#include "server/CopiesCommand.h"

#include <charconv>
#include <ctime>
#include <memory>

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

}  // namespace

int CopiesCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || (args[0] != "list" && args[0] != "restore")) {
    err << "glyphora-server: copies needs list or restore\n" << ServerOptions::Usage();
    return 2;
  }
  std::string user;
  std::string appKey = "glyphora";
  std::string database;
  std::filesystem::path dataDir = ServerOptions::DefaultDataDir();
  std::int64_t id = -1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i + 1 >= args.size()) {
      err << "glyphora-server: " << args[i] << " needs a value\n";
      return 2;
    }
    const std::string& name = args[i];
    const std::string& value = args[++i];
    if (name == "--user") user = value;
    else if (name == "--app-key") appKey = value;
    else if (name == "--db") database = value;
    else if (name == "--data-dir") dataDir = value;
    else if (name == "--id") {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
      if (error != std::errc() || end != value.data() + value.size() || id < 0) {
        err << "glyphora-server: --id needs a copy number\n";
        return 2;
      }
    } else {
      err << "glyphora-server: unknown option " << name << "\n";
      return 2;
    }
  }
  if (user.empty() || (args[0] == "restore" && id < 0)) {
    err << "glyphora-server: copies " << args[0] << " needs --user" << (args[0] == "restore" ? " and --id" : "") << "\n";
    return 2;
  }
  std::string error;
  std::unique_ptr<GameDataStore> store = GameDataStore::Open(database, dataDir, error);
  if (!store) {
    err << "glyphora-server: " << error << "\n";
    return 1;
  }
  if (args[0] == "list") {
    const auto copies = store->ListCopies(appKey, user);
    if (!copies) {
      err << "glyphora-server: the copies cannot be read\n";
      return 1;
    }
    for (const RecordCopy& copy : *copies) out << copy.id << "  " << UtcTime(copy.created) << "  " << copy.size << " chars\n";
    out << copies->size() << (copies->size() == 1 ? " copy" : " copies") << (copies->empty() ? "" : "; a fetch answers the last") << "\n";
    return 0;
  }
  switch (store->RestoreCopy(appKey, user, id)) {
    case StoreStatus::Ok: out << "copy " << id << " is now the newest copy\n"; return 0;
    case StoreStatus::NotFound: err << "glyphora-server: the player has no copy " << id << "\n"; return 1;
    default: err << "glyphora-server: the copy cannot be restored\n"; return 1;
  }
}

}  // namespace glyphora_server

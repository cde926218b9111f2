/*
 * Tests the player identity kept in a local folder: an id and a secret, made at the first sign-in
 * and read back at later ones. A second service object on the same folder plays the part of a
 * restarted program. The cases cover damaged files, folders that cannot be written, file
 * permissions, and replacing the identity as a whole or not at all.
 */
#include "platform/games/LocalGamesService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Signs in and returns the id, which is empty after a failure. The callback has to run before
// Authenticate returns, since the flags it sets are checked right after, and its answer must agree
// with IsSignedIn.
std::string SignIn(LocalGamesService& service) {
  bool result = false;
  bool called = false;
  service.Authenticate([&](bool success) {
    called = true;
    result = success;
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(result, service.IsSignedIn());
  return service.LocalUserId();
}

// Returns the first line without its newline, or an empty string when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  return text;
}

TEST(LocalGamesServiceTest, MakesAnIdOnceAndKeepsItAcrossStarts) {
  TempFolder folder;
  // The "data" subfolder is not created by the test, so signing in has to make it. Construction
  // alone signs nobody in and leaves the id empty.
  LocalGamesService first(folder / "data");
  EXPECT_FALSE(first.IsSignedIn());
  EXPECT_EQ(first.LocalUserId(), "");
  const std::string id = SignIn(first);
  EXPECT_TRUE(LocalGamesService::IsValidId(id)) << id;
  EXPECT_EQ(ReadFile(folder / "data" / LocalGamesService::kIdFileName), id);
  LocalGamesService second(folder / "data");
  EXPECT_EQ(SignIn(second), id);
  EXPECT_NE(LocalGamesService::NewId(), LocalGamesService::NewId());
}

TEST(LocalGamesServiceTest, AKeptFileWithoutAnIdIsMovedAsideNotOverwritten) {
  SetLogEcho(false);
  TempFolder folder;
  {
    std::ofstream out(folder / LocalGamesService::kIdFileName);
    out << "not an id\n";
  }
  LocalGamesService service(folder.Path());
  const std::string id = SignIn(service);
  EXPECT_TRUE(LocalGamesService::IsValidId(id));
  // The unusable content survives under the .bad name while a new id takes its place.
  EXPECT_EQ(ReadFile(folder / "player-id.txt.bad"), "not an id");
  EXPECT_TRUE(LogContains("moved to"));
  SetLogEcho(true);
}

TEST(LocalGamesServiceTest, SignInFailsWhenSwitchedOffOrTheIdCannotBeWritten) {
  SetLogEcho(false);
  TempFolder folder;
  // With false as the second argument sign-in fails and leaves no id file behind.
  LocalGamesService off(folder.Path(), false);
  EXPECT_EQ(SignIn(off), "");
  EXPECT_FALSE(off.IsSignedIn());
  EXPECT_FALSE(std::filesystem::exists(folder / LocalGamesService::kIdFileName));

  // Without write permission existing entries can be looked up but no new file can be created.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root is not held back by permission bits, so the write would succeed and the expectation could
  // not hold.
  if (::geteuid() != 0) {
    LocalGamesService readOnly(folder.Path());
    EXPECT_EQ(SignIn(readOnly), "");
    EXPECT_TRUE(LogContains("cannot be written"));
  }
  SetLogEcho(true);
}

std::filesystem::perms Permissions(const std::filesystem::path& file) {
  return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
}

TEST(LocalGamesServiceTest, KeepsASecretBesideTheIdAndBothFilesPrivate) {
  TempFolder folder;
  {
    // An id file of an older installation, readable by everybody.
    std::ofstream out(folder / LocalGamesService::kIdFileName);
    out << "local-0123456789abcdef0123456789abcdef\n";
  }
  // Starting from 0644 shows that an existing file is tightened to 0600 and not just newly made
  // ones.
  std::filesystem::permissions(folder / LocalGamesService::kIdFileName, std::filesystem::perms(0644));
  LocalGamesService first(folder.Path());
  EXPECT_EQ(SignIn(first), "local-0123456789abcdef0123456789abcdef");
  // Only the id existed beforehand, so the secret was added at this sign-in without changing the
  // id.
  const std::string secret = first.LocalUserSecret();
  EXPECT_TRUE(LocalGamesService::IsValidSecret(secret)) << secret;
  EXPECT_EQ(ReadFile(folder / LocalGamesService::kSecretFileName), secret);
  for (const char* name : {LocalGamesService::kIdFileName, LocalGamesService::kSecretFileName}) {
    EXPECT_EQ(Permissions(folder / name), std::filesystem::perms(0600)) << name;
  }
  LocalGamesService second(folder.Path());
  SignIn(second);
  EXPECT_EQ(second.LocalUserSecret(), secret);
  EXPECT_NE(LocalGamesService::NewSecret(), LocalGamesService::NewSecret());
}

TEST(LocalGamesServiceTest, AdoptsAValidIdentityAndKeepsThePreviousOne) {
  TempFolder folder;
  LocalGamesService service(folder.Path());
  const std::string oldId = SignIn(service);
  const std::string oldSecret = service.LocalUserSecret();
  const std::string id = LocalGamesService::NewId();
  const std::string secret = LocalGamesService::NewSecret();
  // One valid half is not enough: a bad id with a good secret and a good id with a bad secret are
  // both refused, and the current id stays.
  EXPECT_FALSE(service.AdoptIdentity("someone", secret));
  EXPECT_FALSE(service.AdoptIdentity(id, "short"));
  EXPECT_EQ(service.LocalUserId(), oldId);
  ASSERT_TRUE(service.AdoptIdentity(id, secret));
  EXPECT_EQ(service.LocalUserId(), id);
  EXPECT_EQ(service.LocalUserSecret(), secret);
  // The replaced pair stays on disk under .previous names, so the old identity can still be
  // recovered.
  EXPECT_EQ(ReadFile(folder / "player-id.txt.previous"), oldId);
  EXPECT_EQ(ReadFile(folder / "player-secret.txt.previous"), oldSecret);
  LocalGamesService restarted(folder.Path());
  EXPECT_EQ(SignIn(restarted), id);
  EXPECT_EQ(restarted.LocalUserSecret(), secret);
}

// A restore that cannot store the new identity leaves the one in use whole: the old id beside
// a new secret would be refused by the server.
TEST(LocalGamesServiceTest, AnAdoptionThatCannotBeStoredChangesNothing) {
  SetLogEcho(false);
  const struct {
    const char* name;
    const char* blocked;  // made a directory holding a file, so the id file cannot be written there
  } cases[] = {
      {"the id's new file cannot be written", "player-id.txt.tmp"},
      {"the id file cannot be replaced", "player-id.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases expect the same message, so the first one's must not satisfy the second.
    ClearLog();
    TempFolder folder;
    LocalGamesService service(folder.Path());
    const std::string oldId = SignIn(service);
    const std::string oldSecret = service.LocalUserSecret();
    const std::filesystem::path blocked = folder / c.blocked;
    // In the second case this deletes the real id file to make room for the directory; in the
    // first there is normally nothing to delete.
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    // The file inside keeps the directory from being removed or replaced by a plain rename.
    std::ofstream(blocked / "keep") << "x";

    EXPECT_FALSE(service.AdoptIdentity(LocalGamesService::NewId(), LocalGamesService::NewSecret()));
    EXPECT_EQ(service.LocalUserId(), oldId);
    EXPECT_EQ(service.LocalUserSecret(), oldSecret);
    EXPECT_EQ(ReadFile(folder / LocalGamesService::kSecretFileName), oldSecret);
    // The secret's temporary file must be gone too, so no half of the refused identity stays
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "player-secret.txt.tmp"));
    EXPECT_TRUE(LogContains("the identity cannot be taken over"));

    std::filesystem::remove_all(blocked);
    // Needed when the id file itself was blocked: the test deleted it above, and the restart below
    // has to find the old id.
    if (!std::filesystem::exists(folder / LocalGamesService::kIdFileName)) {
      std::ofstream(folder / LocalGamesService::kIdFileName) << oldId << "\n";
    }
    LocalGamesService restarted(folder.Path());
    EXPECT_EQ(SignIn(restarted), oldId);
    EXPECT_EQ(restarted.LocalUserSecret(), oldSecret);
  }
  SetLogEcho(true);
}

}  // namespace
}  // namespace platform

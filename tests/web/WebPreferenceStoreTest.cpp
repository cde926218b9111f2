/*
 * Checks that a preference store keeps its typed values in one text and finds them again when it
 * is reopened. The store reaches its storage through three functions that read the text, write it
 * and put a bad one aside, and a fake supplies them from plain members. The tests change values
 * through one store, then mostly open a second on the same fake to see what was really kept, as
 * the first would also answer from memory.
 */
#include "platform/web/WebPreferenceStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace platform {
namespace {

// The page's local storage as the store sees it: one kept text, what was kept aside, and a
// switch that makes writes fail (a full quota).
struct FakeStorage {
  std::optional<std::string> text;
  std::vector<std::string> aside;
  bool failing = false;
  int writes = 0;

  // The functions capture this, so the fake must outlive the stores made from it. Stores opened on
  // one fake share its text.
  StoredText Handle() {
    return StoredText{[this] { return text; },
                      [this](const std::string& t) {
                        // A refused write leaves the old text in place and is not counted.
                        if (failing) return false;
                        ++writes;
                        text = t;
                        return true;
                      },
                      [this](const std::string& t) {
                        aside.push_back(t);
                        return true;
                      }};
  }
};

TEST(WebPreferenceStoreTest, ValuesSurviveAReopenWithTheirTypes) {
  FakeStorage storage;
  {
    WebPreferenceStore store(storage.Handle());
    EXPECT_TRUE(store.SetInt("BuildingLevel", 5));
    EXPECT_TRUE(store.SetString("UndoData", "0,2,4|18"));
    EXPECT_TRUE(store.SetString("Empty", ""));
    EXPECT_TRUE(store.SetInt("Gone", 1));
    EXPECT_TRUE(store.DeleteKey("Gone"));
    EXPECT_TRUE(store.CopyKey("UndoData", "PrevUndoData"));
  }
  const WebPreferenceStore reopened(storage.Handle());
  EXPECT_EQ(reopened.GetInt("BuildingLevel", 0), 5);
  EXPECT_EQ(reopened.GetString("UndoData", "?"), "0,2,4|18");
  EXPECT_EQ(reopened.GetString("PrevUndoData", "?"), "0,2,4|18");
  // An empty text is a kept value with a type, not a missing key.
  EXPECT_EQ(reopened.TypeOf("Empty"), PreferenceStore::ValueType::Text);
  EXPECT_FALSE(reopened.HasKey("Gone"));
  // A key of the other type reads as the default.
  EXPECT_EQ(reopened.GetString("BuildingLevel", "none"), "none");
  EXPECT_EQ(reopened.GetInt("UndoData", -1), -1);
  EXPECT_EQ(reopened.TypeOf("BuildingLevel"), PreferenceStore::ValueType::Int);
}

TEST(WebPreferenceStoreTest, AGroupIsKeptWholeWhenTheOutermostGroupEnds) {
  FakeStorage storage;
  WebPreferenceStore store(storage.Handle());
  store.BeginGroup();
  store.SetString("UndoData", "a");
  store.BeginGroup();
  store.SetString("PrevScoreData", "b");
  // Ending the inner group succeeds without writing. The second EndGroup closes the outer one and
  // writes both keys at once.
  EXPECT_TRUE(store.EndGroup());
  EXPECT_EQ(storage.writes, 0) << "nothing is kept before the outermost group ends";
  EXPECT_TRUE(store.EndGroup());
  EXPECT_EQ(storage.writes, 1);
  const WebPreferenceStore reopened(storage.Handle());
  EXPECT_EQ(reopened.GetString("UndoData", ""), "a");
  EXPECT_EQ(reopened.GetString("PrevScoreData", ""), "b");
}

TEST(WebPreferenceStoreTest, AFailedWriteIsReportedAndTheNextCommitKeepsEverything) {
  FakeStorage storage;
  WebPreferenceStore store(storage.Handle());
  ASSERT_TRUE(store.SetInt("A", 1));
  storage.failing = true;
  EXPECT_FALSE(store.SetInt("B", 2));
  EXPECT_FALSE(store.CanSave());
  EXPECT_EQ(store.GetInt("B", 0), 2) << "the value stays in memory";
  storage.failing = false;
  // Each write carries the whole store, so the one made for C also brings B, which had stayed in
  // memory only.
  EXPECT_TRUE(store.SetInt("C", 3));
  EXPECT_TRUE(store.CanSave());
  const WebPreferenceStore reopened(storage.Handle());
  EXPECT_EQ(reopened.GetInt("A", 0), 1);
  EXPECT_EQ(reopened.GetInt("B", 0), 2);
  EXPECT_EQ(reopened.GetInt("C", 0), 3);
}

TEST(WebPreferenceStoreTest, AnUnreadableTextIsKeptAsideAndAFreshStoreStarts) {
  // The three texts fail at different depths: no JSON at all, JSON that is not an object, and an
  // object whose "int" entry is a number.
  for (const char* kept : {"not json", "[1, 2]", "{\"int\": 5, \"text\": {}}"}) {
    SCOPED_TRACE(kept);
    FakeStorage storage;
    storage.text = kept;
    WebPreferenceStore store(storage.Handle());
    EXPECT_FALSE(store.HasKey("int"));
    // The old text has to be put aside before the first write, which would replace it.
    ASSERT_EQ(storage.aside.size(), 1u);
    EXPECT_EQ(storage.aside[0], kept);
    EXPECT_TRUE(store.SetInt("A", 1));
  }
}

}  // namespace
}  // namespace platform

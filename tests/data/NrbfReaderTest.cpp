/*
 * Feeds byte streams to NrbfReader and checks either the record and missing members it returns or
 * the error it gives. The streams are stored fixtures, streams assembled record by record with the
 * builder, or fixtures with bytes overwritten or cut off. Each goes through Read, and a test looks
 * at IsOk before it touches the value or the error. Errors are compared by fragment, so rewording
 * a message in the reader can break a test here.
 */
#include "data/NrbfReader.h"

#include <gtest/gtest.h>

#include "NrbfFixtures.h"
#include "NrbfStreamBuilder.h"

namespace glyphora {
namespace {

using Builder = NrbfStreamBuilder;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

Result<NrbfReader::Outcome> Read(const std::vector<std::uint8_t>& bytes) { return NrbfReader::ReadPlayerStatistics(bytes); }

// ---- Records written by the shipped runtime -------------------------------------------------

struct FixtureCase {
  // Selects the stored bytes and the expected record, and becomes the test's suffix, so it may
  // hold only letters, digits and underscores.
  const char* name;
  std::vector<std::string> missingMembers;
};

class StoredFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(StoredFixture, ReadsWhatTheWritingRuntimeReadsBack) {
  const FixtureCase& fixture = GetParam();
  const auto result = Read(fixtures::RecordBytes(fixture.name));
  ASSERT_TRUE(result.IsOk()) << result.Error();
  EXPECT_EQ(result.Value().record, fixtures::ExpectedRecord(fixture.name));
  EXPECT_EQ(result.Value().missingMembers, fixture.missingMembers);
}

// A missing member is not an error: no_reward_member still reads, and the outcome names the absent
// list. The other fixtures must report nothing missing.
INSTANTIATE_TEST_SUITE_P(NrbfReader, StoredFixture,
                         ::testing::Values(FixtureCase{"fresh", {}}, FixtureCase{"exact_capacity", {}},
                                           FixtureCase{"six_ages", {}}, FixtureCase{"seven_ages", {}},
                                           FixtureCase{"short_inner", {}},
                                           FixtureCase{"no_reward_member", {"_unlockBuildingRewardIndex"}},
                                           FixtureCase{"extra_member", {}}, FixtureCase{"empty_lists", {}},
                                           FixtureCase{"empty_inner", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, RefusesARootOfAnotherClass) {
  const auto result = Read(fixtures::RecordBytes("other_class"));
  ASSERT_FALSE(result.IsOk());
  EXPECT_NE(result.Error().find("\"PlayerSettings\", not a player record"), std::string::npos) << result.Error();
}

// ---- Streams a standard writer would not produce, but the format allows --------------------

const std::string kBoolList =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=2.0.5.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e]]";
const std::string kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.5.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e]]";
const std::string kListList =
    "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.5.0, "
    "Culture=neutral, PublicKeyToken=7cec85d7bea7798e]], mscorlib, Version=2.0.5.0, Culture=neutral, "
    "PublicKeyToken=7cec85d7bea7798e]]";
// Must stay below kIntList: strings in one source file are initialized in the order of their
// definitions, and this one is built from that one.
const std::string kListArray = kIntList + "[]";

// Arrays before the lists that use them, forward references, an inline list whose layout a
// later inner list reuses, an untyped class with typed primitive records, libraries in the
// middle, other version texts, extra members of many kinds, a non-system list class, an
// object array with a shared element and null slots, and a binary array of primitives.
TEST(NrbfReader, AcceptsAnyLayoutTheFormatAllows) {
  // Ids tie the pieces together. Root 1 points at lists 10 and 30 and holds list 12 inline; list
  // 10 uses array 20, list 12 array 21 and list 30 array 31, whose slots point at list 40, which
  // uses array 41.
  Builder s;
  // Four slots for a list whose size will be 2, so only {true, false} may reach the record.
  s.Header(1).BoolArray(20, {true, false, false, false});
  s.Library(7, "Other.Scripts, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null");
  // The values follow in exactly this member order with no names between them, so even an unknown
  // member has to be read by its type to find where the next one begins. The final 7 is the
  // library id.
  s.ClassWithTypes(1, "PlayerStatistics",
                   {Builder::Int32Member("_bestScore"), Builder::SystemClassMember("_isAgeUnlock", kBoolList),
                    Builder::SystemClassMember("_unlockBuildingIndex", kIntList), {"_nickname", BinaryType::String, PrimitiveType::None, {}, 0},
                    {"_ratio", BinaryType::Primitive, PrimitiveType::Double, {}, 0},
                    {"_boxed", BinaryType::Object, PrimitiveType::None, {}, 0},
                    {"_legacy", BinaryType::Class, PrimitiveType::None, "LegacyThing", 7},
                    Builder::ArrayMember("_initials", PrimitiveType::Char),
                    Builder::SystemClassMember("_unlockBuildingRewardIndex", kListList), Builder::Int32Member("_selectedAgeIndex"),
                    Builder::Int32Member("_rewindItemCount"), Builder::Int32Member("_clearItemCount"),
                    Builder::Int32Member("_levelUpItemCount"), Builder::BoolMember("_isAdViewSort")},
                   7);
  s.Int32(4321).Reference(10);
  // A whole list as the member's value. Size 3 over array 21, {3, 4, 5, 0}, gives {3, 4, 5}; the 9
  // is the version and does not reach the record.
  s.ClassWithTypes(12, kIntList, Builder::ListMembers(Builder::ArrayMember("", PrimitiveType::Int32))).Reference(21).Int32(3).Int32(9);
  s.StringObject(13, "Ada");
  for (int i = 0; i < 8; ++i) s.Byte(0x11);  // _ratio
  s.Record(RecordType::MemberPrimitiveTyped).Byte(static_cast<std::uint8_t>(PrimitiveType::Int64));
  for (int i = 0; i < 8; ++i) s.Byte(0x22);  // _boxed
  s.Null();                                  // _legacy
  // The length counts characters, not bytes: 2 here covers three bytes, so skipping a fixed width
  // per character would lose the position.
  s.Record(RecordType::ArraySinglePrimitive).Int32(14).Int32(2).Byte(static_cast<std::uint8_t>(PrimitiveType::Char));
  s.Byte('A').Byte(0xC3).Byte(0xA9);  // "A" and a two-byte character
  s.Reference(30).Int32(6).Int32(1).Int32(2).Int32(3).Byte(1);
  // Without declared types even the size and version must be records of their own, hence
  // TypedInt32 where list 12 has a bare Int32.
  s.ClassWithoutTypes(10, kBoolList, Builder::ListMembers({})).Reference(20).TypedInt32(2).TypedInt32(2);
  s.IntArray(21, {3, 4, 5, 0});
  s.Library(8, "mscorlib, Version=2.0.5.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e");
  s.ClassWithTypes(30, kListList, Builder::ListMembers(Builder::SystemClassMember("", kListArray)), 8).Reference(31).Int32(3).Int32(3);
  // Two references, a null and a run of three nulls fill 2 + 1 + 3 = 6 slots. Size 3 keeps the
  // first three: {7, 8}, an empty list for the null, and {7, 8} again from the shared object.
  s.Record(RecordType::ArraySingleObject).Int32(31).Int32(6).Reference(40).Null().Reference(40).Nulls256(3);
  // Takes its member names and types from object 12, so bare Int32 values are right for size and
  // version.
  s.ClassWithId(40, 12).Reference(41).Int32(2).Int32(2);
  s.Record(RecordType::BinaryArray).Int32(41).Byte(0).Int32(1).Int32(2);
  s.Byte(static_cast<std::uint8_t>(BinaryType::Primitive)).Byte(static_cast<std::uint8_t>(PrimitiveType::Int32)).Int32(7).Int32(8);
  s.End();

  const auto result = Read(s.Bytes());
  ASSERT_TRUE(result.IsOk()) << result.Error();
  PlayerStatistics expected;
  expected._isAgeUnlock = {true, false};
  expected._unlockBuildingIndex = {3, 4, 5};
  expected._unlockBuildingRewardIndex = {{7, 8}, {}, {7, 8}};
  expected._selectedAgeIndex = 6;
  expected._rewindItemCount = 1;
  expected._clearItemCount = 2;
  expected._levelUpItemCount = 3;
  expected._bestScore = 4321;
  expected._isAdViewSort = true;
  EXPECT_EQ(result.Value().record, expected);
  EXPECT_TRUE(result.Value().missingMembers.empty());
}

// The root after the objects it refers to, null lists, and a storage array of 2^31 - 1 slots
// that are nearly all one run of nulls: read without allocating for the empty slots.
TEST(NrbfReader, ReadsNullListsAndLongNullRunsWithoutAllocatingForThem) {
  Builder s;
  s.Header(1).Library(2, nrbf::kScriptLibrary);
  s.ClassWithTypes(3, nrbf::kIntListListClass, Builder::ListMembers(Builder::SystemClassMember("", nrbf::kIntListArrayClass)));
  s.Reference(4).Int32(2).Int32(2);
  s.Record(RecordType::BinaryArray).Int32(4).Byte(0).Int32(1).Int32(0x7FFFFFFF);
  s.Byte(static_cast<std::uint8_t>(BinaryType::SystemClass)).String(nrbf::kIntListClass);
  // One reference, one null and a run of 2147483645 nulls fill the 2147483647 slots exactly.
  s.Reference(5).Null().Nulls(0x7FFFFFFF - 2);
  s.ClassWithTypes(5, nrbf::kIntListClass, Builder::ListMembers(Builder::ArrayMember("", PrimitiveType::Int32))).Reference(6).Int32(1).Int32(1);
  s.IntArray(6, {9});
  s.ClassWithTypes(1, "PlayerStatistics",
                   {Builder::SystemClassMember("_isAgeUnlock", nrbf::kBoolListClass),
                    Builder::SystemClassMember("_unlockBuildingIndex", nrbf::kIntListClass),
                    Builder::SystemClassMember("_unlockBuildingRewardIndex", nrbf::kIntListListClass)},
                   2);
  // The two nulls belong to declared members, so they read as empty lists; only the six members
  // the class record leaves out count as missing.
  s.Null().Null().Reference(3).End();

  const auto result = Read(s.Bytes());
  ASSERT_TRUE(result.IsOk()) << result.Error();
  const PlayerStatistics& record = result.Value().record;
  EXPECT_TRUE(record._isAgeUnlock.empty());
  EXPECT_TRUE(record._unlockBuildingIndex.empty());
  EXPECT_EQ(record._unlockBuildingRewardIndex, (std::vector<std::vector<std::int32_t>>{{9}, {}}));
  EXPECT_EQ(result.Value().missingMembers,
            (std::vector<std::string>{"_selectedAgeIndex", "_rewindItemCount", "_clearItemCount", "_levelUpItemCount",
                                      "_bestScore", "_isAdViewSort"}));
}

// ---- Damaged and hostile streams ------------------------------------------------------------

// Byte offsets in the exact_capacity stream (see exact_capacity.dump.txt).
constexpr std::size_t kLibraryNameLength = 0x0016;
constexpr std::size_t kRootMemberCount = 0x006F;
// Points at the object id, one past the reference's record byte, so a patch changes the target and
// leaves the record type intact.
constexpr std::size_t kRootAgeUnlockRef = 0x0315;
constexpr std::size_t kBoolListItemsRef = 0x03E0;
constexpr std::size_t kBoolListSize = 0x03E4;
constexpr std::size_t kIntListItemsRef = 0x0491;
constexpr std::size_t kListListSize = 0x063A;
constexpr std::size_t kBoolArrayLength = 0x0647;
// Follows from the bool array's length field: 4 length bytes, 1 type byte, 8 values and the next
// record byte give 0x0647 + 14 = 0x0655.
constexpr std::size_t kIntArrayId = 0x0655;
constexpr std::size_t kListArrayLength = 0x0688;
constexpr std::size_t kFirstInnerListRef = 0x070D;

// Overwrites four bytes in place, low byte first: 99 becomes 63 00 00 00. Precondition: offset + 3
// lies inside the buffer.
void PatchInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

struct PatchCase {
  const char* name;
  std::size_t offset;
  std::int32_t value;
  const char* expectedError;
};

class PatchedStream : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PatchedStream, IsRefusedWithTheReason) {
  std::vector<std::uint8_t> bytes = fixtures::RecordBytes("exact_capacity");
  PatchInt32(bytes, GetParam().offset, GetParam().value);
  const auto result = Read(bytes);
  ASSERT_FALSE(result.IsOk());
  EXPECT_NE(result.Error().find(GetParam().expectedError), std::string::npos) << result.Error();
}

// StringPastTheEnd hits a length stored in 7-bit groups, so the bytes FF FF FF 7F read as
// 268435455 and the expected text stops before the number. The length of an object array cannot be
// refused up front, because null runs may fill it; that case fails only once the bytes run out.
// Object 6 serves two cases: wrong storage for the int list, and an id already taken when the int
// array claims it.
INSTANTIATE_TEST_SUITE_P(
    NrbfReader, PatchedStream,
    ::testing::Values(
        PatchCase{"ArrayOf2To31Entries", kBoolArrayLength, 0x7FFFFFFF, "array of 2147483647 values passes the end"},
        PatchCase{"ObjectArrayOf2To31Slots", kListArrayLength, 0x7FFFFFFF, "stream ends inside an object"},
        PatchCase{"ListSizeBeyondItsArray", kBoolListSize, 9, "_isAgeUnlock claims 9 entries but its storage holds 8"},
        PatchCase{"ListOfListsSizeBeyondItsArray", kListListSize, 9, "claims 9 entries but its storage holds 8"},
        PatchCase{"AbsurdListOfListsSize", kListListSize, 0x7FFFFFFF, "claims 2147483647 inner lists"},
        PatchCase{"NegativeListSize", kBoolListSize, -1, "negative size"},
        PatchCase{"ReferenceToMissingObject", kBoolListItemsRef, 99, "refers to missing object 99"},
        PatchCase{"ListHoldingItself", kBoolListItemsRef, 3, "reference cycle through object 3"},
        PatchCase{"RecordHoldingItself", kRootAgeUnlockRef, 1, "reference cycle through object 1"},
        PatchCase{"InnerListSlotHoldingTheOuterList", kFirstInnerListRef, 5, "reference cycle through object 5"},
        PatchCase{"ListWithStorageOfAnotherType", kIntListItemsRef, 6, "not an array of the list's element type"},
        PatchCase{"ObjectDefinedTwice", kIntArrayId, 6, "object id 6 defined twice"},
        PatchCase{"ClassClaiming2To31Members", kRootMemberCount, 0x7FFFFFFF, "claims 2147483647 members"},
        PatchCase{"StringPastTheEnd", kLibraryNameLength, 0x7FFFFFFF, "string of"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, RefusesEveryTruncationOfAValidStream) {
  const std::vector<std::uint8_t> bytes = fixtures::RecordBytes("exact_capacity");
  // Runs from the empty stream to one byte short of the full one, so even the loss of the last
  // byte must be noticed.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    const auto result = Read(prefix);
    ASSERT_FALSE(result.IsOk()) << "accepted the first " << length << " bytes";
    ASSERT_FALSE(result.Error().empty());
  }
  // Cuts between the list array's length at 0x0688 and its first slot id at 0x070D, inside a
  // record.
  EXPECT_NE(Read({bytes.begin(), bytes.begin() + 0x700}).Error().find("stream ends early"), std::string::npos);
}

// Any single damaged byte either still reads or is refused; it never crashes or reads past the
// buffer (the sanitizers watch this test).
TEST(NrbfReader, SurvivesEverySingleByteDamage) {
  const std::vector<std::uint8_t> original = fixtures::RecordBytes("fresh");
  for (std::size_t offset = 0; offset < original.size(); ++offset) {
    // In the top byte of an Int32, 0x7F gives at least 2130706432 and 0xFF a negative number; in a
    // 7-bit length, 0xFF also announces another length byte.
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> bytes = original;
      bytes[offset] = value;
      const auto result = Read(bytes);
      if (!result.IsOk()) {
        ASSERT_FALSE(result.Error().empty());
      }
    }
  }
}

TEST(NrbfReader, RefusesStructuralNonsense) {
  // An accepted stream yields "(accepted)", which contains none of the fragments sought below, so
  // its check fails.
  const auto errorOf = [](const Builder& s) {
    const auto result = Read(s.Bytes());
    return result.IsOk() ? std::string("(accepted)") : result.Error();
  };

  Builder notAStream;
  notAStream.Byte('h').Byte('i');
  EXPECT_NE(errorOf(notAStream).find("not a binary object stream"), std::string::npos);

  Builder nullRunPastTheEnd;
  // The single null leaves two of the three slots, one fewer than the run needs.
  nullRunPastTheEnd.Header(1).Record(RecordType::ArraySingleObject).Int32(1).Int32(3).Null().Nulls256(3).End();
  EXPECT_NE(errorOf(nullRunPastTheEnd).find("run of 3 nulls passes the end of an array of 3"), std::string::npos);

  Builder remoteCall;
  remoteCall.Header(1).Record(RecordType::MethodCall).End();
  EXPECT_NE(errorOf(remoteCall).find("remote call"), std::string::npos);

  Builder layoutNotYetDefined;
  // Object 1 borrows the layout of object 4, which no earlier record defines. Object references
  // may point forward; layouts may not.
  layoutNotYetDefined.Header(1).ClassWithId(1, 4).End();
  EXPECT_NE(errorOf(layoutNotYetDefined).find("class layout 4 that was not defined before"), std::string::npos);

  Builder missingRoot;
  missingRoot.Header(9).IntArray(1, {1}).End();
  EXPECT_NE(errorOf(missingRoot).find("root object 9 is missing"), std::string::npos);

  // Each level an inline object holding the next: refused long before the stack runs out.
  Builder deep;
  deep.Header(1);
  // The value of each level's one member is the next class record, so no level is complete until
  // the single null at the bottom.
  for (std::int32_t level = 1; level <= 100000; ++level) deep.ClassWithTypes(level, "Nest", {{"_next", BinaryType::Object, PrimitiveType::None, {}, 0}});
  deep.Null().End();
  EXPECT_NE(errorOf(deep).find("nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace glyphora

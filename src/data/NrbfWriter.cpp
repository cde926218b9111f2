/*
 * Serialises a PlayerStatistics into one byte vector by appending records in a fixed order.
 * Objects point to each other by integer id: the ids are constants up to the inner lists and
 * computed after that, so a reference can be written before the record it names. Each class layout
 * (names, types, extra type details) and its values come from separate statements, which must
 * agree in order and count. The helpers share no state but the ByteWriter that
 * WritePlayerStatistics passes from one to the next.
 */
#include "data/NrbfWriter.h"

#include <string_view>

#include "data/NrbfFormat.h"

namespace glyphora {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kBoolListId = 3;
constexpr std::int32_t kIntListId = 4;  // its layout is reused by every inner list
constexpr std::int32_t kListListId = 5;
constexpr std::int32_t kBoolArrayId = 6;
constexpr std::int32_t kIntArrayId = 7;
constexpr std::int32_t kListArrayId = 8;
// Must stay the highest fixed id, because the inner lists count up from it and their arrays follow
// on. With 3 inner lists the lists get 9, 10, 11 and the arrays 12, 13, 14.
constexpr std::int32_t kFirstInnerListId = 9;

class ByteWriter {
 public:
  explicit ByteWriter(std::size_t expectedSize) { _bytes.reserve(expectedSize); }

  void Byte(std::uint8_t value) { _bytes.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Binary(BinaryType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Primitive(PrimitiveType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Bool(bool value) { Byte(value ? 1 : 0); }

  // Lowest byte first: 258 becomes 02 01 00 00. Going through the unsigned type turns -1 into four
  // FF bytes.
  void Int32(std::int32_t value) {
    const auto raw = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(raw >> (8 * i)));
  }

  // A length-prefixed string: the UTF-8 byte count in 7-bit groups, then the bytes.
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The low seven bits go first, and the high bit marks that another group follows: 300 gives AC
    // 02. The test is at the end so that an empty string still writes its single zero byte.
    do {
      std::uint8_t group = length & 0x7Fu;
      length >>= 7;
      if (length != 0) group |= 0x80u;
      Byte(group);
    } while (length != 0);
    _bytes.insert(_bytes.end(), text.begin(), text.end());
  }

  void Reference(std::int32_t id) {
    Record(RecordType::MemberReference);
    Int32(id);
  }

  // Moves the buffer out, so it has to be the last call on a writer.
  std::vector<std::uint8_t> Take() { return std::move(_bytes); }

 private:
  std::vector<std::uint8_t> _bytes;
};

void WriteHeader(ByteWriter& out) {
  out.Record(RecordType::SerializedStreamHeader);
  // The header names the object the stream stands for, so this must be the id that WriteRoot gives
  // its record.
  out.Int32(kRootId);
  out.Int32(-1);  // header id
  out.Int32(1);   // major version
  out.Int32(0);   // minor version
  out.Record(RecordType::BinaryLibrary);
  out.Int32(kLibraryId);
  out.String(nrbf::kScriptLibrary);
}

void WriteRoot(ByteWriter& out, const PlayerStatistics& record) {
  static constexpr std::string_view kIntMembers[] = {"_selectedAgeIndex", "_rewindItemCount", "_clearItemCount",
                                                     "_levelUpItemCount", "_bestScore"};
  out.Record(RecordType::ClassWithMembersAndTypes);
  out.Int32(kRootId);
  out.String(nrbf::kRecordClass);
  // Three lists, five integers and one flag. The names, type bytes, type details and values below
  // must each follow this count and order.
  out.Int32(9);
  out.String("_isAgeUnlock");
  out.String("_unlockBuildingIndex");
  out.String("_unlockBuildingRewardIndex");
  for (const std::string_view name : kIntMembers) out.String(name);
  out.String("_isAdViewSort");
  for (int i = 0; i < 3; ++i) out.Binary(BinaryType::SystemClass);
  for (int i = 0; i < 6; ++i) out.Binary(BinaryType::Primitive);
  // The details come after all nine type bytes: a class name for each list, then a primitive code
  // for each remaining member.
  out.String(nrbf::kBoolListClass);
  out.String(nrbf::kIntListClass);
  out.String(nrbf::kIntListListClass);
  for (int i = 0; i < 5; ++i) out.Primitive(PrimitiveType::Int32);
  out.Primitive(PrimitiveType::Boolean);
  // Ties the class to the library record that WriteHeader wrote under this id.
  out.Int32(kLibraryId);

  // Only ids are stored here; WriteLists writes the objects themselves later.
  out.Reference(kBoolListId);
  out.Reference(kIntListId);
  out.Reference(kListListId);
  out.Int32(record._selectedAgeIndex);
  out.Int32(record._rewindItemCount);
  out.Int32(record._clearItemCount);
  out.Int32(record._levelUpItemCount);
  out.Int32(record._bestScore);
  out.Bool(record._isAdViewSort);
}

// A list record with its layout: "_items" of the given type, "_size" and "_version".
void WriteListClass(ByteWriter& out, std::int32_t id, std::string_view className, BinaryType itemsType) {
  // A system class record carries no library id, unlike the root's.
  out.Record(RecordType::SystemClassWithMembersAndTypes);
  out.Int32(id);
  out.String(className);
  out.Int32(3);
  out.String("_items");
  out.String("_size");
  out.String("_version");
  // The record is left open here: the caller must add one type detail per member, then the values
  // through WriteListValues.
  out.Binary(itemsType);
  out.Binary(BinaryType::Primitive);
  out.Binary(BinaryType::Primitive);
}

// Follows the member order set by WriteListClass. Inner lists use it too, although their records
// have no layout of their own.
void WriteListValues(ByteWriter& out, std::int32_t itemsId, std::size_t size) {
  out.Reference(itemsId);
  out.Int32(static_cast<std::int32_t>(size));
  out.Int32(static_cast<std::int32_t>(size));  // change counter: one per append
}

void WriteLists(ByteWriter& out, const PlayerStatistics& record) {
  WriteListClass(out, kBoolListId, nrbf::kBoolListClass, BinaryType::PrimitiveArray);
  out.Primitive(PrimitiveType::Boolean);
  out.Primitive(PrimitiveType::Int32);
  out.Primitive(PrimitiveType::Int32);
  WriteListValues(out, kBoolArrayId, record._isAgeUnlock.size());

  // Must be written before WriteInnerLists runs, whose records borrow this layout by id.
  WriteListClass(out, kIntListId, nrbf::kIntListClass, BinaryType::PrimitiveArray);
  out.Primitive(PrimitiveType::Int32);
  out.Primitive(PrimitiveType::Int32);
  out.Primitive(PrimitiveType::Int32);
  WriteListValues(out, kIntArrayId, record._unlockBuildingIndex.size());

  WriteListClass(out, kListListId, nrbf::kIntListListClass, BinaryType::SystemClass);
  // The items are an array of a class type, so the detail is a class name rather than a primitive
  // code.
  out.String(nrbf::kIntListArrayClass);
  out.Primitive(PrimitiveType::Int32);
  out.Primitive(PrimitiveType::Int32);
  WriteListValues(out, kListArrayId, record._unlockBuildingRewardIndex.size());
}

// An empty vector still gets its record, with length 0 and no elements, so the reference to it
// resolves.
void WriteIntArray(ByteWriter& out, std::int32_t id, const std::vector<std::int32_t>& values) {
  out.Record(RecordType::ArraySinglePrimitive);
  out.Int32(id);
  out.Int32(static_cast<std::int32_t>(values.size()));
  out.Primitive(PrimitiveType::Int32);
  for (const std::int32_t value : values) out.Int32(value);
}

void WriteArrays(ByteWriter& out, const PlayerStatistics& record) {
  out.Record(RecordType::ArraySinglePrimitive);
  out.Int32(kBoolArrayId);
  out.Int32(static_cast<std::int32_t>(record._isAgeUnlock.size()));
  out.Primitive(PrimitiveType::Boolean);
  // One byte per flag, although the vector packs them as bits.
  for (const bool value : record._isAgeUnlock) out.Bool(value);

  WriteIntArray(out, kIntArrayId, record._unlockBuildingIndex);

  const auto innerCount = static_cast<std::int32_t>(record._unlockBuildingRewardIndex.size());
  out.Record(RecordType::BinaryArray);
  out.Int32(kListArrayId);
  out.Byte(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
  out.Int32(1);  // rank
  out.Int32(innerCount);
  out.Binary(BinaryType::SystemClass);
  out.String(nrbf::kIntListClass);
  // Element i refers to id 9 + i, the same formula WriteInnerLists uses for the list records; the
  // two must change together.
  for (std::int32_t i = 0; i < innerCount; ++i) out.Reference(kFirstInnerListId + i);
}

void WriteInnerLists(ByteWriter& out, const PlayerStatistics& record) {
  const auto& lists = record._unlockBuildingRewardIndex;
  const auto innerCount = static_cast<std::int32_t>(lists.size());
  const std::int32_t firstArrayId = kFirstInnerListId + innerCount;
  for (std::int32_t i = 0; i < innerCount; ++i) {
    // This record holds its own id, then the id of an object whose layout it reuses, then the
    // values straight away.
    out.Record(RecordType::ClassWithId);
    out.Int32(kFirstInnerListId + i);
    out.Int32(kIntListId);
    WriteListValues(out, firstArrayId + i, lists[static_cast<std::size_t>(i)].size());
  }
  // A second loop, so that all the lists precede their arrays and the ids keep rising through the
  // stream.
  for (std::int32_t i = 0; i < innerCount; ++i) WriteIntArray(out, firstArrayId + i, lists[static_cast<std::size_t>(i)]);
}

// Only a reservation hint: too low a figure costs a reallocation, not a wrong stream. An inner
// list takes 22 bytes for its record, 10 for its array's header and 5 for the reference to it, 37
// in all, rounded up to 40.
std::size_t ExpectedSize(const PlayerStatistics& record) {
  std::size_t size = 2048 + record._isAgeUnlock.size() + 4 * record._unlockBuildingIndex.size();
  for (const auto& inner : record._unlockBuildingRewardIndex) size += 40 + 4 * inner.size();
  return size;
}

}  // namespace

std::vector<std::uint8_t> NrbfWriter::WritePlayerStatistics(const PlayerStatistics& record) {
  ByteWriter out(ExpectedSize(record));
  WriteHeader(out);
  WriteRoot(out, record);
  WriteLists(out, record);
  WriteArrays(out, record);
  WriteInnerLists(out, record);
  out.Record(RecordType::MessageEnd);
  return out.Take();
}

}  // namespace glyphora

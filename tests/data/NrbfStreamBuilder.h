/*
 * Appends the bytes of a binary object stream to one growing buffer. The writers return the
 * builder, so calls chain in stream order. Nothing is checked: ids, counts and the order of
 * records are up to the caller, which lets a test write a broken stream as easily as a sound one.
 * A complete stream opens with Header, closes with End and is then taken through Bytes.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/NrbfFormat.h"

// Writes binary object streams record by record, so tests can build the shapes a standard writer
// never produces (other orders, inline objects, untyped classes, odd member types, hostile
// lengths). The caller writes member values right after a class record.
class NrbfStreamBuilder {
 public:
  using BinaryType = glyphora::nrbf::BinaryType;
  using PrimitiveType = glyphora::nrbf::PrimitiveType;
  using RecordType = glyphora::nrbf::RecordType;

  // Describes one member for a class record. Which fields are written depends on type; the others
  // are ignored.
  struct Member {
    std::string name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray members
    std::string className;                          // SystemClass and Class members
    std::int32_t libraryId = 0;                     // Class members
  };

  static Member Int32Member(std::string name) { return {std::move(name), BinaryType::Primitive, PrimitiveType::Int32, {}, 0}; }
  static Member BoolMember(std::string name) { return {std::move(name), BinaryType::Primitive, PrimitiveType::Boolean, {}, 0}; }
  static Member SystemClassMember(std::string name, std::string_view className) {
    return {std::move(name), BinaryType::SystemClass, PrimitiveType::None, std::string(className), 0};
  }
  static Member ArrayMember(std::string name, PrimitiveType element) { return {std::move(name), BinaryType::PrimitiveArray, element, {}, 0}; }
  // The three members of a list whose storage array has the given member type.
  static std::vector<Member> ListMembers(Member items) {
    // Replaces whatever name was passed in, so callers can hand over an empty one.
    items.name = "_items";
    return {std::move(items), Int32Member("_size"), Int32Member("_version")};
  }

  NrbfStreamBuilder& Byte(std::uint8_t value) {
    _bytes.push_back(value);
    return *this;
  }
  NrbfStreamBuilder& Record(RecordType type) { return Byte(static_cast<std::uint8_t>(type)); }
  NrbfStreamBuilder& Int32(std::int32_t value) {
    // Low byte first. The value is made unsigned before the shift, so a negative number gives its
    // two's complement bytes: -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  NrbfStreamBuilder& String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // Writes the length in groups of seven bits, lowest first, with the high bit set while more
    // follow: 126 is the single byte 7E, 300 is AC 02. The loop runs at least once, so an empty
    // text still gets its zero length.
    do {
      std::uint8_t group = length & 0x7F;
      length >>= 7;
      Byte(length != 0 ? group | 0x80 : group);
    } while (length != 0);
    _bytes.insert(_bytes.end(), text.begin(), text.end());
    return *this;
  }

  // Seventeen bytes: the record byte, the root's id, the header id -1, and format version 1.0 as
  // two integers.
  NrbfStreamBuilder& Header(std::int32_t rootId) { return Record(RecordType::SerializedStreamHeader).Int32(rootId).Int32(-1).Int32(1).Int32(0); }
  NrbfStreamBuilder& Library(std::int32_t id, std::string_view name) { return Record(RecordType::BinaryLibrary).Int32(id).String(name); }
  // The id may belong to an object written later, or to none; nothing is looked up.
  NrbfStreamBuilder& Reference(std::int32_t id) { return Record(RecordType::MemberReference).Int32(id); }
  NrbfStreamBuilder& Null() { return Record(RecordType::ObjectNull); }
  NrbfStreamBuilder& Nulls256(std::uint8_t count) { return Record(RecordType::ObjectNullMultiple256).Byte(count); }
  NrbfStreamBuilder& Nulls(std::int32_t count) { return Record(RecordType::ObjectNullMultiple).Int32(count); }
  NrbfStreamBuilder& End() { return Record(RecordType::MessageEnd); }
  // For places with no declared type: the value brings its own type code, unlike a bare Int32.
  NrbfStreamBuilder& TypedInt32(std::int32_t value) {
    return Record(RecordType::MemberPrimitiveTyped).Byte(static_cast<std::uint8_t>(PrimitiveType::Int32)).Int32(value);
  }
  NrbfStreamBuilder& StringObject(std::int32_t id, std::string_view text) { return Record(RecordType::BinaryObjectString).Int32(id).String(text); }

  // A class record with member types: system (no library id) or not.
  NrbfStreamBuilder& ClassWithTypes(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                                    std::int32_t libraryId = 0) {
    // Library id 0 means a system class, whose record has no library field; the same test decides
    // whether the id is written at the end.
    Record(libraryId == 0 ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    // All type bytes come first, then the extra details in the same member order. Joining the two
    // loops would interleave them and break the layout.
    for (const Member& member : members) Byte(static_cast<std::uint8_t>(member.type));
    for (const Member& member : members) {
      switch (member.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(member.primitive)); break;
        case BinaryType::SystemClass: String(member.className); break;
        case BinaryType::Class: String(member.className).Int32(member.libraryId); break;
        // String and Object members, among others, have no extra details.
        default: break;
      }
    }
    if (libraryId != 0) Int32(libraryId);
    return *this;
  }

  // A class record without member types: every value that follows is a record.
  NrbfStreamBuilder& ClassWithoutTypes(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                                       std::int32_t libraryId = 0) {
    Record(libraryId == 0 ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
    ClassInfo(id, name, members);
    if (libraryId != 0) Int32(libraryId);
    return *this;
  }

  // metadataId is the id of an object whose class record already gave names and types; the values
  // then follow as that layout demands.
  NrbfStreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId) { return Record(RecordType::ClassWithId).Int32(id).Int32(metadataId); }

  NrbfStreamBuilder& IntArray(std::int32_t id, const std::vector<std::int32_t>& values) {
    Record(RecordType::ArraySinglePrimitive).Int32(id).Int32(static_cast<std::int32_t>(values.size()));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    for (const std::int32_t value : values) Int32(value);
    return *this;
  }
  NrbfStreamBuilder& BoolArray(std::int32_t id, const std::vector<bool>& values) {
    Record(RecordType::ArraySinglePrimitive).Int32(id).Int32(static_cast<std::int32_t>(values.size()));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
    for (const bool value : values) Byte(value ? 1 : 0);
    return *this;
  }

  // Refers to the live buffer, so later writes show through it.
  const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

 private:
  void ClassInfo(std::int32_t id, std::string_view name, const std::vector<Member>& members) {
    Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members) String(member.name);
  }

  std::vector<std::uint8_t> _bytes;
};

/*
 * Decodes a binary object stream in one forward pass into a graph of objects keyed by id. After
 * the header, a loop reads top-level records up to the end marker. ReadRecord picks a reader by
 * record type, and the readers for classes and object arrays call it again for members and
 * elements, so the recursion follows the nesting in the stream. A finished object goes into the
 * graph while its holder keeps only a reference, which is not resolved here and may point forward.
 * The reads share one position, and a failure is recorded once and passed up as false.
 */
#include "data/NrbfStreamParser.h"

#include <limits>
#include <string>
#include <unordered_map>

namespace glyphora::nrbf {
namespace {

// `primitiveType` is filled only for the Primitive and PrimitiveArray kinds; for class kinds the
// name in the stream is read past and not kept.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::None;
};

// What a class record defines: its layout and, for the "with types" records, each member's type.
struct ClassMetadata {
  // Shared with the objects of the class, which keep the layout alive after the parser and its
  // table are gone.
  std::shared_ptr<const ClassLayout> layout;
  std::vector<MemberType> types;  // empty when the record carried no member types
};

// Where a record stands decides what it may be: primitives, references and nulls need a holder, a
// run of nulls needs an array, and the end marker is valid only at top level.
enum class Place { TopLevel, Member, Element };

// One record read in some place: a value, a run of null array slots, or the end of the stream.
struct Item {
  Value value;
  // 0 means that `value` holds something other than null; a single null counts as a run of 1.
  std::int32_t nullCount = 0;
  bool end = false;
};

// The id is not looked up, since the object it names may come later in the stream or be missing.
Value Reference(std::int32_t id) {
  Value value;
  value.kind = Value::Kind::Reference;
  value.reference = id;
  return value;
}

// Smallest number of bytes one value of a primitive type takes in the stream (0 when the type
// cannot appear as a value).
std::size_t MinimumSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    // This type and the next two vary in length, so 1 is only a lower bound: a Char has at least
    // one UTF-8 byte, and the others at least their length prefix.
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::String: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::None:
    case PrimitiveType::Null: break;
  }
  return 0;
}

// For the types that give true, MinimumSize is the exact size, so a block of them can be skipped
// by multiplication. None and Null give true as well, so a caller has to rule out size 0 first.
bool IsFixedSize(PrimitiveType type) {
  return type != PrimitiveType::Char && type != PrimitiveType::Decimal && type != PrimitiveType::String;
}

class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

  // The graph is moved out on success, so a Parser is good for one run.
  Result<NrbfGraph> Run() {
    if (!ReadHeader() || !ReadTopLevelRecords()) return Result<NrbfGraph>::Error(_error);
    return Result<NrbfGraph>::Ok(std::move(_graph));
  }

 private:
  // Limits nesting of inline records for the lifetime of one record read.
  class NestingGuard {
   public:
    // The destructor lowers the depth on every return path of ReadRecord, failures included.
    explicit NestingGuard(int& depth) : _depth(depth) { ++_depth; }
    ~NestingGuard() { --_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

   private:
    int& _depth;
  };

  // The first message wins. The byte it names is the start of the record begun last, not the point
  // where reading stopped.
  bool Fail(const std::string& message) {
    if (_error.empty()) _error = message + " at byte " + std::to_string(_recordStart);
    return false;
  }
  bool FailTruncated() { return Fail("stream ends early (" + std::to_string(_bytes.size()) + " bytes)"); }

  // Cannot wrap below zero, because each step forward is checked against this value before
  // `_position` moves.
  std::size_t Remaining() const { return _bytes.size() - _position; }

  // Compares with what is left instead of adding to the position first, so a very large count
  // cannot overflow the sum.
  bool Skip(std::size_t count) {
    if (count > Remaining()) return FailTruncated();
    _position += count;
    return true;
  }

  bool ReadByte(std::uint8_t& out) {
    if (Remaining() < 1) return FailTruncated();
    out = _bytes[_position++];
    return true;
  }

  // Little-endian: the bytes 2A 01 00 00 give 0x12A, or 298, and four bytes FF give -1. The value
  // is put together unsigned so that the top byte can be shifted into the sign bit.
  bool ReadInt32(std::int32_t& out) {
    if (Remaining() < 4) return FailTruncated();
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= std::uint32_t{_bytes[_position + static_cast<std::size_t>(i)]} << (8 * i);
    _position += 4;
    out = static_cast<std::int32_t>(raw);
    return true;
  }

  // For counts and lengths; refusing negative values here lets callers cast the result to an
  // unsigned type.
  bool ReadCount(std::int32_t& out, const char* what) {
    if (!ReadInt32(out)) return false;
    if (out < 0) return Fail(std::string("negative ") + what + " " + std::to_string(out));
    return true;
  }

  // Length of a length-prefixed string: 7 bits per byte, at most five bytes.
  bool ReadStringLength(std::size_t& out) {
    // The lowest 7 bits come first, and a set high bit announces another byte: AC 02 gives 44 + (2
    // << 7) = 300. Five groups hold 35 bits, hence the 64-bit sum.
    std::uint64_t length = 0;
    for (int i = 0; i < 5; ++i) {
      std::uint8_t byte = 0;
      if (!ReadByte(byte)) return false;
      length |= std::uint64_t{byte & 0x7Fu} << (7 * i);
      if ((byte & 0x80u) == 0) {
        // Leaves the loop for the same error that a fifth byte with its high bit set ends in.
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) break;
        if (length > Remaining()) return Fail("stream ends early: string of " + std::to_string(length) + " bytes passes its end");
        out = static_cast<std::size_t>(length);
        return true;
      }
    }
    return Fail("invalid string length");
  }

  // ReadStringLength has already checked the length against the rest of the stream, so the copy
  // stays inside it. The bytes are taken over without checking their encoding.
  bool ReadString(std::string& out) {
    std::size_t length = 0;
    if (!ReadStringLength(length)) return false;
    out.assign(reinterpret_cast<const char*>(_bytes.data() + _position), length);
    _position += length;
    return true;
  }

  bool SkipString() {
    std::size_t length = 0;
    return ReadStringLength(length) && Skip(length);
  }

  // One type byte and four Int32 values. The header id is read only to move past it, and the minor
  // version appears only in the error text. The root id is stored unchecked, as its object comes
  // later.
  bool ReadHeader() {
    _recordStart = 0;
    std::uint8_t type = 0;
    if (!ReadByte(type)) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      return Fail("not a binary object stream (first record type " + std::to_string(type) + ")");
    }
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!ReadInt32(rootId) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor)) return false;
    if (major != 1) return Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
    _graph.SetRootId(rootId);
    return true;
  }

  // The item's value can be dropped, since a top-level object is already in the graph when
  // ReadRecord returns. A stream without an end marker still ends the loop, because reading the
  // next type byte then fails.
  bool ReadTopLevelRecords() {
    for (;;) {
      Item item;
      if (!ReadRecord(Place::TopLevel, item)) return false;
      if (item.end) return true;
    }
  }

  // Reads a bare value with no record byte before it. Types other than Boolean and Int32 are read
  // past: the result carries their type, with `integer` left at 0.
  bool ReadPrimitive(PrimitiveType type, Value& out) {
    out = Value{};
    out.kind = Value::Kind::Primitive;
    out.primitiveType = type;
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t byte = 0;
        if (!ReadByte(byte)) return false;
        out.integer = byte != 0 ? 1 : 0;
        return true;
      }
      case PrimitiveType::Int32: return ReadInt32(out.integer);
      case PrimitiveType::Char: return SkipChar();
      // Both are stored as length-prefixed text, so they are skipped the same way.
      case PrimitiveType::Decimal:
      case PrimitiveType::String: return SkipString();
      default: break;
    }
    // The remaining valid types have a fixed size. Size 0 means None, Null or a number outside the
    // enumeration.
    const std::size_t size = MinimumSize(type);
    if (size == 0) return Fail("invalid primitive type " + std::to_string(static_cast<int>(type)));
    return Skip(size);
  }

  // A Char is one character in UTF-8: one to four bytes, told by the first.
  bool SkipChar() {
    std::uint8_t lead = 0;
    if (!ReadByte(lead)) return false;
    std::size_t extra = 0;
    // The high bits of the first byte give the length: E2 & F0 is E0, so two more bytes follow. A
    // byte from 80 to BF can only continue a character and fits no branch.
    if (lead < 0x80) extra = 0;
    else if ((lead & 0xE0) == 0xC0) extra = 1;
    else if ((lead & 0xF0) == 0xE0) extra = 2;
    else if ((lead & 0xF8) == 0xF0) extra = 3;
    else return Fail("invalid character in a Char value");
    return Skip(extra);
  }

  // Casting before the check works because MinimumSize gives 0 for a number it does not list. None
  // and Null are refused the same way.
  bool ReadPrimitiveType(PrimitiveType& out) {
    std::uint8_t raw = 0;
    if (!ReadByte(raw)) return false;
    out = static_cast<PrimitiveType>(raw);
    if (MinimumSize(out) == 0) return Fail("invalid primitive type " + std::to_string(raw));
    return true;
  }

  // The extra information a member or element type carries: a primitive type, or a class name.
  bool ReadTypeInfo(BinaryType type, MemberType& out) {
    // Each kind must consume exactly what follows it, or the next read starts at the wrong byte.
    // Class names are dropped because a member's object states its class in its own record.
    out.binaryType = type;
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return ReadPrimitiveType(out.primitiveType);
      case BinaryType::SystemClass: return SkipString();
      case BinaryType::Class: {
        std::int32_t libraryId = 0;
        return SkipString() && ReadInt32(libraryId);
      }
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray: return true;
    }
    return Fail("invalid member type " + std::to_string(static_cast<int>(type)));
  }

  // Checked on the raw byte, so that a number above the PrimitiveArray kind does not reach the
  // cast.
  bool ReadBinaryType(BinaryType& out) {
    std::uint8_t raw = 0;
    if (!ReadByte(raw)) return false;
    if (raw > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return Fail("invalid member type " + std::to_string(raw));
    out = static_cast<BinaryType>(raw);
    return true;
  }

  // Called once an object has been read completely, so objects nested inline enter the graph
  // before their holder.
  bool AddObject(std::int32_t id, Object object) {
    if (!_graph.Add(id, std::move(object))) return Fail("object id " + std::to_string(id) + " defined twice");
    return true;
  }

  // Reads one record with everything nested in it and fills `item`. Each level of inline nesting
  // is one more call of this method, so the depth limit also bounds the use of the call stack.
  bool ReadRecord(Place place, Item& item) {
    const NestingGuard guard(_depth);
    if (_depth > NrbfStreamParser::kMaxNesting) return Fail("objects nested too deeply");
    // Loops only to get past library records; the other cases return.
    for (;;) {
      _recordStart = _position;
      std::uint8_t raw = 0;
      if (!ReadByte(raw)) return false;
      const auto type = static_cast<RecordType>(raw);
      switch (type) {
        case RecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          continue;  // a library record only precedes the record that uses it
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: return ReadClass(type, item.value);
        case RecordType::BinaryObjectString: return ReadStringObject(item.value);
        case RecordType::BinaryArray: return ReadBinaryArray(item.value);
        case RecordType::ArraySinglePrimitive: return ReadArraySinglePrimitive(item.value);
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return ReadArraySingleObject(item.value);
        // Carries its own type byte, unlike a member whose class record already states a primitive
        // type; ReadMemberValues reads that kind directly.
        case RecordType::MemberPrimitiveTyped: {
          if (place == Place::TopLevel) return Fail("primitive value outside an object");
          PrimitiveType primitive = PrimitiveType::None;
          return ReadPrimitiveType(primitive) && ReadPrimitive(primitive, item.value);
        }
        case RecordType::MemberReference: {
          if (place == Place::TopLevel) return Fail("reference outside an object");
          std::int32_t id = 0;
          if (!ReadInt32(id)) return false;
          item.value = Reference(id);
          return true;
        }
        case RecordType::ObjectNull:
          if (place == Place::TopLevel) return Fail("null outside an object");
          item.value = Value{};
          // Lets ReadElements treat a single null and a run of nulls alike.
          item.nullCount = 1;
          return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: return ReadNullRun(type, place, item);
        case RecordType::MessageEnd:
          if (place != Place::TopLevel) return Fail("stream ends inside an object");
          item.end = true;
          return true;
        case RecordType::SerializedStreamHeader: return Fail("second stream header");
        case RecordType::MethodCall:
        case RecordType::MethodReturn: return Fail("remote call records are not stored data");
      }
      return Fail("unknown record type " + std::to_string(raw));
    }
  }

  // The short form holds its count in one byte, the long form in an Int32. Only arrays may hold a
  // run, since a class member takes exactly one value.
  bool ReadNullRun(RecordType type, Place place, Item& item) {
    if (place != Place::Element) return Fail("run of nulls outside an array");
    std::int32_t count = 0;
    if (type == RecordType::ObjectNullMultiple256) {
      std::uint8_t small = 0;
      if (!ReadByte(small)) return false;
      count = small;
    } else if (!ReadInt32(count)) {
      return false;
    }
    // A run of 0 must not get through: with `nullCount` 0, ReadElements would take the item for a
    // value and store it in a slot.
    if (count < 1) return Fail("run of " + std::to_string(count) + " nulls");
    item.value = Value{};
    item.nullCount = count;
    return true;
  }

  // Both fields still have to be read, because the next record starts right after them.
  bool ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!ReadInt32(id) || !ReadString(name)) return false;
    return true;  // libraries only name where a class came from; the record graph ignores them
  }

  bool ReadClassLayout(std::int32_t& objectId, ClassLayout& layout) {
    std::int32_t memberCount = 0;
    if (!ReadInt32(objectId) || !ReadString(layout.name) || !ReadCount(memberCount, "member count")) return false;
    // Every member name takes at least one byte.
    if (static_cast<std::size_t>(memberCount) > Remaining()) {
      return Fail("class \"" + layout.name + "\" claims " + std::to_string(memberCount) + " members");
    }
    // Comes after the check above, which limits the number of names to the bytes left in the
    // stream.
    layout.memberNames.resize(static_cast<std::size_t>(memberCount));
    for (std::string& name : layout.memberNames) {
      if (!ReadString(name)) return false;
    }
    return true;
  }

  // The stream lists the kinds of the members first, one byte each, and then their extra
  // information in the same order, hence two passes. For an Int32 and a String member that is two
  // kind bytes, then one primitive type byte for the first and nothing for the second.
  bool ReadMemberTypes(std::size_t count, std::vector<MemberType>& types) {
    if (count > Remaining()) return FailTruncated();
    std::vector<BinaryType> binaryTypes(count);
    for (BinaryType& type : binaryTypes) {
      if (!ReadBinaryType(type)) return false;
    }
    types.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (!ReadTypeInfo(binaryTypes[i], types[i])) return false;
    }
    return true;
  }

  // A ClassWithId record has no layout of its own: it names the id of an earlier object whose
  // record defined one. The other class records bring a layout, then member types and a library id
  // if their kind has them, in that order.
  bool ReadClass(RecordType type, Value& out) {
    std::int32_t objectId = 0;
    std::shared_ptr<const ClassMetadata> metadata;
    if (type == RecordType::ClassWithId) {
      std::int32_t metadataId = 0;
      if (!ReadInt32(objectId) || !ReadInt32(metadataId)) return false;
      const auto it = _metadata.find(metadataId);
      if (it == _metadata.end()) {
        return Fail("object " + std::to_string(objectId) + " uses class layout " + std::to_string(metadataId) + " that was not defined before");
      }
      metadata = it->second;
    } else {
      auto layout = std::make_shared<ClassLayout>();
      auto defined = std::make_shared<ClassMetadata>();
      if (!ReadClassLayout(objectId, *layout)) return false;
      const bool withTypes = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
      if (withTypes && !ReadMemberTypes(layout->memberNames.size(), defined->types)) return false;
      const bool withLibrary = type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes;
      std::int32_t libraryId = 0;
      if (withLibrary && !ReadInt32(libraryId)) return false;
      defined->layout = std::move(layout);
      metadata = defined;
      // Must happen before the members are read, because an inline member may be of the same
      // class. In a chain where object 5 holds object 6, the record of 6 can name 5 as its layout
      // while 5 is still being read.
      _metadata[objectId] = metadata;
    }
    ClassObject object;
    object.layout = metadata->layout;
    if (!ReadMemberValues(*metadata, object.values)) return false;
    out = Reference(objectId);
    return AddObject(objectId, std::move(object));
  }

  // A member with a stated primitive type is stored as a bare value; any other member is a full
  // record. Without member types, every member is a full record that tells its own type.
  bool ReadMemberValues(const ClassMetadata& metadata, std::vector<Value>& values) {
    const std::size_t count = metadata.layout->memberNames.size();
    values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (!metadata.types.empty() && metadata.types[i].binaryType == BinaryType::Primitive) {
        if (!ReadPrimitive(metadata.types[i].primitiveType, values[i])) return false;
        continue;
      }
      Item item;
      if (!ReadRecord(Place::Member, item)) return false;
      values[i] = item.value;
    }
    return true;
  }

  // A string has an id like other objects, so its holder gets a reference and later records can
  // refer to the same string.
  bool ReadStringObject(Value& out) {
    std::int32_t objectId = 0;
    StringObject object;
    if (!ReadInt32(objectId) || !ReadString(object.value)) return false;
    out = Reference(objectId);
    return AddObject(objectId, std::move(object));
  }

  // Reads `count` primitives; keeps them when `keep` (Boolean and Int32 only).
  bool ReadPrimitiveValues(PrimitiveType type, std::int32_t count, bool keep, PrimitiveArray& array) {
    // `count` must not be negative, which the callers ensure through ReadCount.
    const std::size_t minimum = MinimumSize(type);
    if (minimum == 0 || type == PrimitiveType::String) return Fail("invalid array element type " + std::to_string(static_cast<int>(type)));
    // Done in 64 bits and before the reserve below: 1000 Int32 values need 4000 bytes, and a count
    // the stream cannot back is refused before memory is set aside for it.
    if (static_cast<std::uint64_t>(count) * minimum > Remaining()) {
      return Fail("array of " + std::to_string(count) + " values passes the end of the stream");
    }
    array.type = type;
    array.length = count;
    // Fixed-size values are passed in one step. Char and Decimal values have to be walked one by
    // one, as each tells its own length.
    if (!keep && IsFixedSize(type)) return Skip(static_cast<std::size_t>(count) * minimum);
    if (keep) array.values.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      Value value;
      if (!ReadPrimitive(type, value)) return false;
      if (keep) array.values.push_back(value.integer);
    }
    return true;
  }

  // Must name only types for which ReadPrimitive fills `integer`; another type would be kept as a
  // row of zeros.
  static bool KeepsValues(PrimitiveType type) { return type == PrimitiveType::Boolean || type == PrimitiveType::Int32; }

  // The values follow the type byte directly, without a record byte for each.
  bool ReadArraySinglePrimitive(Value& out) {
    std::int32_t objectId = 0, length = 0;
    PrimitiveType type = PrimitiveType::None;
    if (!ReadInt32(objectId) || !ReadCount(length, "array length") || !ReadPrimitiveType(type)) return false;
    PrimitiveArray array;
    if (!ReadPrimitiveValues(type, length, KeepsValues(type), array)) return false;
    out = Reference(objectId);
    return AddObject(objectId, std::move(array));
  }

  // Serves object and string arrays alike, since the elements of both are records.
  bool ReadArraySingleObject(Value& out) {
    std::int32_t objectId = 0, length = 0;
    if (!ReadInt32(objectId) || !ReadCount(length, "array length")) return false;
    ObjectArray array;
    if (!ReadElements(length, array)) return false;
    out = Reference(objectId);
    return AddObject(objectId, std::move(array));
  }

  // The general array form: id, kind, rank, one length per dimension, lower bounds for the offset
  // kinds, element type, then the elements. Several dimensions are flattened into a single count.
  bool ReadBinaryArray(Value& out) {
    std::int32_t objectId = 0, rank = 0;
    std::uint8_t arrayType = 0;
    if (!ReadInt32(objectId) || !ReadByte(arrayType)) return false;
    if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) return Fail("invalid array kind " + std::to_string(arrayType));
    // Relies on the kinds with lower bounds being numbered from SingleOffset upwards.
    const bool withOffsets = arrayType >= static_cast<std::uint8_t>(BinaryArrayType::SingleOffset);
    if (!ReadCount(rank, "array rank")) return false;
    // Each dimension takes 4 bytes for its length and 4 more for a lower bound, so rank 3 with
    // offsets needs 24 bytes. This bounds the loops below by the size of the stream.
    if (rank < 1 || static_cast<std::uint64_t>(rank) * (withOffsets ? 8 : 4) > Remaining()) {
      return Fail("array of rank " + std::to_string(rank));
    }
    // Dimensions of 3 and 4 give 12. Both factors stay below 2^31, so the 64-bit product cannot
    // overflow before it is checked.
    std::int64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      std::int32_t length = 0;
      if (!ReadCount(length, "array length")) return false;
      total *= length;
      if (total > std::numeric_limits<std::int32_t>::max()) return Fail("array of more than 2^31 elements");
    }
    // Lower bounds are read past and dropped; slots count from 0 whatever the stream says.
    for (std::int32_t i = 0; withOffsets && i < rank; ++i) {
      std::int32_t lowerBound = 0;
      if (!ReadInt32(lowerBound)) return false;
    }
    BinaryType elementType = BinaryType::Object;
    MemberType element;
    if (!ReadBinaryType(elementType) || !ReadTypeInfo(elementType, element)) return false;
    const auto count = static_cast<std::int32_t>(total);
    out = Reference(objectId);
    if (elementType == BinaryType::Primitive) {
      PrimitiveArray array;
      // Flattened values of several dimensions are not kept. Such an array has a length but an
      // empty `values`, which is how the record mapper recognises it.
      const bool keep = rank == 1 && KeepsValues(element.primitiveType);
      if (!ReadPrimitiveValues(element.primitiveType, count, keep, array)) return false;
      return AddObject(objectId, std::move(array));
    }
    ObjectArray array;
    if (!ReadElements(count, array)) return false;
    return AddObject(objectId, std::move(array));
  }

  // For length 5, a value, a run of 3 nulls and another value fill the array, and only slots 0 and
  // 4 are stored. Slots are added in ascending order, as ObjectArray::Element needs for its
  // search. No memory is reserved by `length`, because nulls can make up most of it.
  bool ReadElements(std::int32_t length, ObjectArray& array) {
    array.length = length;
    std::int32_t slot = 0;
    while (slot < length) {
      Item item;
      if (!ReadRecord(Place::Element, item)) return false;
      if (item.nullCount > 0) {
        // `length - slot` is positive here, while adding the run to `slot` first could overflow.
        if (item.nullCount > length - slot) {
          return Fail("run of " + std::to_string(item.nullCount) + " nulls passes the end of an array of " + std::to_string(length));
        }
        slot += item.nullCount;
        continue;
      }
      array.elements.emplace_back(slot, item.value);
      ++slot;
    }
    return true;
  }

  // A view only: the caller's buffer must last until the parse ends. The graph holds copies and
  // does not point into it.
  std::span<const std::uint8_t> _bytes;
  std::size_t _position = 0;
  std::size_t _recordStart = 0;
  int _depth = 0;
  std::string _error;
  NrbfGraph _graph;
  // Keyed by the id of the object whose record defined the layout, which is the id a ClassWithId
  // record names.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassMetadata>> _metadata;
};

}  // namespace

// Each call uses a new Parser, so no position, error or layout carries over between streams.
Result<NrbfGraph> NrbfStreamParser::Parse(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace glyphora::nrbf

/*
 * Fixes the numeric codes and class names on which the record's stream reader and writer must
 * agree, so changing a value here changes what is written and which stored records can still be
 * read.
 */
#pragma once
#include <cstdint>
#include <string_view>

// Numbers of the published binary object stream format (records, member kinds, primitive types)
// shared by the reader and the writer, and the type names of the player record's graph.
namespace glyphora::nrbf {

// The numbers skip 18 to 20. A byte read from a stream can be cast to this type without matching
// any entry, so a switch over it needs a path for unknown values.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// There is no entry with the value 4, so the numbers must stay written out.
enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Each offset form is its plain form plus 3: Jagged is 1 and JaggedOffset is 4.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Full names of the record's list classes as the standard writer spells them.
inline constexpr std::string_view kBoolListClass =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// The pieces join into one string, so the spaces at their ends count.
inline constexpr std::string_view kIntListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kIntListListClass =
    "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32, mscorlib, "
    "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]], mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
// Differs from kIntListClass only by the closing [], which makes it an array of int lists.
inline constexpr std::string_view kIntListArrayClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]][]";

inline constexpr std::string_view kRecordClass = "PlayerStatistics";
// Names the library of the record's class; the list classes name mscorlib instead.
inline constexpr std::string_view kScriptLibrary = "GameScripts, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace glyphora::nrbf

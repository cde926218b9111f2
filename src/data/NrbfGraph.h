#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "data/NrbfFormat.h"

namespace glyphora::nrbf {

// One member value or array element as the stream holds it: nothing, a primitive, or the id of
// an object of the graph (an inline object is stored in the graph and referred to by its id).
// Of primitives only Boolean and Int32 keep their value; the player record needs no others.
struct Value {
  enum class Kind { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType primitiveType = PrimitiveType::None;
  std::int32_t integer = 0;    // Boolean (0 or 1) or Int32
  std::int32_t reference = 0;  // object id
};

// The layout of a class: its name and members, shared by every object of the class.
struct ClassLayout {
  std::string name;
  std::vector<std::string> memberNames;
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;  // one per member, in layout order

  // The value of the first member of that name, or null when the class has no such member.
  const Value* Member(std::string_view memberName) const;
};

// A one-dimensional array of Boolean or Int32 values. Arrays of other primitive types are read
// past and kept with their length only.
struct PrimitiveArray {
  PrimitiveType type = PrimitiveType::None;
  std::int32_t length = 0;
  std::vector<std::int32_t> values;  // empty unless type is Boolean or Int32
};

// An array of objects. Only the non-null slots are kept, so a long run of nulls (a few bytes in
// the stream) costs nothing in memory.
struct ObjectArray {
  std::int32_t length = 0;
  std::vector<std::pair<std::int32_t, Value>> elements;  // (slot, value), slots ascending

  const Value* Element(std::int32_t slot) const;  // null for an empty slot
};

struct StringObject {
  std::string value;
};

using Object = std::variant<ClassObject, PrimitiveArray, ObjectArray, StringObject>;

// Every object of one stream by id, and the id of its root.
class NrbfGraph {
 public:
  std::int32_t RootId() const { return _rootId; }
  void SetRootId(std::int32_t rootId) { _rootId = rootId; }

  // False when the id is already taken (a stream may not define an object twice).
  bool Add(std::int32_t id, Object object);
  const Object* Find(std::int32_t id) const;
  std::size_t Size() const { return _objects.size(); }

 private:
  std::int32_t _rootId = 0;
  std::unordered_map<std::int32_t, Object> _objects;
};

}  // namespace glyphora::nrbf

/*
 * Turns the object graph of a stream into a PlayerStatistics, accepting only the classes and value
 * types the record needs. ReadPlayerStatistics has the bytes parsed, and a RecordMapper then
 * starts at the root object, looks up the record's members by name and follows references to list
 * objects and on to their storage arrays. A mapping step that fails stores its message in `_error`
 * and returns false, which ends the chain of calls. List entries are copied out of the graph, so
 * the result does not depend on it afterwards.
 */
#include "data/NrbfReader.h"

#include <algorithm>
#include <string_view>

#include "data/NrbfStreamParser.h"

namespace glyphora {
namespace {

using nrbf::ClassObject;
using nrbf::NrbfGraph;
using nrbf::Object;
using nrbf::ObjectArray;
using nrbf::PrimitiveArray;
using nrbf::PrimitiveType;
using nrbf::Value;

// A type name without its assembly parts, so that "List`1[[System.Int32, mscorlib, Version=...]]"
// compares equal whatever runtime version wrote it. Commas directly inside the generic argument
// brackets separate arguments and stay; any other comma starts an assembly name, which runs to
// the bracket that closes it (or to the end of the text).
std::string WithoutAssemblyNames(std::string_view name) {
  // Example: in "List`1[[System.Int32, mscorlib]]" the two opening brackets raise `depth` to 2, so
  // the comma starts an assembly name. Skipping to the bracket that closes it leaves
  // "List`1[[System.Int32]]".
  std::string out;
  out.reserve(name.size());
  int depth = 0;
  std::size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    if (c == ',' && depth != 1) {
      // `nested` balances brackets opened inside the skipped text. The unmatched closing bracket
      // is not consumed here, so that the outer loop copies it and lowers `depth`.
      int nested = 0;
      while (i < name.size()) {
        if (name[i] == '[') ++nested;
        if (name[i] == ']' && nested-- == 0) break;
        ++i;
      }
      continue;
    }
    if (c == '[') ++depth;
    if (c == ']') --depth;
    // Spaces between generic arguments are dropped, so "[[A], [B]]" and "[[A],[B]]" give the same
    // text.
    if (c != ' ' || depth != 1) out += c;
    ++i;
  }
  return out;
}

// The expected names go through the same reduction as names from a stream, so that both sides of a
// comparison have the same form.
const std::string kBoolList = WithoutAssemblyNames(nrbf::kBoolListClass);
const std::string kIntList = WithoutAssemblyNames(nrbf::kIntListClass);
const std::string kIntListList = WithoutAssemblyNames(nrbf::kIntListListClass);

// Accepts the wanted name alone or after a dot: if it were "Rec", then "Game.Rec" would pass and
// "MyRec" would not. The size test comes first so that the index of the character before the
// suffix cannot drop below zero.
bool IsRecordClass(std::string_view className) {
  const std::string name = WithoutAssemblyNames(className);
  const std::string_view wanted = nrbf::kRecordClass;
  if (name == wanted) return true;
  // The class may sit in a namespace in some builds.
  return name.size() > wanted.size() && name.ends_with(wanted) && name[name.size() - wanted.size() - 1] == '.';
}

class RecordMapper {
 public:
  explicit RecordMapper(const NrbfGraph& graph) : _graph(graph) {}

  // Checks the root's kind and class before touching any member. The && chain stops at the first
  // failure, which can leave `out` partly filled; ReadPlayerStatistics then returns the error
  // instead of it.
  bool Map(NrbfReader::Outcome& out) {
    const Object* root = _graph.Find(_graph.RootId());
    if (root == nullptr) return Fail("root object " + std::to_string(_graph.RootId()) + " is missing");
    const auto* record = std::get_if<ClassObject>(root);
    if (record == nullptr) return Fail("root object is not a class object");
    if (!IsRecordClass(record->layout->name)) {
      return Fail("root object is of class \"" + record->layout->name + "\", not a player record");
    }
    // The root counts as in progress for the whole mapping, so a list member that refers back to
    // it is reported as a cycle.
    const Visit visit(*this, _graph.RootId());
    PlayerStatistics& stats = out.record;
    return MapMember(*record, "_isAgeUnlock", out, [&](const Value& v) { return MapBoolList(v, "_isAgeUnlock", stats._isAgeUnlock); }) &&
           MapMember(*record, "_unlockBuildingIndex", out, [&](const Value& v) { return MapIntList(v, "_unlockBuildingIndex", stats._unlockBuildingIndex); }) &&
           MapMember(*record, "_unlockBuildingRewardIndex", out, [&](const Value& v) { return MapListOfLists(v, stats._unlockBuildingRewardIndex); }) &&
           MapInt32Member(*record, "_selectedAgeIndex", out, stats._selectedAgeIndex) &&
           MapInt32Member(*record, "_rewindItemCount", out, stats._rewindItemCount) &&
           MapInt32Member(*record, "_clearItemCount", out, stats._clearItemCount) &&
           MapInt32Member(*record, "_levelUpItemCount", out, stats._levelUpItemCount) &&
           MapInt32Member(*record, "_bestScore", out, stats._bestScore) &&
           MapMember(*record, "_isAdViewSort", out, [&](const Value& v) { return MapBool(v, "_isAdViewSort", stats._isAdViewSort); });
  }

  const std::string& Error() const { return _error; }

 private:
  // Marks an object as being mapped; meeting it again below itself is a reference cycle.
  class Visit {
   public:
    // Visits end in reverse order of their start, so the last entry is this visit's own id when it
    // is popped. A visit must be a named local: a temporary would drop the id at once.
    Visit(RecordMapper& mapper, std::int32_t id) : _mapper(mapper) { _mapper._inProgress.push_back(id); }
    ~Visit() { _mapper._inProgress.pop_back(); }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

   private:
    RecordMapper& _mapper;
  };

  // Returns false so that a caller can report and leave in one statement.
  bool Fail(std::string message) {
    if (_error.empty()) _error = std::move(message);
    return false;
  }

  // A missing member counts as success: `mapValue` is not called, the field keeps its default, and
  // the chain in Map goes on.
  template <class MapValue>
  bool MapMember(const ClassObject& record, std::string_view name, NrbfReader::Outcome& out, MapValue mapValue) {
    const Value* value = record.Member(name);
    if (value == nullptr) {
      out.missingMembers.emplace_back(name);
      return true;
    }
    return mapValue(*value);
  }

  bool MapInt32Member(const ClassObject& record, std::string_view name, NrbfReader::Outcome& out, std::int32_t& field) {
    return MapMember(record, name, out, [&](const Value& v) { return MapInt32(v, name, field); });
  }

  // Nothing is converted: a null, a Boolean or an Int64 is an error here, and `field` then keeps
  // its old value.
  bool MapInt32(const Value& value, std::string_view what, std::int32_t& field) {
    if (value.kind != Value::Kind::Primitive || value.primitiveType != PrimitiveType::Int32) {
      return Fail(std::string(what) + " is not an Int32 value");
    }
    field = value.integer;
    return true;
  }

  bool MapBool(const Value& value, std::string_view what, bool& field) {
    if (value.kind != Value::Kind::Primitive || value.primitiveType != PrimitiveType::Boolean) {
      return Fail(std::string(what) + " is not a Boolean value");
    }
    field = value.integer != 0;
    return true;
  }

  // Finds the object a value refers to. A null value gives a null object and success.
  bool Resolve(const Value& value, const std::string& what, const Object*& object, std::int32_t& id) {
    // `id` is written only for a reference, so callers must test `object` for null before they use
    // it.
    object = nullptr;
    if (value.kind == Value::Kind::Null) return true;
    if (value.kind == Value::Kind::Primitive) return Fail(what + " holds a primitive value where an object belongs");
    id = value.reference;
    // A linear search is enough, as at most four ids are in progress: the root, the outer list,
    // its storage array and one inner list.
    if (std::find(_inProgress.begin(), _inProgress.end(), id) != _inProgress.end()) {
      return Fail("reference cycle through object " + std::to_string(id) + " at " + what);
    }
    object = _graph.Find(id);
    if (object == nullptr) return Fail(what + " refers to missing object " + std::to_string(id));
    return true;
  }

  // Resolves a list object of the expected class and reads its size. `list` stays null for a
  // null reference.
  bool ResolveList(const Value& value, const std::string& what, const std::string& expectedClass,
                   const ClassObject*& list, std::int32_t& id, std::int32_t& size) {
    list = nullptr;
    size = 0;
    const Object* object = nullptr;
    if (!Resolve(value, what, object, id)) return false;
    if (object == nullptr) return true;
    list = std::get_if<ClassObject>(object);
    if (list == nullptr) return Fail(what + " is not a list object");
    if (WithoutAssemblyNames(list->layout->name) != expectedClass) {
      return Fail(what + " is of class \"" + list->layout->name + "\", not the expected list class");
    }
    const Value* sizeValue = list->Member("_size");
    // A list object without `_size` keeps size 0 and so reads as empty.
    if (sizeValue != nullptr && !MapInt32(*sizeValue, what + "._size", size)) return false;
    // The callers' casts to std::size_t and their iterator arithmetic rely on the size not being
    // negative.
    if (size < 0) return Fail(what + " has a negative size " + std::to_string(size));
    return true;
  }

  // Resolves the storage array of a list (`_items`); null when the list has none.
  bool ResolveItems(const ClassObject& list, const std::string& what, std::int32_t size, const Object*& items, std::int32_t& id) {
    items = nullptr;
    const Value* itemsValue = list.Member("_items");
    if (itemsValue != nullptr && !Resolve(*itemsValue, what + "._items", items, id)) return false;
    // A missing or null storage array is accepted only for an empty list; the callers then return
    // with no entries.
    if (items == nullptr && size > 0) return Fail(what + " has " + std::to_string(size) + " entries but no storage array");
    return true;
  }

  // Copies the first `size` values of the storage array. With `_size` 3 and a storage length of 4,
  // the fourth value is spare capacity and is left out. A null list gives an empty vector.
  bool MapPrimitiveList(const Value& value, const std::string& what, const std::string& expectedClass,
                        PrimitiveType elementType, std::vector<std::int32_t>& out) {
    out.clear();
    const ClassObject* list = nullptr;
    std::int32_t listId = 0, size = 0;
    if (!ResolveList(value, what, expectedClass, list, listId, size)) return false;
    if (list == nullptr) return true;
    // Entered before the storage array is resolved, so that an `_items` that refers back to its
    // own list is found as a cycle.
    const Visit visit(*this, listId);
    const Object* items = nullptr;
    std::int32_t itemsId = 0;
    if (!ResolveItems(*list, what, size, items, itemsId)) return false;
    if (items == nullptr) return true;
    const auto* array = std::get_if<PrimitiveArray>(items);
    if (array == nullptr || array->type != elementType) return Fail(what + "._items is not an array of the list's element type");
    if (size > array->length) {
      return Fail(what + " claims " + std::to_string(size) + " entries but its storage holds " + std::to_string(array->length));
    }
    // The parser gives a multi-dimensional array a length but no values: 2 by 3 becomes length 6
    // with `values` empty. Without this test the copy below would read past the end.
    if (array->values.size() < static_cast<std::size_t>(size)) return Fail(what + "._items is not a one-dimensional array");
    out.assign(array->values.begin(), array->values.begin() + size);
    return true;
  }

  // Goes through integers because the graph holds Booleans as 0 or 1. `out` changes only once the
  // whole list has been read.
  bool MapBoolList(const Value& value, const std::string& what, std::vector<bool>& out) {
    std::vector<std::int32_t> raw;
    if (!MapPrimitiveList(value, what, kBoolList, PrimitiveType::Boolean, raw)) return false;
    out.assign(raw.size(), false);
    for (std::size_t i = 0; i < raw.size(); ++i) out[i] = raw[i] != 0;
    return true;
  }

  bool MapIntList(const Value& value, const std::string& what, std::vector<std::int32_t>& out) {
    return MapPrimitiveList(value, what, kIntList, PrimitiveType::Int32, out);
  }

  bool MapListOfLists(const Value& value, std::vector<std::vector<std::int32_t>>& out) {
    out.clear();
    const std::string what = "_unlockBuildingRewardIndex";
    const ClassObject* list = nullptr;
    std::int32_t listId = 0, size = 0;
    if (!ResolveList(value, what, kIntListList, list, listId, size)) return false;
    if (list == nullptr) return true;
    if (size > NrbfReader::kMaxInnerLists) return Fail(what + " claims " + std::to_string(size) + " inner lists");
    const Visit visitList(*this, listId);
    const Object* items = nullptr;
    std::int32_t itemsId = 0;
    if (!ResolveItems(*list, what, size, items, itemsId)) return false;
    if (items == nullptr) return true;
    const auto* array = std::get_if<ObjectArray>(items);
    if (array == nullptr) return Fail(what + "._items is not an array of lists");
    if (size > array->length) {
      return Fail(what + " claims " + std::to_string(size) + " entries but its storage holds " + std::to_string(array->length));
    }
    // The array is an object of its own, so an element that refers to it is a cycle as well. One
    // inner list used in two slots is allowed: its visit ends with each slot, and each slot gets
    // its own copy.
    const Visit visitArray(*this, itemsId);
    out.resize(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
      const Value* element = array->Element(i);
      if (element == nullptr) continue;  // a null inner list reads as an empty one
      if (!MapIntList(*element, what + "[" + std::to_string(i) + "]", out[static_cast<std::size_t>(i)])) return false;
    }
    return true;
  }

  // Held by reference, so the graph must outlive the mapper.
  const NrbfGraph& _graph;
  // Ids on the path from the root to the object being mapped, innermost last.
  std::vector<std::int32_t> _inProgress;
  std::string _error;
};

}  // namespace

// Mapping starts only after the stream has been parsed up to its end marker, so that references to
// objects defined later can be found.
Result<NrbfReader::Outcome> NrbfReader::ReadPlayerStatistics(std::span<const std::uint8_t> bytes) {
  Result<NrbfGraph> graph = nrbf::NrbfStreamParser::Parse(bytes);
  if (!graph.IsOk()) return Result<Outcome>::Error(graph.Error());
  Outcome outcome;
  RecordMapper mapper(graph.Value());
  if (!mapper.Map(outcome)) return Result<Outcome>::Error(mapper.Error());
  return Result<Outcome>::Ok(std::move(outcome));
}

}  // namespace glyphora

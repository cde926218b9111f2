/*
 * Lookups over the object graph of a stream: members by name, array slots by number and objects by
 * id, each giving null when nothing matches.
 */
#include "data/NrbfGraph.h"

#include <algorithm>

namespace glyphora::nrbf {

const Value* ClassObject::Member(std::string_view memberName) const {
  const auto& names = layout->memberNames;
  const auto it = std::find(names.begin(), names.end(), memberName);
  if (it == names.end()) return nullptr;
  return &values[static_cast<std::size_t>(it - names.begin())];
}

// Binary search, which works only while `elements` is ordered by slot.
const Value* ObjectArray::Element(std::int32_t slot) const {
  const auto it = std::lower_bound(elements.begin(), elements.end(), slot,
                                   [](const auto& element, std::int32_t wanted) { return element.first < wanted; });
  if (it == elements.end() || it->first != slot) return nullptr;
  return &it->second;
}

// On a duplicate id try_emplace leaves the object stored first in place.
bool NrbfGraph::Add(std::int32_t id, Object object) { return _objects.try_emplace(id, std::move(object)).second; }

const Object* NrbfGraph::Find(std::int32_t id) const {
  const auto it = _objects.find(id);
  return it == _objects.end() ? nullptr : &it->second;
}

}  // namespace glyphora::nrbf

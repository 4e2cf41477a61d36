/*
 * Open addressing with linear probing: a place goes into the first free slot from its hash
 * onwards, wrapping at the end.
 */
#include "platform/registry/regfile/NameIndex.h"

#include <functional>

std::size_t NameIndex::Hash(std::string_view folded) {
  return std::hash<std::string_view>{}(folded);
}

void NameIndex::Add(std::string_view folded, std::size_t place) {
  // Sixteen slots take eight places; the ninth doubles them. Stored hashes let old places move
  // without their names.
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
      if (slot.place != kNone) Put(slot.hash, slot.place);
    }
  }
  Put(Hash(folded), place);
  ++count_;
}

void NameIndex::Clear() {
  slots_.clear();
  count_ = 0;
}

void NameIndex::Put(std::size_t hash, std::size_t place) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].place != kNone) i = (i + 1) & mask;
  slots_[i] = Slot{hash, place};
}

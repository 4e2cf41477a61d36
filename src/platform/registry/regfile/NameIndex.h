#pragma once
// Where a key's values or subkeys lie, found by their folded names: a table of their
// places, hashed by name, that keeps no name of its own (the items hold theirs). A
// lookup costs one hash and about one comparison, and adding a name allocates nothing
// but the table's growth, however many names the key holds.

#include <cstddef>
#include <string_view>
#include <vector>

class NameIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  bool Empty() const { return count_ == 0; }

  // The place of the item whose folded name is `folded`, or kNone. `foldedAt(place)` gives
  // the folded name of the item at a place.
  template <typename FoldedAt>
  std::size_t Find(std::string_view folded, const FoldedAt& foldedAt) const {
    if (slots_.empty()) return kNone;
    const std::size_t hash = Hash(folded);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].place != kNone; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.hash == hash && std::string_view(foldedAt(slot.place)) == folded) {
        return slot.place;
      }
    }
    return kNone;
  }

  // The item at `place` has the folded name `folded`, which no other item has.
  void Add(std::string_view folded, std::size_t place);
  void Clear();

 private:
  struct Slot {
    std::size_t hash = 0;
    std::size_t place = kNone;  // kNone: a free slot
  };

  static std::size_t Hash(std::string_view folded);
  void Put(std::size_t hash, std::size_t place);

  // A power of two in size, at most half full, so that a search soon meets a free slot.
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// The names a protocol defines, found without regard to letter case
// (Windows-1251), as the reader resolves trial slots and sequence lines.
//
// An open-addressing table over flat arrays: a lookup hashes the name's
// upper-case form on the fly and compares it with the stored one, so it
// allocates nothing and touches few cache lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

class NameIndex {
  public:
    // The index added with `name`, or -1.
    int find(std::string_view name) const;
    // Adds `name` with `index`; a name already present keeps its first index.
    void add(std::string_view name, int index);

  private:
    struct Entry {
        uint32_t offset; // of the upper-case form in keys_
        uint32_t size;
        int index;
    };
    // Small, so that the table stays in the cache.
    struct Slot {
        uint32_t hash;
        int32_t entry; // -1: empty
    };

    // The slot holding `name`, or the empty slot where it would go.
    size_t slotOf(std::string_view name, uint32_t hash) const;
    bool matches(const Entry& entry, std::string_view name) const;
    void rehash(size_t slotCount);

    std::vector<Slot> slots_; // a power of two, at most half full
    std::vector<Entry> entries_;
    std::string keys_;
};

} // namespace vokarin

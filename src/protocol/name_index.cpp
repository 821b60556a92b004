/*
 * Maps names to indexes without regard to letter case. Upper-case copies of the names lie end to
 * end in one string, an entry tells where a copy lies, and the hash slots point to entries.
 * Finding and adding share one probe, which walks from the hash's slot to the name or to an empty
 * slot, so add has to grow the table before it probes.
 */
#include "protocol/name_index.h"

#include "platform/cp1251.h"

#include <array>

namespace vokarin {
namespace {

const std::array<unsigned char, 256> kUpper = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = upperCp1251(static_cast<unsigned char>(c));
    return table;
}();

unsigned char upper(char c) {
    return kUpper[static_cast<unsigned char>(c)];
}

// FNV-1a of the upper-case form.
uint32_t hashOf(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ upper(c)) * 16777619u;
    return hash;
}

constexpr size_t kFirstSlotCount = 16;

} // namespace

bool NameIndex::matches(const Entry& entry, std::string_view name) const {
    if (entry.size != name.size())
        return false;
    const char* key = keys_.data() + entry.offset;
    for (size_t i = 0; i < name.size(); ++i)
        if (static_cast<unsigned char>(key[i]) != upper(name[i]))
            return false;
    return true;
}

size_t NameIndex::slotOf(std::string_view name, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    // The loop has no end of its own: it relies on an empty slot, which the half-full limit kept
    // by add guarantees.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry < 0 || (slot.hash == hash && matches(entries_[slot.entry], name)))
            return i;
    }
}

int NameIndex::find(std::string_view name) const {
    if (slots_.empty())
        return -1;
    const Slot& slot = slots_[slotOf(name, hashOf(name))];
    return slot.entry < 0 ? -1 : entries_[slot.entry].index;
}

void NameIndex::add(std::string_view name, int index) {
    // 16 slots take 8 names; the 9th (2 * 9 > 16) doubles them to 32.
    if (2 * (entries_.size() + 1) > slots_.size())
        rehash(slots_.empty() ? kFirstSlotCount : 2 * slots_.size());
    uint32_t hash = hashOf(name);
    Slot& slot = slots_[slotOf(name, hash)];
    if (slot.entry >= 0)
        return;
    slot = {hash, static_cast<int32_t>(entries_.size())};
    entries_.push_back(
        {static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(name.size()), index});
    for (char c : name)
        keys_ += static_cast<char>(upper(c));
}

void NameIndex::rehash(size_t slotCount) {
    std::vector<Slot> old(slotCount, Slot{0, -1});
    old.swap(slots_);
    const size_t mask = slotCount - 1;
    // The names are already distinct and their hashes stored, so moving a slot needs no name
    // comparison.
    for (const Slot& slot : old) {
        if (slot.entry < 0)
            continue;
        size_t i = slot.hash & mask;
        while (slots_[i].entry >= 0)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

} // namespace vokarin

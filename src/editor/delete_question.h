// The questions asked before a delete in the editor's lists: what goes along
// with the records (the trials that use a stimulus, the sequence lines that
// show it or run such a trial), and the rules by name. Texts are in the
// chosen language, UTF-8; the names are the protocol's (Windows-1251).
#pragma once

#include <string>
#include <vector>

namespace vokarin {

// What deleting some records takes along with them.
struct DeletionDependents {
    int trials = 0;
    int sequenceLines = 0;

    bool any() const { return trials > 0 || sequenceLines > 0; }
};

// "Image1 используется в 1 пробе и в 32 строках последовательности. Удалить
// их тоже?"; empty when nothing goes along. More than five names are shown
// as the first five and "...".
std::string dependentsQuestion(const std::vector<std::string>& names,
                               const DeletionDependents& dependents);

// "Удалить правило "First"?", or with several rules their number.
std::string deleteRulesQuestion(const std::vector<std::string>& names);

} // namespace vokarin

// The single-trial file: the per-trial table of each stored run appended to a
// text file the operator names, one line per trial.
//
// A line is 2 + 4 x (number of rules, at most 16) fields, each "%8d," (the
// number right-aligned in 8 characters, then a comma), numbers as unsigned
// 16-bit values, then CR LF:
//   0 (the reserved values) | label x valid | each rule's first-key latency |
//   each rule's second-key latency | each rule's first-key count |
//   each rule's second-key count
#pragma once

#include "runner/trial_table.h"

#include <span>
#include <string>

namespace vokarin {

// One line of the file for `row`, with its line end ("\n").
std::string singleTrialLine(const TrialRow& row, int ruleCount);

// Appends the rows to `path`, creating the file when missing. When the file
// does not end with a line end (an earlier write was cut short), one is added
// first so that every new line stands on its own. Lines end in CR LF. On a
// file failure the file is put back as it was (a file the call made is
// removed), the file error is shown through the message sink and false is
// returned.
bool WriteSingleTrialFile(const std::string& path, std::span<const TrialRow> rows, int ruleCount);

} // namespace vokarin

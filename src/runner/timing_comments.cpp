/*
 * Writes a run's timing log as comment lines and reads such lines back. A line is "# ", a leading
 * word and then names with their values in a fixed order, parted by single spaces and ended by CR
 * LF. Reading strips the mark and the line end, takes the words from left to right, and gives
 * nothing for a line that departs from the form. Writer and parser each spell out the names, so a
 * change to one needs the same change in the other.
 */
#include "runner/timing_comments.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace vokarin {
namespace {

// Splits `text` at single spaces.
class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}
    // Two spaces in a row give an empty word, which matches no name and is no number, so such a
    // line is refused. Past the end it gives empty words too, so parsers need no length check.
    std::string_view next() {
        const size_t end = text_.find(' ');
        std::string_view word = text_.substr(0, end);
        text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
        return word;
    }
    bool done() const { return text_.empty(); }

  private:
    std::string_view text_;
};

template <typename Int> bool readInt(std::string_view text, Int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be the number: "12x" stops early, and a value too large for Int sets ec.
    // Both are refused.
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// "NAME VALUE" with the expected name.
template <typename Int> bool namedInt(Words& words, std::string_view name, Int& value) {
    // Takes the name first and the value only if the name matched; callers give up on false, so
    // the half-read position does not matter.
    return words.next() == name && readInt(words.next(), value);
}

std::optional<TrialEventKind> kindNamed(std::string_view name) {
    // Compares with the same names the writer prints. The search ends at StartCode, so a kind
    // numbered after it would be written but not read back.
    for (int32_t k = 0; k <= static_cast<int32_t>(TrialEventKind::StartCode); ++k)
        if (name == trialEventKindName(static_cast<TrialEventKind>(k)))
            return static_cast<TrialEventKind>(k);
    return std::nullopt;
}

} // namespace

std::string timingCommentLine(const EventTiming& e) {
    char line[192];
    if (e.kind == TrialEventKind::Flip) {
        // "-" stands for a flip without a reported completion, whose completedUs is negative.
        char shown[32] = "-";
        if (e.completedUs >= 0)
            std::snprintf(shown, sizeof shown, "%" PRId64, e.completedUs);
        std::snprintf(
            line, sizeof line,
            "# %s trial %d entry %d due_us %" PRId64 " flip_us %" PRId64 " shown_us %s\r\n",
            e.onset ? "onset" : "offset", e.trial, e.entry, e.dueUs, e.performedUs, shown);
    } else {
        std::snprintf(line, sizeof line,
                      "# event %s trial %d entry %d due_us %" PRId64 " done_us %" PRId64 "\r\n",
                      trialEventKindName(e.kind), e.trial, e.entry, e.dueUs, e.performedUs);
    }
    return line;
}

namespace {

// How the display paced its swaps; nothing when it did not say.
std::string swapPacingComment(FlipPacing pacing) {
    // An unknown pacing leaves the line out, and the parser likewise refuses any word but the two
    // written here.
    if (pacing.pacing == SwapPacing::Unknown)
        return {};
    char line[80];
    std::snprintf(line, sizeof line, "# swaps %s period_us %" PRId64 "\r\n",
                  pacing.pacing == SwapPacing::RefreshLocked ? "refresh-locked" : "paced",
                  pacing.periodUs);
    return line;
}

} // namespace

std::string timingComments(const EventTimingLog& log) {
    // The pacing line, if any, comes before the events, which keep the log's order.
    std::string text = swapPacingComment(log.flipPacing());
    for (const EventTiming& e : log.events())
        text += timingCommentLine(e);
    return text;
}

namespace {

// The words of a comment line after "# ", without its line end; nothing for
// a line that is not a comment.
std::optional<Words> commentWords(std::string_view line) {
    // Takes off CR and LF in any number, so a line reads the same with its end or already split at
    // LF.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (!line.starts_with("# "))
        return std::nullopt;
    // The words are views into the caller's line and must not outlive it; the parsers copy out
    // numbers and kinds only.
    return Words(line.substr(2));
}

} // namespace

std::optional<FlipPacing> parseSwapPacingComment(std::string_view line) {
    std::optional<Words> words = commentWords(line);
    if (!words || words->next() != "swaps")
        return std::nullopt;
    FlipPacing pacing;
    const std::string_view how = words->next();
    pacing.pacing = how == "refresh-locked" ? SwapPacing::RefreshLocked
                    : how == "paced"        ? SwapPacing::Paced
                                            : SwapPacing::Unknown;
    // The tests run in this order because each one uses up words; done() comes last and refuses a
    // line with more words after the period.
    if (pacing.pacing == SwapPacing::Unknown || !namedInt(*words, "period_us", pacing.periodUs) ||
        pacing.periodUs <= 0 || !words->done())
        return std::nullopt;
    return pacing;
}

std::optional<LoggedTiming> parseTimingComment(std::string_view line) {
    std::optional<Words> comment = commentWords(line);
    if (!comment)
        return std::nullopt;
    Words& words = *comment;
    LoggedTiming t;
    const std::string_view first = words.next();
    if (first == "onset" || first == "offset") {
        t.onset = first == "onset";
        // Reads in the order timingCommentLine writes, as in "# onset trial 3 entry 0 due_us
        // 500000 flip_us 500120 shown_us -". The first mismatch ends the chain.
        if (!namedInt(words, "trial", t.trial) || !namedInt(words, "entry", t.entry) ||
            !namedInt(words, "due_us", t.dueUs) || !namedInt(words, "flip_us", t.doneUs) ||
            words.next() != "shown_us")
            return std::nullopt;
        const std::string_view shown = words.next();
        // "-" leaves shownUs at its initial value. A negative number is refused, as the writer
        // puts "-" in its place.
        if (shown != "-" && (!readInt(shown, t.shownUs) || t.shownUs < 0))
            return std::nullopt;
    } else if (first == "event") {
        const std::optional<TrialEventKind> kind = kindNamed(words.next());
        // Flips are written as onset or offset lines, so an event line naming one is not of the
        // writer's making.
        if (!kind || *kind == TrialEventKind::Flip || !namedInt(words, "trial", t.trial) ||
            !namedInt(words, "entry", t.entry) || !namedInt(words, "due_us", t.dueUs) ||
            !namedInt(words, "done_us", t.doneUs))
            return std::nullopt;
        t.kind = *kind;
    } else {
        return std::nullopt;
    }
    // Shared by both forms: words left over make the whole line invalid.
    if (!words.done())
        return std::nullopt;
    return t;
}

} // namespace vokarin

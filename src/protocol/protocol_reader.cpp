/*
 * Reads a protocol text file into the model, line by line. The first word of a line either opens
 * or closes a section or is content for the section that is open, and two name indexes turn the
 * names in trials and the sequence into positions, so a name must be defined before it is used.
 * Errors come in two grades: a structure error ends the read and drops what was stored, while a
 * bad record stops the storing but lets the structure check run on. After a successful read the
 * texts are loaded from the accompanying .PTL file.
 */
#include "protocol/protocol_reader.h"

#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "protocol/name_index.h"
#include "protocol/protocol_edit.h"
#include "protocol/ptl_file.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/token_scanner.h"
#include "protocol/vocabulary.h"

#include <cstdint>
#include <new>

namespace vokarin {
namespace {

// Limit for one readString call. What a call returns is parsed and counted as one line.
constexpr size_t kLinePiece = 254;

// Where the reader is: outside any section or inside one.
//
//   Outside --StimuliList--------> Stimuli   --EndStimuli-->    Outside
//   Outside --Trial name ms------> Trial     --EndTrial-->      Outside (trial stored)
//   Outside --PsyTest [...]------> Sequence  --EndTest-->       Outside
//   Outside --ResponseProcessing-> Responses --EndProcessing--> Outside
//
// Outside, content lines and End keywords are syntax errors; inside a section
// another section's End keyword is one, and opening keywords and TaskName are
// ignored.
enum class Section { Outside, Stimuli, Trial, Sequence, Responses };

// A name as it is stored and looked up.
std::string_view identifierOf(std::string_view word) {
    // Stored names are cut to 63 bytes too, so an overlong word still finds its definition, and
    // words that agree in their first 63 bytes are the same name.
    return word.substr(0, kIdentifierMax);
}

// Serves a single read: the line count, the section and the name indexes are not reset by run. It
// holds references to the protocol and the file, which must outlive it.
class ProtocolReader {
  public:
    // The settings are copied here, so the protocol's name has to be set before the reader is
    // built; dropStored goes back to that name.
    ProtocolReader(Protocol& protocol, StdioFile& file)
        : p_(protocol), file_(file), initial_{protocol.name, protocol.videoMode, protocol.placement,
                                              protocol.borderColour} {}

    // Reads the file; false on an error.
    bool run() {
        bool structureRead = false;
        // Running out of memory counts as a structure error, so partly stored lists are dropped. A
        // FileException is not caught here and passes to readProtocol.
        try {
            structureRead = readLines();
        } catch (const std::bad_alloc&) {
            structureRead = fail(ProtocolErrorKind::OutOfMemory, 0);
        }
        if (!structureRead) {
            dropStored();
            return false;
        }
        // After a failed record the result is false too, but what was stored before it stays in
        // the protocol.
        return !storeFailed_;
    }

    // The line being read: the one after the last line handled.
    int32_t lineBeingRead() const { return line_ + 1; }

  private:
    // False on the first structure error.
    bool readLines() {
        std::string piece;
        while (file_.readString(piece, kLinePiece)) {
            // Counts before parsing, so that fail notes the number of the line at hand.
            ++line_;
            if (!readLine(piece))
                return false;
        }
        return true;
    }

    // A structure error makes the read fail with nothing stored.
    void dropStored() {
        // p_.error stays, as the caller needs it for the message; the path and folder fields are
        // left alone too.
        p_.name = initial_.name;
        p_.videoMode = initial_.videoMode;
        p_.placement = initial_.placement;
        p_.borderColour = initial_.borderColour;
        p_.stimuli.clear();
        p_.trials.clear();
        p_.commands.clear();
        p_.rules.clear();
    }

    bool fail(ProtocolErrorKind kind, int32_t parameter) {
        // Overwrites an earlier error. That is how a structure error takes precedence over a
        // record error from a line further up.
        p_.error = {kind, parameter, line_};
        return false;
    }
    bool badParameter(int32_t parameter) {
        return fail(ProtocolErrorKind::BadParameter, parameter);
    }
    // Records are stored, and their names, references and ranges checked,
    // until the first such check fails. Reading then goes on checking the
    // structure alone, whose errors take precedence.
    bool storing() const { return !storeFailed_; }
    // Call it only while storing() holds: it assigns the flag, so a later success would otherwise
    // switch storing on again. It returns true so that reading goes on after a failed record.
    bool stored(bool succeeded) {
        storeFailed_ = !succeeded;
        return true;
    }

    bool readLine(std::string_view text) {
        TokenScanner scan(text);
        std::string_view first;
        // An empty line is accepted in any section and outside one.
        if (!scan.nextWord(first))
            return true;
        // Section keywords are tried before content, so a stimulus, trial or command line cannot
        // begin with one of them.
        int keyword = findSectionKeyword(first);
        if (keyword >= 0)
            return readKeyword(static_cast<SectionKeyword>(keyword), scan);
        switch (section_) {
        case Section::Outside:
            return fail(ProtocolErrorKind::Syntax, 0);
        case Section::Stimuli:
            return readStimulus(first, scan);
        case Section::Trial:
            return !storing() || stored(storeSlot(first, scan));
        case Section::Sequence:
            return !storing() || stored(storeCommand(first, scan));
        case Section::Responses:
            // Gets the whole line instead of the scanner, which has already taken the first word
            // and with it part of the quoted name.
            return !storing() || stored(storeRule(text));
        }
        return true;
    }

    // The End keyword that closes each section.
    static SectionKeyword endOf(Section section) {
        switch (section) {
        case Section::Stimuli:
            return SectionKeyword::EndStimuli;
        case Section::Trial:
            return SectionKeyword::EndTrial;
        case Section::Sequence:
            return SectionKeyword::EndTest;
        // Stands for Responses; readKeyword does not ask for the end of Outside.
        default:
            return SectionKeyword::EndProcessing;
        }
    }

    static bool isEnd(SectionKeyword k) {
        return k == SectionKeyword::EndStimuli || k == SectionKeyword::EndTrial ||
               k == SectionKeyword::EndTest || k == SectionKeyword::EndProcessing;
    }

    bool readKeyword(SectionKeyword keyword, TokenScanner& scan) {
        if (section_ != Section::Outside) {
            if (keyword == endOf(section_))
                return closeSection();
            if (isEnd(keyword))
                return fail(ProtocolErrorKind::Syntax, 0);
            return true; // an opening keyword inside a section is ignored
        }
        switch (keyword) {
        case SectionKeyword::StimuliList:
            section_ = Section::Stimuli;
            return true;
        case SectionKeyword::Trial:
            return openTrial(scan);
        case SectionKeyword::PsyTest:
            return openSequence(scan);
        case SectionKeyword::ResponseProcessing:
            section_ = Section::Responses;
            return true;
        case SectionKeyword::TaskName: {
            std::string text;
            // A TaskName line without quoted text empties the name.
            if (storing())
                p_.name = scan.nextQuoted(text) ? cutTo(text, kTestNameMax) : std::string();
            return true;
        }
        // What arrives here is an End keyword with no section open.
        default:
            return fail(ProtocolErrorKind::Syntax, 0);
        }
    }

    bool closeSection() {
        if (section_ == Section::Trial) {
            if (storing()) {
                // The index is the list size before push_back, which is the position the trial is
                // about to take. The name cannot be a duplicate, as openTrial has checked it and
                // no other trial can open in between.
                trialIndex_.add(pendingTrial_.name, static_cast<int>(p_.trials.size()));
                p_.trials.push_back(pendingTrial_);
            }
        }
        section_ = Section::Outside;
        return true;
    }

    // A missing name or a duration below 1 is a structure error and ends the read. A duplicate
    // name is a record error: the section opens all the same, so that the trial's lines and its
    // EndTrial still fit the structure.
    bool openTrial(TokenScanner& scan) {
        std::string_view name, duration;
        if (!scan.nextWord(name))
            return badParameter(1);
        if (!scan.nextWord(duration) || TokenScanner::toNumber(duration) <= 0)
            return badParameter(2);
        pendingTrial_ = Trial{};
        pendingTrial_.name = cutTo(name, kIdentifierMax);
        pendingTrial_.duration = TokenScanner::toNumber(duration);
        // fail records the error and stored switches storing off; the result is not needed because
        // reading continues either way.
        if (storing() && trialIndex_.find(pendingTrial_.name) >= 0)
            stored(fail(ProtocolErrorKind::TrialDefined, 0));
        section_ = Section::Trial;
        return true;
    }

    bool openSequence(TokenScanner& scan) {
        std::string_view mode, placement, colour;
        int modeIndex = -1, placementIndex = -1;
        // A missing word leaves the index at -1 and the old setting in force; a word that is
        // present but unknown is an error. The placement below works the same way.
        if (scan.nextWord(mode) && (modeIndex = findVideoMode(mode)) < 0)
            return badParameter(1);
        if (scan.nextWord(placement) && (placementIndex = findPlacement(placement)) < 0)
            return badParameter(2);
        // A border colour is looked for only after a valid placement.
        bool hasColour = placementIndex >= 0 && scan.nextWord(colour);
        if (storing()) {
            if (modeIndex >= 0)
                p_.videoMode = modeIndex;
            if (placementIndex >= 0) {
                p_.placement = static_cast<ImagePlacement>(placementIndex);
                int32_t value = hasColour ? TokenScanner::toNumber(colour) : 15;
                // Limits the colour to 0..15: -3 becomes 0, 7 stays 7 and 20 becomes 15. Without a
                // colour word the value is 15, but without a placement the border colour is not
                // touched.
                p_.borderColour = value < 1 ? 0 : value > 15 ? 15 : value;
            }
        }
        section_ = Section::Sequence;
        return true;
    }

    // An unknown kind or a missing word is a structure error and is reported even when storing has
    // stopped. A duplicate name is found in storeStimulus and counts as a record error.
    bool readStimulus(std::string_view keyword, TokenScanner& scan) {
        int kindIndex = findStimulusKind(keyword);
        if (kindIndex < 0)
            return fail(ProtocolErrorKind::Syntax, 0);
        auto kind = static_cast<StimulusKind>(kindIndex);
        std::string_view name, second;
        if (!scan.nextWord(name))
            return badParameter(1);
        if (readsParameter(kind) && !scan.nextWord(second))
            return badParameter(2);
        return !storing() || stored(storeStimulus(kind, name, second));
    }

    bool storeStimulus(StimulusKind kind, std::string_view name, std::string_view second) {
        Stimulus stimulus;
        stimulus.name = cutTo(name, kIdentifierMax);
        stimulus.kind = kind;
        if (namesFile(kind))
            stimulus.file = cutTo(second, kPathMax);
        if (ownsTextItem(kind))
            stimulus.codeOrTextIndex = TokenScanner::toNumber(second);
        // Must come before add, which passes over a known name silently. Case does not count, so
        // "tone1" after "Tone1" is a duplicate.
        if (stimulusIndex_.find(stimulus.name) >= 0)
            return fail(ProtocolErrorKind::StimulusDefined, 0);
        // Added before the push, while the list size still equals the new stimulus's position.
        stimulusIndex_.add(stimulus.name, static_cast<int>(p_.stimuli.size()));
        p_.stimuli.push_back(std::move(stimulus));
        return true;
    }

    // A number word at `parameter` that must be at least `minimum`.
    bool readNumber(TokenScanner& scan, int32_t parameter, int32_t minimum, int32_t& value) {
        std::string_view word;
        if (!scan.nextWord(word))
            return badParameter(parameter);
        // The value is written even when it is too small; callers then give up the record they
        // were filling.
        value = TokenScanner::toNumber(word);
        return value >= minimum || badParameter(parameter);
    }

    bool storeSlot(std::string_view stimulusName, TokenScanner& scan) {
        // The ninth slot line of a trial fails here, before its words are looked at.
        if (pendingTrial_.slotCount >= kMaxTrialSlots)
            return fail(ProtocolErrorKind::TooManyStimuli, 0);
        TrialStimulus slot;
        slot.stimulus = stimulusIndex_.find(identifierOf(stimulusName));
        if (slot.stimulus < 0)
            return fail(ProtocolErrorKind::StimulusUndefined, 0);
        // Parameters count from 1 with the stimulus name as the first, so the start is number 2
        // and the duration number 3.
        if (!readNumber(scan, 2, 1, slot.start) || !readNumber(scan, 3, 0, slot.duration))
            return false;
        pendingTrial_.slots[pendingTrial_.slotCount++] = slot;
        return true;
    }

    bool storeCommand(std::string_view first, TokenScanner& scan) {
        Command command;
        // A command keyword wins over a trial name: a trial called like one cannot be run from the
        // sequence.
        int type = findCommandKeyword(first);
        if (type < 0) {
            command.type = CommandType::Trial;
            command.reference = trialIndex_.find(identifierOf(first));
            if (command.reference < 0)
                return fail(ProtocolErrorKind::TrialUndefined, 0);
            // The file gives the interval first and the label second; both may be 0.
            if (!readNumber(scan, 2, 0, command.interval) || !readNumber(scan, 3, 0, command.label))
                return false;
        } else {
            command.type = static_cast<CommandType>(type);
            if (command.type == CommandType::Wait) {
                if (!readNumber(scan, 1, 0, command.interval))
                    return false;
            } else if (command.type != CommandType::Pause) {
                std::string_view stimulus;
                if (!scan.nextWord(stimulus))
                    return badParameter(1);
                command.reference = stimulusIndex_.find(identifierOf(stimulus));
                if (command.reference < 0)
                    return fail(ProtocolErrorKind::StimulusUndefined, 0);
            }
        }
        p_.commands.push_back(command);
        return true;
    }

    bool readKey(TokenScanner& scan, int32_t parameter, int32_t& key) {
        std::string_view word;
        // Code 0 means no key and is accepted; a negative result marks an unknown word.
        if (!scan.nextWord(word) || (key = findKeyCode(word)) < 0)
            return badParameter(parameter);
        return true;
    }

    bool readResponseType(TokenScanner& scan, int32_t parameter, ResponseType& type) {
        std::string_view word;
        int value = -1;
        if (!scan.nextWord(word) || (value = findResponseType(word)) < 0)
            return badParameter(parameter);
        type = static_cast<ResponseType>(value);
        return true;
    }

    // A rule line holds the quoted name, the slot position, the shortest and longest latency, two
    // pairs of key and response type, and then 1 to 64 labels. The rule is built in a local
    // variable and stored only once the whole line has passed.
    bool storeRule(std::string_view text) {
        TokenScanner scan(text);
        ResponseRule rule;
        std::string name;
        if (!scan.nextQuoted(name))
            return badParameter(1);
        rule.name = cutTo(name, kRuleNameMax);
        // The checks run in file order and stop at the first failure, so the error names the
        // leftmost bad parameter.
        if (!readNumber(scan, 2, 1, rule.stimulusNumber) ||
            !readNumber(scan, 3, 1, rule.minLatency) || !readNumber(scan, 4, 1, rule.maxLatency) ||
            !readKey(scan, 5, rule.firstKey) || !readResponseType(scan, 6, rule.firstResponse) ||
            !readKey(scan, 7, rule.secondKey) || !readResponseType(scan, 8, rule.secondResponse))
            return false;
        std::string_view word;
        while (scan.nextWord(word)) {
            if (rule.labelCount >= kMaxRuleLabels)
                return fail(ProtocolErrorKind::TooManyLabels, 0);
            // Labels are kept in 16 bits; a larger one would be written back
            // negative and the saved file would no longer read.
            int32_t label = TokenScanner::toNumber(word);
            // Labels follow eight fixed parameters, so the third one (labelCount 2) is reported as
            // parameter 11. 32767 is accepted, 32768 is not.
            if (label < 0 || label > INT16_MAX)
                return badParameter(9 + rule.labelCount);
            rule.labels[rule.labelCount++] = static_cast<int16_t>(label);
        }
        if (rule.labelCount == 0)
            return fail(ProtocolErrorKind::NoLabels, 0);
        p_.rules.push_back(rule);
        return true;
    }

    Protocol& p_;
    StdioFile& file_;
    // What TaskName and PsyTest lines set, as it was before the read.
    struct Settings {
        std::string name;
        int32_t videoMode;
        ImagePlacement placement;
        int32_t borderColour;
    };
    const Settings initial_;
    // The first line raises it to 0, so line numbers in errors are 0-based.
    int32_t line_ = -1;
    Section section_ = Section::Outside;
    bool storeFailed_ = false; // p_.error says why
    // Filled between Trial and EndTrial. It reaches the protocol in closeSection, so a trial still
    // open when the file ends is not stored.
    Trial pendingTrial_;
    // Gives a stimulus's position in p_.stimuli, so the two must grow together; trialIndex_ does
    // the same for p_.trials.
    NameIndex stimulusIndex_;
    NameIndex trialIndex_;
};

std::string fileNameOf(std::string_view path) {
    // Both separators count: "a\b/c.txt" gives "c.txt", and a path without either is returned
    // whole.
    size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// The arguments must not refer to strings inside `protocol`, because clearProtocol empties those
// before the arguments are read. On failure the reason is in protocol.error, for
// protocolErrorMessage.
bool readProtocol(Protocol& protocol, std::string_view name, const std::string& path,
                  std::string_view workingFolder) {
    clearProtocol(protocol);
    protocol.name = cutTo(name, kTestNameMax);
    // Holds the path as given until the file has been opened; from then on it is the bare file
    // name.
    protocol.protocolFile = cutTo(path, kPathMax);
    protocol.workingFolder = cutTo(workingFolder, kPathMax);
    protocol.errorPath = path;

    std::string resolved = resolvePath(path);
    StdioFile file;
    // Other programs may read the file meanwhile but not write to it.
    if (!file.open(resolved, File::Read | File::ShareDenyWrite)) {
        protocol.error = {ProtocolErrorKind::CannotOpen, 0, 0};
        return false;
    }
    protocol.protocolFile = cutTo(nameFromDisk(fileNameOf(path)), kPathMax);

    ProtocolReader reader(protocol, file);
    try {
        if (!reader.run()) {
            file.abort();
            return false;
        }
        // Stands inside the try so that a FileException from closing is handled like one from
        // reading.
        file.close();
    } catch (const FileException& e) {
        file.abort();
        // The failed read did not advance the count, hence the line after the last one handled: if
        // reading the third line throws, line_ is 1 and the error says 2.
        int32_t line = reader.lineBeingRead();
        // clearProtocol also empties errorPath and error, so the path is saved first and the error
        // set afterwards.
        std::string keptPath = protocol.errorPath;
        clearProtocol(protocol);
        protocol.errorPath = keptPath;
        protocol.error = {ProtocolErrorKind::Syntax, 0, line};
        messageSink().showFileError(e);
        return false;
    }
    // Done last, when the stimuli are known to be complete. What comes of it does not change the
    // result, which is true once the protocol itself has been read.
    readPtlFile(protocol, resolvePath(ptlPathFor(path)));
    return true;
}

std::string protocolErrorMessage(const Protocol& protocol) {
    const ProtocolError& e = protocol.error;
    std::string line = std::to_string(e.line);
    switch (e.kind) {
    case ProtocolErrorKind::None:
        return {};
    case ProtocolErrorKind::Syntax:
        return formatStringId(ProtocolSyntaxError, line);
    case ProtocolErrorKind::BadParameter:
        // The parameter number goes before the line number; the string's placeholders must keep to
        // that order.
        return formatStringId(ProtocolBadParameter, std::to_string(e.parameter), line);
    case ProtocolErrorKind::StimulusDefined:
        return formatStringId(ProtocolStimulusDefined, line);
    case ProtocolErrorKind::TrialDefined:
        return formatStringId(ProtocolTrialDefined, line);
    case ProtocolErrorKind::TooManyStimuli:
        return formatStringId(ProtocolTooManyStimuli, line);
    case ProtocolErrorKind::StimulusUndefined:
        return formatStringId(ProtocolStimulusUndefined, line);
    case ProtocolErrorKind::TrialUndefined:
        return formatStringId(ProtocolTrialUndefined, line);
    case ProtocolErrorKind::TooManyLabels:
        return formatStringId(ProtocolTooManyLabels, line);
    case ProtocolErrorKind::NoLabels:
        return formatStringId(ProtocolNoLabels, line);
    case ProtocolErrorKind::CannotOpen:
        // The path is held in UTF-8 and converted to Windows-1251 for the message.
        return formatStringId(CannotReadFile, utf8ToCp1251(protocol.errorPath));
    case ProtocolErrorKind::OutOfMemory:
        return loadString(OutOfMemory);
    }
    // Reached for a kind without a case of its own, such as the unassigned value 11.
    return {};
}

} // namespace vokarin

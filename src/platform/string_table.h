// The system's numbered texts (the built-in Russian resources), by id. The
// table holds them in UTF-8 as written; lookups return Windows-1251, the
// engine's code page. Ids without a name below are the video-mode labels
// (124, 125, 153..181), looked up through the video-mode table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vokarin {

enum StringId : int {
    OleInitFailed = 100,
    AboutMenuItem = 101,
    ProtocolFileFilter = 102,
    TextStimuliSheetCaption = 123,
    VideoModeDefault = 124,
    OutOfMemoryPrompt = 61475,
    UnexpectedFileFormatPrompt = 61728,
    ColumnDate = 61736,
    ColumnTime = 61737,
    ColumnTestName = 61738,
    ColumnSubject = 61739,
    ColumnBirthDate = 61742,
    ColumnSex = 61743,
    DatabaseMissingCreate = 61903,
    NotARunTable = 61904,
    DatabaseFileFilter = 65238,
    TextFileFilter = 65239,
    ScoreTableHeaders = 65264,
    Milliseconds = 65358,
    CannotOpenFile = 65361,
    KeepIncompleteRun = 65367,
    NoProtocolWithNumber = 65368,
    CannotReadProtocol = 65369,
    CannotReadTestList = 65370,
    CannotShowPicture = 65371,
    CannotInitSound = 65372,
    CannotInitInput = 65373,
    SyncPortError = 65374,
    CannotReadFile = 65375,
    OutOfMemory = 65376,
    NotEnoughTime = 65377,
    ReportSubjectLine = 65379,
    ReportTestLine = 65380,
    LanguageChangeNotice = 65469,
    TestSignalPortMissing = 65470,
    TextGridName = 65471,
    TextGridLine1 = 65472,
    TextGridLine2 = 65473,
    TextGridLine3 = 65474,
    TextGridLine4 = 65475,
    TextGridLine5 = 65476,
    TextGridLine6 = 65477,
    TextGridLine7 = 65478,
    TextGridLine8 = 65479,
    ProtocolSyntaxError = 65481,
    ProtocolBadParameter = 65482,
    ProtocolStimulusDefined = 65483,
    ProtocolTrialDefined = 65484,
    ProtocolTooManyStimuli = 65485,
    ProtocolStimulusUndefined = 65486,
    ProtocolTrialUndefined = 65487,
    ProtocolTooManyLabels = 65488,
    ProtocolNoLabels = 65489,
    ProtocolCorrected = 65490,
};

// Translates a built-in text (UTF-8, as written in the code) into the chosen
// user-interface language (UTF-8); returns the text itself when it has no
// translation.
using TextTranslation = std::function<std::string(std::string_view builtin)>;

// Installs the translation that every built-in text the operator sees goes
// through; an empty one keeps the built-in (Russian) texts.
void setTextTranslation(TextTranslation translation);
// `builtin` in the chosen language, UTF-8.
std::string translateText(std::string_view builtin);

// The text of string `id` in the chosen language, Windows-1251; empty for an
// unknown id.
std::string loadString(int id);
// The built-in text of string `id` in UTF-8, untranslated (the translation's
// source text).
std::string_view loadStringUtf8(int id);

// Replaces every %1 and %2 in `pattern` by the arguments (empty when not
// given), as message texts are filled.
std::string formatString(std::string_view pattern, std::string_view arg1 = {},
                         std::string_view arg2 = {});
// loadString(id) (translated) filled with the arguments.
std::string formatStringId(int id, std::string_view arg1 = {}, std::string_view arg2 = {});

} // namespace vokarin

/*
 * Recognizes, checks and runs the two commands that open one authoring editor on a file named in
 * the arguments. The file functions receive the dialogs as callbacks, so they decide when a dialog
 * opens, and their result becomes the exit status.
 */
#include "app/authoring_command_dialog.h"

#include "app/message_box_dialog.h"
#include "authoring/single_audio_dialog.h"
#include "editor/edit_sound_command.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/edit_texts_command.h"
#include "session/command_line.h"
#include "ui/ui_text.h"

#include <cstdio>

namespace vokarin {

namespace {

// Any answer but Yes counts as a refusal to replace the file.
bool confirmReplace(const std::string& path) {
    const std::string question = toCp1251(
        uiText("Файл %1 уже существует. Заменить его?").arg(QString::fromLocal8Bit(path.c_str())));
    return messageSink().show(question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// A leading dash marks an option, so a file called -a has to be given as ./-a.
bool isFileArgument(const std::string& arg) {
    return !arg.empty() && arg[0] != '-';
}

bool runTextEditor(Protocol& protocol, bool newTest) {
    CEditTextLines editor(protocol, protocol, newTest);
    editor.exec();
    return editor.applied();
}

} // namespace

bool isAuthoringCommand(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "edit-sound" || args[0] == "edit-texts");
}

// "edit-texts A.PRO --new" has three arguments and passes; "edit-sound A.WPR --new" fails, as
// edit-sound takes exactly two.
bool authoringArgumentsAreValid(const std::vector<std::string>& args) {
    if (args.size() < 2 || !isFileArgument(args[1]))
        return false;
    if (args[0] == "edit-sound")
        return args.size() == 2;
    if (args[0] == "edit-texts")
        return args.size() == 2 || (args.size() == 3 && args[2] == "--new");
    return false;
}

int runAuthoringCommand(const std::vector<std::string>& args, const std::string& programFolder) {
    if (!authoringArgumentsAreValid(args))
        return usageError(kAuthoringSynopsis, "wrong arguments to " + args[0]);
    CommandMessageBoxes messages;
    if (args[0] == "edit-sound") {
        ToneDialogEditor editor(programFolder, nullptr);
        return editSoundFile(args[1], editor, confirmReplace, stdout);
    }
    // After the check above, a third argument can only be --new.
    return editTextsFile(args[1], args.size() == 3, runTextEditor, stdout);
}

} // namespace vokarin

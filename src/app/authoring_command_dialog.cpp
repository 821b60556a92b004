#include "app/authoring_command_dialog.h"

#include "app/command_line.h"
#include "app/message_box_dialog.h"
#include "app/ui_text.h"
#include "authoring/single_audio_dialog.h"
#include "editor/edit_sound_command.h"
#include "editor/edit_text_lines_dialog.h"
#include "editor/edit_texts_command.h"

#include <cstdio>

namespace vokarin {

namespace {

bool confirmReplace(const std::string& path) {
    const std::string question = toCp1251(
        uiText("Файл %1 уже существует. Заменить его?").arg(QString::fromLocal8Bit(path.c_str())));
    return messageSink().show(question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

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

int runAuthoringCommand(const std::vector<std::string>& args, const std::string& programFolder) {
    MessageBoxSink sink;
    setMessageSink(&sink);
    int status = kAuthoringUsage;
    const bool newTest = args.size() == 3 && args[2] == "--new";
    if (args.size() == 2 && args[0] == "edit-sound" && isFileArgument(args[1])) {
        ToneDialogEditor editor(programFolder, nullptr);
        status = editSoundFile(args[1], editor, confirmReplace, stdout);
    } else if ((args.size() == 2 || newTest) && args[0] == "edit-texts" &&
               isFileArgument(args[1])) {
        status = editTextsFile(args[1], newTest, runTextEditor, stdout);
    } else {
        usageError(kAuthoringSynopsis, "wrong arguments to " + args[0]);
    }
    setMessageSink(nullptr);
    return status;
}

} // namespace vokarin

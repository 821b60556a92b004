/*
 * Handles `edit-sound`: checks the arguments, installs a message box sink for as long as the tone
 * editor works on the file, and returns the exit status.
 */
#include "app/edit_command_dialog.h"

#include "app/message_box_dialog.h"
#include "app/ui_text.h"
#include "authoring/single_audio_dialog.h"
#include "editor/edit_sound_command.h"

#include <cstdio>

namespace vokarin {
namespace {

bool confirmReplace(const std::string& path) {
    const std::string question = toCp1251(
        uiText("Файл %1 уже существует. Заменить его?").arg(QString::fromLocal8Bit(path.c_str())));
    return messageSink().show(question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

int usage() {
    std::fputs("usage: vokarin edit-sound FILE.WPR [--home DIR]\n", stderr);
    return kEditUsage;
}

} // namespace

// Looks at the first word only, so a malformed `edit-sound` still comes to runEditCommand and gets
// the usage text.
bool isEditCommand(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "edit-sound";
}

int runEditCommand(const std::vector<std::string>& args, const std::string& programFolder) {
    MessageBoxSink sink;
    setMessageSink(&sink);
    int status = kEditUsage;
    // Exactly one non-empty file name is taken; one that starts with '-' counts as an option and
    // leads to the usage text, with `status` still kEditUsage.
    if (args.size() == 2 && args[0] == "edit-sound" && !args[1].empty() && args[1][0] != '-') {
        ToneDialogEditor editor(programFolder, nullptr);
        status = editSoundFile(args[1], editor, confirmReplace, stdout);
    } else {
        usage();
    }
    // The sink is a local object, so it is uninstalled before it goes out of scope.
    setMessageSink(nullptr);
    return status;
}

} // namespace vokarin

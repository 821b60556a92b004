/*
 * Reads a protocol, runs the text editor on it and saves it when the editor has applied something.
 * Each failure returns "not done" before the "saved" line is printed.
 */
#include "editor/edit_texts_command.h"

#include "editor/edit_sound_command.h"
#include "editor/stimulus_list.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_save.h"

#include <filesystem>

namespace vokarin {

int editTextsFile(const std::string& path, bool newTest, const TextEditorRun& editor,
                  std::FILE* out) {
    const std::string absolute = std::filesystem::absolute(path).string();
    const std::string title = std::filesystem::path(path).stem().string();
    Protocol protocol;
    // Taken before the read, so a change made to the file while it is being read or edited still
    // differs from this stamp when confirmReplacing() compares them.
    const FileStamp read = fileStampOf(resolvePath(absolute));
    if (!readProtocol(protocol, title, absolute, title)) {
        messageSink().show(protocolErrorMessage(protocol), MessageButtons::Ok);
        return kAuthoringNotDone;
    }
    if (!editor(protocol, newTest))
        return kAuthoringNotDone;
    // Has to come before the save, so that new text items reach the file together with their
    // stimuli.
    addTextStimuli(protocol);
    if (!confirmReplacing(absolute, read) || !saveEditedProtocol(protocol, absolute))
        return kAuthoringNotDone;
    std::fprintf(out, "saved %s\n", absolute.c_str());
    std::fflush(out);
    return kAuthoringDone;
}

} // namespace vokarin

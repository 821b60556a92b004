#include "app/edit_command_window.h"

#include "app/message_box_dialog.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/protocol_edit_dialog.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "protocol/protocol.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

namespace vokarin {
namespace {

void printSaved(const QString& saved) {
    std::printf("saved %s\n", saved.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The raw text editor on `path`, at `errorLine` (-1 for none); printing
// `saved PATH` after each save. 0 when the file was saved.
int runTextEditor(const std::string& title, const std::string& path,
                  const std::string& workingFolder, int errorLine, CommandMessageBoxes& messages) {
    CProtocolEdit editor(title, path, workingFolder, errorLine);
    messages.setParent(&editor);
    QObject::connect(&editor, &CProtocolEdit::savedTo, printSaved);
    editor.exec();
    messages.setParent(nullptr);
    return editor.saved() ? 0 : 1;
}

} // namespace

int runEditCommand(const EditArguments& arguments, const std::string& programFolder) {
    CommandMessageBoxes messages;
    Protocol protocol;
    std::string path;
    if (!arguments.newTest) {
        path = std::filesystem::absolute(arguments.file).lexically_normal().string();
        const std::string title = nameFromDisk(std::filesystem::path(path).stem().string());
        const std::string workingFolder = workingFolderOf(path, programFolder);
        if (arguments.text)
            return runTextEditor(title, path, workingFolder, -1, messages);
        if (!readProtocol(protocol, title, path, workingFolder)) {
            // A file that does not read is reported, then opens as text at
            // the line of the error.
            messageSink().show(protocolErrorMessage(protocol), MessageButtons::Ok);
            return runTextEditor(title, path, workingFolder, protocol.error.line, messages);
        }
    }
    CEditTaskParam sheet(protocol, path, arguments.newTest, programFolder);
    messages.setParent(&sheet);
    QObject::connect(&sheet, &CEditTaskParam::savedTo, printSaved);
    sheet.exec();
    messages.setParent(nullptr);
    return sheet.saved() ? 0 : 1;
}

} // namespace vokarin

#include "app/edit_command_window.h"

#include "app/message_box_dialog.h"
#include "app/stored_language_window.h"
#include "editor/edit_task_param_dialog.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "protocol/protocol.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"

#include <QTranslator>
#include <cstdio>
#include <filesystem>

namespace vokarin {
int runEditCommand(const EditArguments& arguments, const std::string& programFolder) {
    QTranslator translator;
    loadStoredLanguage(translator, programFolder);
    Protocol protocol;
    std::string path;
    if (!arguments.newTest) {
        path = std::filesystem::absolute(arguments.file).lexically_normal().string();
        const std::string title = utf8ToCp1251(std::filesystem::path(path).stem().string());
        if (!readProtocol(protocol, title, path, workingFolderOf(path, programFolder))) {
            std::fprintf(stderr, "%s\n", cp1251ToUtf8(protocolErrorMessage(protocol)).c_str());
            return 1;
        }
    }
    MessageBoxSink sink;
    setMessageSink(&sink);
    CEditTaskParam sheet(protocol, path, arguments.newTest, programFolder);
    sink.setParent(&sheet);
    QObject::connect(&sheet, &CEditTaskParam::savedTo, [](const QString& saved) {
        std::printf("saved %s\n", saved.toLocal8Bit().constData());
        std::fflush(stdout);
    });
    sheet.exec();
    setMessageSink(nullptr);
    return sheet.saved() ? 0 : 1;
}

} // namespace vokarin

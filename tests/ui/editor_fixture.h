// A program folder with one test for the editor's Qt tests: TEST/TEST.PRO
// written from a small protocol text and read back as the test list would.
#pragma once

#include "editor/edit_task_param_dialog.h"
#include "platform/cp1251.h"
#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "support/cp1251_text.h"
#include "support/recording_sink.h"
#include "support/small_protocol.h"
#include "support/ui_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

namespace vokarin::test {

struct EditorFolder {
    QTemporaryDir dir;

    // The program folder, ending in "/".
    std::string folder() const { return dir.path().toStdString() + "/"; }
    std::string path(const std::string& relative) const { return folder() + relative; }

    // Writes `relative` (UTF-8 text stored as Windows-1251).
    std::string write(const std::string& relative, const std::string& utf8) const {
        const std::string full = path(relative);
        QDir().mkpath(QFileInfo(QString::fromStdString(full)).path());
        QFile file(QString::fromStdString(full));
        file.open(QIODevice::WriteOnly);
        const std::string bytes = utf8ToCp1251(utf8);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return full;
    }

    QByteArray read(const std::string& relative) const {
        QFile file(QString::fromStdString(path(relative)));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Writes TEST/TEST.PRO from `text` and reads it into `protocol`.
    bool readTest(Protocol& protocol, const std::string& text = kSmallProtocol) const {
        write("TEST/TEST.PRO", text);
        return readProtocol(protocol, "Small", path("TEST/TEST.PRO"), "TEST");
    }
};

// The sheet open on an existing test, its messages recorded.
struct EditedTest {
    RecordingMessageSink sink;
    EditorFolder folder;
    Protocol protocol;
    std::unique_ptr<CEditTaskParam> sheet;

    // Writes and reads TEST/TEST.PRO and shows the sheet on it.
    bool open(const std::string& text = kSmallProtocol) {
        if (!folder.readTest(protocol, text))
            return false;
        sheet = std::make_unique<CEditTaskParam>(protocol, folder.path("TEST/TEST.PRO"), false,
                                                 folder.folder());
        sheet->show();
        return QTest::qWaitForWindowActive(sheet.get(), test::kPatienceMs);
    }
};

} // namespace vokarin::test

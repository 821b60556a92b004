// The sheet open on a test with four stimuli, two trials, a sequence of ten
// commands and three rules, for the tests of the trial, sequence and
// response pages; and acting on the dialog a page opens.
#pragma once

#include "editor/edit_task_param_dialog.h"
#include "editor_fixture.h"
#include "support/ui_support.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace vokarin::test {

inline const char* const kPagesProtocol = "TaskName \"Pages\"\r\n"
                                          "StimuliList\r\n"
                                          "  Impulse Imp1 0\r\n"
                                          "  Impulse Imp2 0\r\n"
                                          "  Impulse Imp3 0\r\n"
                                          "  Impulse Imp4 0\r\n"
                                          "EndStimuli\r\n"
                                          "Trial TR2 1000\r\n"
                                          "  Imp1 10 20\r\n"
                                          "EndTrial\r\n"
                                          "Trial TR7 800\r\n"
                                          "  Imp2 5 6\r\n"
                                          "  Imp3 7 8\r\n"
                                          "EndTrial\r\n"
                                          "PsyTest 640x480xHiColor LeftTop 15\r\n"
                                          "  TR2 100 1\r\n"
                                          "  TR7 200 2\r\n"
                                          "  TR2 300 3\r\n"
                                          "  TR7 400 4\r\n"
                                          "  TR2 500 5\r\n"
                                          "  TR7 600 6\r\n"
                                          "  TR2 700 7\r\n"
                                          "  TR7 800 8\r\n"
                                          "  TR2 900 9\r\n"
                                          "  TR7 1000 10\r\n"
                                          "EndTest\r\n"
                                          "ResponseProcessing\r\n"
                                          "  \"First\" 1 100 1000 VK_SPACE Press None None 1\r\n"
                                          "  \"Second\" 1 100 1000 None None None None 2\r\n"
                                          "  \"Third\" 2 100 900 VK_LEFT Skip None None 3 4\r\n"
                                          "EndProcessing\r\n";

// The sheet on kPagesProtocol showing tab `tab`.
struct PagesTest : EditedTest {
    template <typename Page> Page* show(int tab) {
        if (!open(kPagesProtocol) || !QTest::qWaitForWindowActive(sheet.get(), test::kPatienceMs))
            return nullptr;
        sheet->tabs()->setCurrentIndex(tab);
        return static_cast<Page*>(sheet->page(tab));
    }
};

// Runs `act` on the next modal dialog, which must be a `Dialog`.
template <typename Dialog> void whenDialog(std::function<void(Dialog&)> act) {
    whenModal([act = std::move(act)](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        QVERIFY2(dialog, "another dialog opened");
        act(*dialog);
    });
}

// Replaces a field's text.
inline void setField(QLineEdit* edit, const QString& text) {
    edit->setText(text);
}

} // namespace vokarin::test

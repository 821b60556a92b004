// What every list page of the editor shares: Ctrl+A selects all rows and
// Delete (the key or "Удалить") deletes them, after a question naming what
// goes along; No changes nothing.
#include "editor/edit_task_page.h"
#include "editor_pages_fixture.h"
#include "ui/list_table_widget.h"
#include "ui/ui_text.h"

#include <QPushButton>

using namespace vokarin;
using namespace vokarin::test;

namespace {

// Sizes only: enough to show that a refused deletion removed nothing, while a change inside a
// record would go unnoticed.
struct Counts {
    size_t stimuli, trials, commands, rules;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const Protocol& p) {
    return {p.stimuli.size(), p.trials.size(), p.commands.size(), p.rules.size()};
}

// The caption is looked up through uiText, so the search has to run under the same language the
// page was built in. Without a match the result is null, which the caller checks.
QPushButton* deleteButtonOf(QWidget* page) {
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == uiText("Удалить"))
            return button;
    return nullptr;
}

} // namespace

class ListPagesTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Four tabs, each by key and by button, make eight rows. An empty question means that the page
    // must delete without asking.
    void selectAllThenDelete_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("english");
        // The names and counts in these texts come from the fixture's protocol, so a change to its
        // stimuli, trials, sequence or rules has to be carried over here.
        const QString stimuli = "Imp1, Imp2, Imp3, Imp4 используются в 2 пробах и в 10 строках "
                                "последовательности. Удалить их тоже?";
        const QString stimuliEnglish =
            "Imp1, Imp2, Imp3, Imp4 are used by 2 trials and 10 sequence lines; delete them too?";
        const QString trials =
            "TR2, TR7 используются в 10 строках последовательности. Удалить их тоже?";
        const QString trialsEnglish = "TR2, TR7 are used by 10 sequence lines; delete them too?";
        const QString rules = "Удалить выбранные правила (3)?";
        const QString rulesEnglish = "Delete the 3 selected rules?";
        for (bool byKey : {true, false}) {
            const char* how = byKey ? "Delete" : "button";
            QTest::addRow("stimuli, %s", how)
                << int(CEditTaskParam::StimuliTab) << byKey << stimuli << stimuliEnglish;
            QTest::addRow("trials, %s", how)
                << int(CEditTaskParam::TrialsTab) << byKey << trials << trialsEnglish;
            QTest::addRow("sequence, %s", how)
                << int(CEditTaskParam::SequenceTab) << byKey << QString() << QString();
            QTest::addRow("rules, %s", how)
                << int(CEditTaskParam::ResponsesTab) << byKey << rules << rulesEnglish;
        }
    }
    void selectAllThenDelete() {
        QFETCH(int, tab);
        QFETCH(bool, byKey);
        QFETCH(QString, question);
        QFETCH(QString, english);
        for (bool inEnglish : {false, true}) {
            // The language scope is created before the pages so that they are built in English,
            // and being declared first it is destroyed after them at the end of each pass.
            std::unique_ptr<ScopedEnglish> language;
            if (inEnglish)
                language = std::make_unique<ScopedEnglish>();
            PagesTest t;
            QWidget* page = t.show<EditTaskPage>(tab);
            QVERIFY(page);
            auto* list = page->findChild<CListTable*>();
            QPushButton* remove = deleteButtonOf(page);
            QVERIFY(list && remove);
            const Counts before = countsOf(t.protocol);
            const int rows = list->model()->rowCount();
            QVERIFY(rows > 0);
            // Pressed once for No and once for Yes. It selects everything again each time and
            // expects the full row count, which holds the second time only because No left the
            // rows alone. A failed check in here returns from the lambda only; the test is still
            // marked as failed.
            auto pressDelete = [&] {
                list->setFocus();
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                QCOMPARE(list->selectedRowCount(), rows);
                QVERIFY(remove->isEnabled());
                if (byKey)
                    QTest::keyClick(list, Qt::Key_Delete);
                else
                    remove->click();
            };
            const QString asked = inEnglish ? english : question;
            if (!asked.isEmpty()) {
                // No comes first, while the protocol is untouched: the question must appear once,
                // the counts must stay, and Apply must remain disabled because nothing has
                // changed.
                t.sink.answer = MessageAnswer::No;
                pressDelete();
                QCOMPARE(t.sink.messages.size(), size_t(1));
                QCOMPARE(fromCp1251(t.sink.messages[0]), asked);
                QVERIFY(countsOf(t.protocol) == before);
                QCOMPARE(list->model()->rowCount(), rows);
                QVERIFY(!t.sheet->applyButton()->isEnabled());
            }
            t.sink.answer = MessageAnswer::Yes;
            // The question from the No round is dropped, so the count below covers the second
            // deletion alone: one message, or none for the sequence.
            t.sink.messages.clear();
            pressDelete();
            QCOMPARE(t.sink.messages.size(), size_t(asked.isEmpty() ? 0 : 1));
            QCOMPARE(list->model()->rowCount(), 0);
            QVERIFY(t.sheet->applyButton()->isEnabled());
        }
    }
};

QTEST_MAIN(ListPagesTest)
#include "test_list_pages.moc"

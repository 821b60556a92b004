/*
 * Drives the response rules page and its rule dialog through simulated clicks and keys, then
 * checks the result in the table, in the selection and in the fixture's protocol. Each test but
 * the tab order one builds its own PagesTest, which starts with three rules, so edits never carry
 * over between tests. A test that opens the dialog first registers a handler with whenDialog, then
 * clicks the button; the handler checks and fills the fields and closes the dialog, and the code
 * after the click looks at the stored rules.
 */
#include "editor/responce_dialog.h"
#include "editor/task_responce_list_page.h"
#include "editor_pages_fixture.h"

#include <QComboBox>
#include <QPushButton>

using namespace vokarin;
using namespace vokarin::test;

namespace {

CTaskResponceList* page(PagesTest& t) {
    return t.show<CTaskResponceList>(CEditTaskParam::ResponsesTab);
}

// data() without a role asks for Qt::DisplayRole, so the tests compare the text the table shows,
// not the stored value.
QString cell(CTaskResponceList* p, int row, int column) {
    return p->model()->index(row, column).data().toString();
}

} // namespace

class ResponsePageTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void listsTheRulesAndSelectsRanges() {
        PagesTest t;
        CTaskResponceList* p = page(t);
        QVERIFY(p);
        // One expected text for each of the seven columns, in order. The labels cell has a space
        // before every number, hence the leading one in " 3 4".
        const QStringList third = {"Third",           "2",       "100 ms", "900 ms",
                                   "Skip [KBD_LEFT]", "None []", " 3 4"};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(cell(p, 2, c), third[c]);
        // Nothing is selected yet, so neither button has a rule to act on.
        QVERIFY(!p->changeButton()->isEnabled());
        QVERIFY(!p->deleteButton()->isEnabled());
        p->list()->selectRow(0);
        // Shift+Down extends the selection from row 0 to row 1; the plain Down further on moves
        // from row 1 to row 2 and drops the other two.
        QTest::keyClick(p->list(), Qt::Key_Down, Qt::ShiftModifier);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE(p->list()->selectedRowNumbers(), (std::vector<int>{0, 1}));
        QCOMPARE(p->selectedCount(), 2);
        QVERIFY(p->changeButton()->isEnabled());
        QTest::keyClick(p->list(), Qt::Key_Down);
        QCOMPARE(p->list()->selectedRowNumbers(), std::vector<int>{2});
        QCOMPARE(p->selectedCount(), 1);
    }

    void newRuleWithDefaults() {
        PagesTest t;
        CTaskResponceList* p = page(t);
        // Must be registered before the click, since the checks after the click already expect the
        // accepted values.
        whenDialog<CResponce>([](CResponce& d) {
            QCOMPARE(QApplication::focusWidget(), d.nameField());
            QCOMPARE(d.minField()->text(), QStringLiteral("100"));
            QCOMPARE(d.maxField()->text(), QStringLiteral("1000"));
            QCOMPARE(d.stimulusField()->currentText(), QStringLiteral("1."));
            QCOMPARE(d.firstTypeField()->currentText(), QStringLiteral("Нет"));
            QCOMPARE(d.firstButtonField()->currentText(), QStringLiteral("Нет"));
            QCOMPARE(d.firstButtonField()->count(), 23);
            d.nameField()->setText("A new rule, long name");
            d.labelsField()->setText("65543 2");
            d.accept();
        });
        p->addRuleButton()->click();
        QCOMPARE(t.protocol.rules.size(), size_t(4));
        const ResponseRule& rule = t.protocol.rules.back();
        // The name is cut to 15 characters: "A new rule, lon" is what remains of the 21 typed.
        QCOMPARE(rule.name, std::string("A new rule, lon"));
        QCOMPARE(rule.labelCount, 2);
        // Labels keep their low 16 bits: 65543 = 65536 + 7, so 7 is stored and the entry is
        // accepted.
        QCOMPARE(int(rule.labels[0]), 7);
        QCOMPARE(cell(p, 3, 4), QStringLiteral("None []"));
        // The new rule goes to the end, after rows 0 to 2, and becomes the only selected row.
        QCOMPARE(p->list()->selectedRowNumbers(), std::vector<int>{3});
        QVERIFY(p->isModified());
    }

    // Qt Test pairs this with the test of the same name without _data and runs that once per row.
    // Each row spoils just one field, so the field named in the message is unambiguous.
    void refusesWhatTheFileCannotHold_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("allowed");
        const QString labelRange = QStringLiteral("допустимы числа от 0 до 32767");
        const QString latencyRange = QStringLiteral("допустимы числа от 1 до 2147483647");
        const QString nameRule = QStringLiteral("имя не может начинаться с «;» и содержать «\"»");
        QTest::newRow("no labels") << "r"
                                   << ""
                                   << "100"
                                   << "Метки проб (1 2 3)" << labelRange;
        // 40000 does not fit a signed 16-bit label: it wraps to 40000 - 65536 = -25536, which is
        // below the allowed 0.
        QTest::newRow("negative") << "r"
                                  << "40000"
                                  << "100"
                                  << "Метки проб (1 2 3)" << labelRange;
        QTest::newRow("latency 0") << "r"
                                   << "1"
                                   << "0"
                                   << "Минимальная латентность (мс)" << latencyRange;
        // An empty field is not a number at all, and its message gives a range starting at 0,
        // unlike the latency 0 row, where the number is readable but below 1.
        QTest::newRow("bad number") << "r"
                                    << "1"
                                    << ""
                                    << "Минимальная латентность (мс)"
                                    << "от 0 до 2147483647";
        QTest::newRow("semicolon") << ";r"
                                   << "1"
                                   << "100"
                                   << "Имя (условие)" << nameRule;
        QTest::newRow("quote") << "a\"b"
                               << "1"
                               << "100"
                               << "Имя (условие)" << nameRule;
    }
    // The message names the field and what it takes.
    void refusesWhatTheFileCannotHold() {
        QFETCH(QString, name);
        QFETCH(QString, labels);
        QFETCH(QString, min);
        QFETCH(QString, named);
        QFETCH(QString, allowed);
        PagesTest t;
        CTaskResponceList* p = page(t);
        whenDialog<CResponce>([&](CResponce& d) {
            d.nameField()->setText(name);
            d.labelsField()->setText(labels);
            d.minField()->setText(min);
            d.accept();
            // A refused accept() leaves the dialog open with one message, so the handler has to
            // close it with reject().
            QVERIFY(d.isVisible());
            QCOMPARE(t.sink.messages.size(), size_t(1));
            // The sink holds messages as Windows-1251 bytes; they are converted to UTF-8 before
            // comparing with the Cyrillic literals.
            const QString message = QString::fromStdString(cp1251ToUtf8(t.sink.messages[0]));
            QVERIFY(message.contains(named));
            QVERIFY2(message.contains(allowed), qPrintable(message));
            d.reject();
        });
        p->addRuleButton()->click();
        QCOMPARE(t.protocol.rules.size(), size_t(3));
    }

    void changePreloadsAndAnUnknownCodeShowsNone() {
        PagesTest t;
        CTaskResponceList* p = page(t);
        // Set before the click so that the dialog loads the altered rule.
        t.protocol.rules[2].secondKey = 65; // no button of the dialog
        t.protocol.rules[2].secondResponse = ResponseType::Press;
        p->list()->selectRow(2);
        whenDialog<CResponce>([](CResponce& d) {
            QCOMPARE(d.nameField()->text(), QStringLiteral("Third"));
            QCOMPARE(d.labelsField()->text(), QStringLiteral(" 3 4"));
            QCOMPARE(d.stimulusField()->currentIndex(), 1);
            QCOMPARE(d.maxField()->text(), QStringLiteral("900"));
            QCOMPARE(d.firstTypeField()->currentIndex(), 2);
            QCOMPARE(d.firstButtonField()->currentIndex(), 2);
            QCOMPARE(d.secondButtonField()->currentIndex(), 0);
            d.accept();
        });
        p->changeButton()->click();
        // Accepting without touching a field still rewrites the rule: code 65 was shown as entry
        // 0, so 0 is saved, while the known code 37 survives the round trip.
        QCOMPARE(t.protocol.rules[2].secondKey, 0);
        QCOMPARE(t.protocol.rules[2].firstKey, 37);
        QCOMPARE(p->list()->selectedRowNumbers(), std::vector<int>{2});
    }

    void deleteSelectsTheSamePositionOrTheNewLast() {
        PagesTest t;
        CTaskResponceList* p = page(t);
        p->list()->selectRow(1);
        p->deleteButton()->click();
        QCOMPARE(t.protocol.rules.size(), size_t(2));
        QCOMPARE(t.protocol.rules[0].name, std::string("First"));
        QCOMPARE(t.protocol.rules[1].name, std::string("Third"));
        // "Third" has moved up into position 1 and is selected there. The next click deletes it
        // through that selection, and as position 1 no longer exists, row 0 is selected.
        QCOMPARE(p->list()->selectedRowNumbers(), std::vector<int>{1});
        p->deleteButton()->click();
        QCOMPARE(p->list()->selectedRowNumbers(), std::vector<int>{0});
        p->deleteButton()->click();
        QVERIFY(t.protocol.rules.empty());
        QVERIFY(!p->deleteButton()->isEnabled());
    }

    void ruleFieldsAreReachedByTabInOrder() {
        CResponce d(RuleInput{});
        d.show();
        // QApplication::focusWidget() is null until a window of the application is active, so the
        // focus checks need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&d, test::kPatienceMs));
        const QWidget* order[] = {d.nameField(),        d.labelsField(),     d.stimulusField(),
                                  d.minField(),         d.maxField(),        d.firstTypeField(),
                                  d.firstButtonField(), d.secondTypeField(), d.secondButtonField()};
        QCOMPARE(QApplication::focusWidget(), order[0]);
        for (size_t i = 1; i < std::size(order); ++i) {
            // Tab is sent to whichever widget has the focus, so each step starts where the last
            // one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void renameKeepsSpacesAndCommas() {
        PagesTest t;
        CTaskResponceList* p = page(t);
        QVERIFY(p->model()->setData(p->model()->index(0, 0), "a, b c d e f g h i", Qt::EditRole));
        // 15 characters again, the last being the space after "g": the cut name is not trimmed,
        // and setData still reports success.
        QCOMPARE(t.protocol.rules[0].name, std::string("a, b c d e f g "));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it;
// without that its meta-object code would be missing at link time.
QTEST_MAIN(ResponsePageTest)
#include "test_response_page.moc"

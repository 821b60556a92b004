// Random page operations with hostile names, then OK: the saved protocol
// reads back (vokarin-tool check) and holds what the editor's model holds
// (vokarin-tool dump).
#include "editor/task_property_page.h"
#include "editor/task_stim_list_page.h"
#include "editor_fixture.h"
#include "protocol/vocabulary.h"
#include "ui/list_table_widget.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QtTest>
#include <random>

using namespace vokarin;
using vokarin::test::EditedTest;

namespace {

const QString kTool = QStringLiteral(VOKARIN_BIN_DIR "/vokarin-tool");

// Besides empty, blank and over-long names, the list has protocol keywords in several spellings
// ("EndTrial", "endstimuli", "Wait"), characters with a meaning in the text format, and "IMP1",
// which differs from the protocol's own "Imp1" only in case.
const QStringList kHostileNames = {
    "",         " ",     ";comment",       "\"quoted",       "EndTrial", "endstimuli", "Wait",
    "TaskName", "a,b c", "Имя с пробелом", QString(70, 'x'), "IMP1",     "Pause",      "trial"};

const QStringList kHostileFiles = {"plain.wav", "my sound.wav", ";semi.bmp",
                                   "Звук.wav",  "x.y.BMP",      "noextension"};

// Only standard output is returned; the exit code is not looked at. A tool that cannot start or
// says nothing within 30 seconds gives an empty string, which then fails the comparison with "OK"
// or the JSON check.
QString tool(const QStringList& args) {
    QProcess process;
    process.start(kTool, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The model keeps its strings as CP1251 bytes while the dump is UTF-8 JSON, so both sides are
// compared as QString.
QString text(const std::string& cp1251) {
    return fromCp1251(cp1251);
}

// The dump's view of the model, as vokarin-tool prints it.
void compareWithDump(const Protocol& p, const QJsonObject& dump) {
    QCOMPARE(dump["name"].toString(), text(p.name));
    // Video mode 2 is expected back as 0; other values come back unchanged, so a model value of 1
    // must be dumped as 1.
    QCOMPARE(dump["videoMode"].toInt(), p.videoMode == 2 ? 0 : p.videoMode);
    QCOMPARE(dump["placement"].toInt(), int(p.placement));
    QCOMPARE(dump["borderColour"].toInt(), p.borderColour);
    const QJsonArray stimuli = dump["stimuli"].toArray();
    // The sizes must agree before the loop indexes the model by the dump's positions. QCOMPARE
    // returns from this function on a mismatch, which keeps p.stimuli[i] in range; the trials,
    // slots and commands below rely on the same order.
    QCOMPARE(stimuli.size(), qsizetype(p.stimuli.size()));
    for (qsizetype i = 0; i < stimuli.size(); ++i) {
        const Stimulus& s = p.stimuli[i];
        const QJsonObject d = stimuli[i].toObject();
        QCOMPARE(d["name"].toString(), text(s.name));
        QCOMPARE(d["kind"].toInt(), int(s.kind));
        // For an impulse or a text the model's file field is ignored and the dump must give an
        // empty string. A missing "file" key passes too, because toString() then yields an empty
        // QString.
        const bool hasFile = s.kind != StimulusKind::Impulse && s.kind != StimulusKind::Text;
        QCOMPARE(d["file"].toString(), hasFile ? text(s.file) : QString());
    }
    const QJsonArray trials = dump["trials"].toArray();
    QCOMPARE(trials.size(), qsizetype(p.trials.size()));
    for (qsizetype i = 0; i < trials.size(); ++i) {
        const QJsonObject d = trials[i].toObject();
        QCOMPARE(d["name"].toString(), text(p.trials[i].name));
        const QJsonArray slots = d["slots"].toArray();
        // The number of slots in use is slotCount, so that is what bounds the comparison.
        QCOMPARE(slots.size(), qsizetype(p.trials[i].slotCount));
        for (qsizetype k = 0; k < slots.size(); ++k)
            QCOMPARE(slots[k].toObject()["stimulus"].toInt(), p.trials[i].slots[k].stimulus);
    }
    const QJsonArray commands = dump["commands"].toArray();
    QCOMPARE(commands.size(), qsizetype(p.commands.size()));
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const QJsonObject d = commands[i].toObject();
        QCOMPARE(d["type"].toInt(), int(p.commands[i].type));
        QCOMPARE(d["reference"].toInt(), p.commands[i].reference);
    }
}

// Each stimulus has something depending on it: Imp1 and Pic fill slots of T1, Imp2 fills T2, and
// ShowPicture names Pic. A random deletion or rename therefore also puts the trials and commands
// that refer to the stimulus to the test.
const char* const kRichProtocol = "TaskName \"Rich\"\r\n"
                                  "StimuliList\r\n"
                                  "  Impulse Imp1 0\r\n"
                                  "  Image Pic pic.bmp\r\n"
                                  "  Impulse Imp2 0\r\n"
                                  "EndStimuli\r\n"
                                  "Trial T1 1000\r\n"
                                  "  Imp1 10 20\r\n"
                                  "  Pic 30 20\r\n"
                                  "EndTrial\r\n"
                                  "Trial T2 1000\r\n"
                                  "  Imp2 10 20\r\n"
                                  "EndTrial\r\n"
                                  "PsyTest 640x480xHiColor Center 3\r\n"
                                  "  T1 100 1\r\n"
                                  "  ShowPicture Pic\r\n"
                                  "  T2 100 2\r\n"
                                  "  Wait 50\r\n"
                                  "EndTest\r\n";

} // namespace

class EditorRoundTripTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Each seed is its own row, named by its number, so a failing sequence can be run again alone.
    void randomOperationsThenOk_data() {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 20; ++seed)
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void randomOperationsThenOk() {
        QFETCH(int, seed);
        // The generator's sequence is fixed by the C++ standard, and the draws use % instead of
        // library distributions, whose results may differ. Adding or removing one draw changes all
        // later steps of a seed.
        std::mt19937 random(seed);
        EditedTest t;
        QVERIFY(t.open(kRichProtocol));
        for (const QString& name : kHostileFiles)
            t.folder.write("src/" + name.toStdString(), "data");
        // The casts are unchecked, so each tab number must go with the class of the page it holds.
        auto* properties =
            static_cast<CTaskProperty*>(t.sheet->page(CEditTaskParam::PropertiesTab));
        auto* stimuli = static_cast<CTaskStimList*>(t.sheet->page(CEditTaskParam::StimuliTab));
        auto pick = [&](const QStringList& list) { return list[random() % list.size()]; };
        for (int step = 0; step < 25; ++step) {
            // The tab is read once per step, so a switch made in case 0 counts from the next step.
            // Operations for a page that is not in front are skipped, as the operator could not
            // reach them.
            const int tab = t.sheet->tabs()->currentIndex();
            switch (random() % 7) {
            case 0: // a tab
                t.sheet->tabs()->setCurrentIndex(random() % CEditTaskParam::kTabCount);
                break;
            case 1: // the properties
                if (tab != CEditTaskParam::PropertiesTab)
                    break;
                // The 70-character name arrives here as 30 characters; the rename below passes it
                // whole.
                properties->testName()->setText(pick(kHostileNames).left(30));
                properties->videoMode()->setCurrentIndex(random() % kVideoModeCount);
                properties->placement()->setCurrentIndex(random() % kPlacementCount);
                break;
            case 2:
                if (tab == CEditTaskParam::StimuliTab)
                    stimuli->addImpulse();
                break;
            case 3:
                if (tab == CEditTaskParam::StimuliTab)
                    stimuli->addFiles(
                        {QString::fromStdString(t.folder.path("src/")) + pick(kHostileFiles),
                         QString::fromStdString(t.folder.path("src/")) + pick(kHostileFiles)});
                break;
            // Two of the seven draws lead here, so renames come up twice as often as any other
            // operation.
            case 4:
            case 5: { // a rename in place
                QAbstractItemModel* model = stimuli->list()->model();
                if (tab != CEditTaskParam::StimuliTab || model->rowCount() == 0)
                    break;
                // The result of setData is ignored: whether a hostile name is taken, altered or
                // refused is up to the page, and the test only asks that the file and the model
                // agree afterwards. The row count was checked above because % by zero is
                // undefined.
                model->setData(model->index(random() % model->rowCount(), 0), pick(kHostileNames));
                break;
            }
            case 6: { // delete a selection
                QAbstractItemModel* model = stimuli->list()->model();
                if (tab != CEditTaskParam::StimuliTab || model->rowCount() == 0)
                    break;
                QItemSelectionModel* selection = stimuli->list()->selectionModel();
                const int row = random() % model->rowCount();
                selection->select(model->index(row, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                // NoUpdate moves the current row without touching the selection made just before.
                selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
                stimuli->deleteSelected();
                break;
            }
            }
        }
        t.sheet->accept();
        QVERIFY(!t.sheet->isVisible());
        QVERIFY(t.sheet->saved());
        const QString path = QString::fromStdString(t.sheet->protocolPath());
        // The file has to pass the check before its contents are compared; trimmed() drops the
        // line end the tool prints.
        QCOMPARE(tool({"check", path}).trimmed(), QStringLiteral("OK"));
        const QJsonDocument dump = QJsonDocument::fromJson(tool({"dump", path}).toUtf8());
        // Unreadable JSON gives a null document, which fails here instead of as a row of
        // misleading differences.
        QVERIFY(dump.isObject());
        compareWithDump(t.protocol, dump.object());
    }
};

QTEST_MAIN(EditorRoundTripTest)
#include "test_editor_round_trip.moc"

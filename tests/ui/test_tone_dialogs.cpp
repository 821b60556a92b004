/*
 * Drives the tone dialog through its child widgets, found by object name, and checks what reaches
 * the caller's ToneParams, the stereo frames, the files on disk and the audio device. A test
 * builds a CSingleAudio over a local record, types or clicks, then compares the record or the
 * dialog's state. Where a click opens a modal window, the callback given to whenModal does the
 * work inside it, so it has to be registered before the click. Tests that look at the focus first
 * wait for the window to become active, because focusWidget() is not settled before that.
 */
#include "authoring/single_audio_dialog.h"
#include "authoring/single_disp_dialog.h"
#include "authoring/tone_playback.h"
#include "authoring/wave_plot_widget.h"
#include "devices/c_sound_device.h"
#include "editor/sound_stimulus.h"
#include "support/recording_sink.h"
#include "support/ui_support.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <cstring>

using namespace vokarin;
using vokarin::test::child;
using vokarin::test::fileBytes;
using vokarin::test::typeInto;

namespace {

// The record has 100 ms of sine on the left alone, then 50 ms with a C-click on the left and a
// square wave on the right. Value initialisation leaves the other six segments at zero, so totalMs
// is 100 + 50 = 150. Many expectations below are worked out from these numbers: change them and
// the frame counts and sample values must follow.
ToneParams beepRecord() {
    ToneParams p{};
    std::strcpy(p.name, "Beep");
    std::strcpy(p.fileName, "beep.wav");
    p.reserved1 = 77; // reserved fields pass through
    p.segments[0] = ToneSegment{100, 10, 10, kWaveSine, kWaveOff, 1000, 0, 0, 0};
    p.segments[1] = ToneSegment{50, 0, 0, kWaveCClick, kWaveSquare, 0, 500, 0, 2};
    p.totalMs = 150;
    return p;
}

// Leaves the focused field by Tab, as the operator does.
void tabOut(QWidget& dialog) {
    // With no focused widget the key goes to the dialog itself, so the helper never sends an event
    // to a null pointer.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog,
                    Qt::Key_Tab);
}

} // namespace

// Each test makes its own record and dialog, so the tests do not depend on their order. They share
// only the temporary folder and the process environment.
class ToneDialogsTest : public QObject {
    Q_OBJECT
  private:
    // Passed to the dialogs as their folder. The play test also checks that no temporary sound
    // file is left in it.
    QTemporaryDir home_;

  private Q_SLOTS:
    // Qt Test calls init() before each test function. This puts the dummy driver back after the
    // play test has switched the process to the disk driver.
    void init() { qputenv("SDL_AUDIODRIVER", "dummy"); }

    void fieldsShowTheRecord() {
        ToneParams record = beepRecord();
        CSingleAudio dialog(record, home_.path().toStdString());
        QCOMPARE(child<QLineEdit>(dialog, "name")->text(), QStringLiteral("Beep"));
        QCOMPARE(child<QLineEdit>(dialog, "fileName")->text(), QStringLiteral("beep.wav"));
        // The number at the end of a widget name counts from 1: "duration1" shows segments[0] and
        // "rightLevel2" shows segments[1].
        QCOMPARE(child<QLineEdit>(dialog, "duration1")->text(), QStringLiteral("100"));
        QCOMPARE(child<QComboBox>(dialog, "leftWaveform1")->currentText(), QStringLiteral("Синус"));
        QCOMPARE(child<QComboBox>(dialog, "rightWaveform2")->currentText(),
                 QStringLiteral("Меандр"));
        // The record stores the level as a list index, here 2, and the combo box shows the
        // decibels for it.
        QCOMPARE(child<QComboBox>(dialog, "rightLevel2")->currentText(), QStringLiteral("-20 дБ"));
        QCOMPARE(child<QComboBox>(dialog, "leftWaveform1")->count(), 6);
        QCOMPARE(child<QComboBox>(dialog, "leftLevel1")->count(), 7);
        QCOMPARE(child<QLineEdit>(dialog, "total")->text(), QStringLiteral("150"));
        QVERIFY(child<QLineEdit>(dialog, "total")->isReadOnly());
        for (const char* button : {"accept", "show", "play"})
            QVERIFY(child<QPushButton>(dialog, button)->isEnabled());
        QVERIFY(!child<QLineEdit>(dialog, "duration1")->accessibleName().isEmpty());
    }

    void tabRunsThroughEveryFieldInOrder() {
        ToneParams record{};
        CSingleAudio dialog(record, home_.path().toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
        // Two header fields and eight rows of nine make 2 + 8 * 9 = 74 names, row by row from left
        // to right.
        QStringList expected = {"name", "fileName"};
        for (int r = 1; r <= 8; ++r)
            for (const char* field : {"duration", "rise", "fall", "leftWaveform", "leftFrequency",
                                      "leftLevel", "rightWaveform", "rightFrequency", "rightLevel"})
                expected << QStringLiteral("%1%2").arg(field).arg(r);
        // The buttons are disabled while the total is 0: Tab passes them by.
        child<QLineEdit>(dialog, "name")->setFocus();
        // The name is noted before Tab is pressed, so the first entry is the field focused by hand
        // and the last Tab leads out of the list without being recorded.
        QStringList seen;
        for (int i = 0; i < expected.size(); ++i) {
            seen << QApplication::focusWidget()->objectName();
            tabOut(dialog);
        }
        QCOMPARE(seen, expected);
    }

    void theTotalFollowsTheDurations() {
        // Every case fills all eight durations, so nothing of the 100 and 50 from beepRecord()
        // remains. The last case sums to 8 * 32767 = 262136, which does not fit in 16 bits: the
        // total needs a wider type than one duration.
        struct Case {
            const char* durations[8];
            const char* total;
            bool enabled;
        } cases[] = {
            {{"100", "0", "0", "0", "0", "0", "0", "0"}, "100", true},
            {{"0", "0", "0", "0", "0", "0", "0", "0"}, "0", false},
            {{"32767", "32767", "32767", "32767", "32767", "32767", "32767", "32767"},
             "262136",
             true},
        };
        for (const Case& c : cases) {
            ToneParams record = beepRecord();
            CSingleAudio dialog(record, home_.path().toStdString());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
            for (int r = 0; r < 8; ++r) {
                typeInto(child<QLineEdit>(dialog, QStringLiteral("duration%1").arg(r + 1)),
                         c.durations[r]);
                // Each field is left before the total is read, the last one included, so the check
                // does not depend on the total changing while the operator types.
                tabOut(dialog);
            }
            QCOMPARE(child<QLineEdit>(dialog, "total")->text(), QString(c.total));
            for (const char* button : {"accept", "show", "play"})
                QCOMPARE(child<QPushButton>(dialog, button)->isEnabled(), c.enabled);
        }
    }

    void badIntegersAreRefusedWithTheFocusBack() {
        // The values cover one above the 32767 that the total test accepts, a negative number,
        // letters, nothing at all, a fraction, and a number too long for 32 bits.
        const char* bad[] = {"40000", "-1", "abc", "", "1.5", "99999999999"};
        for (const char* text : bad) {
            // Three different columns in three different rows, to show that the check is not tied
            // to one field.
            for (const char* field : {"duration1", "rise3", "leftFrequency2"}) {
                test::RecordingMessageSink sink;
                ToneParams record = beepRecord();
                const ToneParams before = record;
                CSingleAudio dialog(record, home_.path().toStdString());
                dialog.show();
                QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
                QLineEdit* edit = child<QLineEdit>(dialog, field);
                typeInto(edit, text);
                child<QPushButton>(dialog, "accept")->click();
                QVERIFY2(sink.messages.size() >= 1, field);
                // A result of 0 is also QDialog::Rejected, so it cannot show by itself that the
                // dialog is still open. The visibility check below settles that.
                QCOMPARE(dialog.result(), 0);
                QVERIFY(dialog.isVisible());
                QCOMPARE(QApplication::focusWidget(), edit);
                // Compares the whole record byte for byte: a refused accept must not store even
                // the fields that were valid.
                QCOMPARE(std::memcmp(&record, &before, sizeof record), 0);
            }
        }
    }

    void fileNamesWithAFolderOrNoneAreRefused() {
        // The name has to be a bare file name: empty, leading to the parent folder and leading to
        // a sub-folder are each refused with one message.
        for (const char* name : {"", "../beep.wav", "sub/beep.wav"}) {
            test::RecordingMessageSink sink;
            ToneParams record = beepRecord();
            CSingleAudio dialog(record, home_.path().toStdString());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
            typeInto(child<QLineEdit>(dialog, "fileName"), name);
            child<QPushButton>(dialog, "accept")->click();
            QCOMPARE(sink.messages.size(), size_t(1));
            QVERIFY(dialog.isVisible());
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "fileName"));
        }
    }

    void escapeCancelsAndKeepsTheRecord() {
        ToneParams record = beepRecord();
        const ToneParams before = record;
        CSingleAudio dialog(record, home_.path().toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
        typeInto(child<QLineEdit>(dialog, "name"), "Other");
        typeInto(child<QLineEdit>(dialog, "duration1"), "300");
        // Leaving the field lets the dialog take in the new duration. The record must stay as it
        // was even then, so edits may reach it only on accepting.
        tabOut(dialog);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(std::memcmp(&record, &before, sizeof record), 0);
    }

    void enterAcceptsWithTheFrames() {
        ToneParams record = beepRecord();
        CSingleAudio dialog(record, home_.path().toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, test::kPatienceMs));
        typeInto(child<QLineEdit>(dialog, "name"), "Beep2");
        // Return goes to the field that has the focus, not to the accept button, so this covers
        // accepting from the keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString(record.name), QStringLiteral("Beep2"));
        QCOMPARE(record.reserved1, 77);
        QCOMPARE(record.totalMs, 150);
        // 150 ms: 6615 frames; the C-click segment holds -8191 on the left.
        QCOMPARE(dialog.frames().size(), size_t(2 * 6615));
        // Frames are interleaved, left sample first, so frame n is at 2n and 2n + 1. The first
        // segment ends at frame 4410 (100 ms at 44100 Hz), which puts frame 5000 inside the second
        // one.
        QCOMPARE(dialog.frames()[2 * 5000], int16_t(-8191));
        // A square wave is at plus or minus its amplitude. Either sign passes, so the phase at
        // this frame is left open.
        QCOMPARE(dialog.frames()[2 * 5000 + 1] == 816 || dialog.frames()[2 * 5000 + 1] == -816,
                 true);
    }

    // "Принять" through the stimulus page's operation writes what the tool
    // makes of the record it stored.
    void theAcceptedSoundIsWhatTheToolMakesOfItsRecord() {
        QTemporaryDir folder;
        Protocol protocol;
        SoundFolder sounds{folder.path().toStdString(), {}};
        ToneDialogEditor editor(home_.path().toStdString(), nullptr);
        // Registered before addNewSound(), which does not return until the dialog it opens is
        // closed. Clicking "accept" at the end is what lets it go on.
        test::whenModal([](QWidget* modal) {
            auto* dialog = static_cast<QDialog*>(modal);
            typeInto(dialog->findChild<QLineEdit*>("fileName"), "tone.wav");
            typeInto(dialog->findChild<QLineEdit*>("duration1"), "250");
            dialog->findChild<QComboBox*>("leftWaveform1")->setCurrentIndex(1);
            typeInto(dialog->findChild<QLineEdit*>("leftFrequency1"), "440");
            dialog->findChild<QComboBox*>("rightWaveform1")->setCurrentIndex(2);
            typeInto(dialog->findChild<QLineEdit*>("rightFrequency1"), "300");
            typeInto(dialog->findChild<QLineEdit*>("fall1"), "20");
            dialog->findChild<QPushButton*>("accept")->click();
        });
        QCOMPARE(addNewSound(protocol, sounds, editor), std::optional<int>(0));
        // The stored name has its extension in upper case, although "tone.wav" was typed.
        QCOMPARE(QString::fromStdString(protocol.stimuli[0].file), QStringLiteral("tone.WAV"));
        const QString wav = folder.filePath("tone.WAV");
        const QString again = folder.filePath("again.wav");
        // The tool reads the stored tone.WPR and writes a second sound from it. Equal bytes show
        // that the saved record is enough to reproduce the saved sound.
        QCOMPARE(QProcess::execute(VOKARIN_BIN_DIR "/vokarin-tool",
                                   {"tone", folder.filePath("tone.WPR"), again}),
                 0);
        // 250 * 44100 / 1000 = 11025 frames of 4 bytes are 44100 bytes, 44156 with the 56 in
        // front. Multiplying first matters: in integers 250 / 1000 would give 0.
        QCOMPARE(fileBytes(wav).size(), 44 + 12 + 250 * 44100 / 1000 * 4);
        QCOMPARE(fileBytes(wav), fileBytes(again));
    }

    void showOpensBothPlotsTheRightBelow() {
        ToneParams record = beepRecord();
        CSingleAudio dialog(record, home_.path().toStdString());
        dialog.show();
        // Set at the end of the callback. A failed QVERIFY in there leaves only the lambda, so
        // this flag is what tells the test that the preview opened and its checks were reached.
        bool seen = false;
        test::whenModal([&](QWidget* modal) {
            auto* preview = qobject_cast<CSingleDisp*>(modal);
            QVERIFY(preview);
            QCOMPARE(preview->windowTitle(), QStringLiteral("Звуковой сигнал"));
            WavePlotWidget* left = preview->leftPlot();
            WavePlotWidget* right = preview->rightPlot();
            // Both positions are mapped to the preview, as y() alone is relative to each plot's
            // own parent.
            QVERIFY(right->mapTo(preview, QPoint()).y() > left->mapTo(preview, QPoint()).y());
            QCOMPARE(left->plot().curve.size(), size_t(6615));
            // The right channel is silent for the first 100 ms: the middle line.
            const WavePlot plot = right->plot();
            // The curve starts in the silent part, so its first point gives the height of the zero
            // line without repeating the widget's layout arithmetic.
            const int middle = plot.curve.front().y;
            const QImage image = right->grab().toImage();
            QCOMPARE(QColor(image.pixel(plot.area.x + 5, middle)), QColor(Qt::black));
            // White ten pixels above the line shows that the curve is flat here and not a filled
            // band.
            QCOMPARE(QColor(image.pixel(plot.area.x + 5, middle - 10)), QColor(Qt::white));
            seen = true;
            preview->findChild<QPushButton*>("close")->click();
        });
        child<QPushButton>(dialog, "show")->click();
        QVERIFY(seen);
    }

    void playWritesTheFramesToTheDevice() {
        QTemporaryDir out;
        const QString played = out.filePath("played.raw");
        // SDL's disk driver writes the raw samples to the named file instead of playing them. The
        // variables must be set before the device is opened by the click.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", played.toLocal8Bit());
        qputenv("SDL_DISKAUDIODELAY", "1");
        ToneParams record = beepRecord();
        record.segments[1].duration = 0;
        record.segments[0].leftWaveform = kWaveRClick; // the same every time
        CSingleAudio dialog(record, home_.path().toStdString());
        child<QPushButton>(dialog, "play")->click();
        qunsetenv("SDL_DISKAUDIOFILE");
        const QByteArray bytes = fileBytes(played);
        QVERIFY(!QFile::exists(home_.filePath(kTemporarySoundFile)));
        ToneParams expectedRecord = record;
        const std::vector<int16_t> frames = toneStereoFrames(synthesizeTone(expectedRecord, 1));
        const QByteArray expected(reinterpret_cast<const char*>(frames.data()),
                                  qsizetype(frames.size() * 2));
        // The device may write silence before the tone, so the tone is searched for. The key is 64
        // bytes from frame 441, just past the 10 ms rise, at byte 4 * 441 = 1764; taking that
        // offset off gives the tone's start. When nothing matches, indexOf() returns -1 and start
        // becomes -1765, which the next check catches.
        const qsizetype start = bytes.indexOf(expected.mid(4 * 441, 64)) - 4 * 441;
        QVERIFY(start >= 0);
        QCOMPARE(bytes.mid(start, expected.size()), expected);
    }

    void aFolderNamedLikeTheTemporaryFileStopsPlaying() {
        QTemporaryDir home;
        // The folder holds another one, so removing it as if it were a file or an empty folder
        // cannot succeed.
        QVERIFY(QDir(home.path()).mkpath(QString(kTemporarySoundFile) + "/inside"));
        test::RecordingMessageSink sink;
        CSoundDevice device;
        // 882 samples are 441 stereo frames, 10 ms of sound.
        const std::vector<int16_t> frames(882, 100);
        QVERIFY(!playToneFrames(frames, home.path().toStdString(), device));
        QVERIFY(QFileInfo(home.filePath(QString(kTemporarySoundFile) + "/inside")).isDir());
        // The failure is reported through the return value alone; a message is not shown at this
        // level.
        QVERIFY(sink.messages.empty());
    }
};

// Q_OBJECT is used in a source file here, so the output of moc is included at the end, where the
// class is already defined.
QTEST_MAIN(ToneDialogsTest)
#include "test_tone_dialogs.moc"

/*
 * Checks the test signal dialog and the synchronisation settings dialog by working their controls
 * and reading back the values they yield. For the settings dialog the path is the same in most
 * tests: build it from a SynParamSettings, change controls found by object name, call accept(),
 * then read settings(). Results are compared as whole byte records, so a field that changes by
 * mistake fails the test as surely as one that fails to change.
 */
#include "app/syn_param_dialog.h"
#include "app/syn_test_dialog.h"
#include "session/ipv4_text.h"
#include "support/ui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace vokarin;
using vokarin::test::child;

namespace {

// Gives the fields values that differ from what an untouched control would show, several of them
// the last entry of their list: baudRate 9 of 10 entries, codeMode 3 of 4, slaveVideoMode 30 of
// 31. A control that is not loaded or not read back then shows up in the comparison.
SynParamSettings nonDefault() {
    SynParamSettings v;
    v.port.transport = 1;
    v.port.comPort = 11;
    v.port.baudRate = 9;
    v.port.parity = 1;
    v.port.dataBits = 3;
    v.port.stopBits = 2;
    v.port.ipAddress = 0xC0A80114;
    v.port.codeMode = 3;
    v.port.visualCorrection = -12;
    v.port.auditoryCorrection = 7;
    v.port.signalCorrection = 3;
    v.port.slaveVideoMode = 30;
    v.port.reserved[5] = 0x5A; // reserved bytes pass through untouched
    v.marker.position = 6;
    v.marker.size = 4;
    v.marker.signalType = 5;
    v.marker.firstVisualOnly = 1;
    v.hostName = "lab-pc";
    return v;
}

// The records as stored, to compare whole.
QByteArray bytes(const SynParamSettings& s) {
    // The port record is serialised by its own toBytes(), while the marker is taken straight from
    // memory, so it must remain a plain struct without pointers. The host name is not part of the
    // result and is checked through its label instead.
    std::vector<uint8_t> port = s.port.toBytes();
    QByteArray all(reinterpret_cast<const char*>(port.data()), qsizetype(port.size()));
    all.append(reinterpret_cast<const char*>(&s.marker), sizeof s.marker);
    return all;
}

} // namespace

class SynDialogsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void testSignalPortChoice() {
        // List index and port number are the same, with 0 for None. The last case stores 40,
        // beyond the 32 ports, and must fall back to 0; its chosen value of -2 means the list is
        // left alone.
        struct Case {
            int stored, chosen, result;
        } cases[] = {{3, 3, 3}, {3, 0, 0}, {0, 32, 32}, {40, -2, 0}};
        for (const Case& c : cases) {
            SynTest dialog(c.stored);
            QCOMPARE(dialog.ports()->count(), 33);
            QCOMPARE(dialog.ports()->itemText(0), QStringLiteral("None"));
            QCOMPARE(dialog.ports()->itemText(12), QStringLiteral("COM 12"));
            if (c.chosen >= 0)
                dialog.ports()->setCurrentIndex(c.chosen);
            QCOMPARE(dialog.portNumber(), c.result);
        }
    }

    void settingsComeBackUnchangedThroughTheControls() {
        CSynParam dialog(nonDefault());
        QVERIFY(child<QRadioButton>(dialog, "lan")->isChecked());
        QCOMPARE(child<QComboBox>(dialog, "baudRate")->currentText(), QStringLiteral("115200"));
        QCOMPARE(child<QLabel>(dialog, "hostName")->text(), QStringLiteral("lab-pc"));
        QCOMPARE(child<QLineEdit>(dialog, "ipAddress")->text(), QStringLiteral("192.168.1.20"));
        // The settings are read after accept(), with no control touched, so the result must equal
        // the input, reserved byte included.
        dialog.accept();
        QCOMPARE(bytes(dialog.settings()), bytes(nonDefault()));
    }

    void operatorChangesReachTheValues() {
        CSynParam dialog(SynParamSettings{});
        child<QRadioButton>(dialog, "lan")->setChecked(true);
        child<QComboBox>(dialog, "markerPosition")->setCurrentIndex(8);
        child<QSpinBox>(dialog, "visualCorrection")->setValue(-5);
        child<QCheckBox>(dialog, "markerFirstVisualOnly")->setChecked(true);
        child<QLineEdit>(dialog, "ipAddress")->setText(QStringLiteral("10.0.0.2"));
        dialog.accept();
        // Starts from the defaults and sets just the five changed fields, so the comparison also
        // proves that the others kept their default values.
        SynParamSettings expected;
        expected.port.transport = 1;
        expected.marker.position = 8;
        expected.port.visualCorrection = -5;
        expected.marker.firstVisualOnly = 1;
        expected.port.ipAddress = 0x0A000002;
        QCOMPARE(bytes(dialog.settings()), bytes(expected));
    }

    void listsHoldTheirEntriesInIndexOrder() {
        CSynParam dialog(SynParamSettings{});
        // The settings store list indexes, so the number and order of entries are part of the
        // stored format: an entry inserted in the middle would change the meaning of saved values.
        const std::pair<const char*, int> counts[] = {
            {"comPort", 32},       {"baudRate", 10},  {"parity", 3},
            {"dataBits", 5},       {"stopBits", 3},   {"codeMode", 4},
            {"markerPosition", 9}, {"markerSize", 5}, {"markerSignalType", 6},
            {"slaveVideoMode", 31}};
        for (const auto& [name, count] : counts)
            QCOMPARE(child<QComboBox>(dialog, name)->count(), count);
        QCOMPARE(child<QComboBox>(dialog, "markerSignalType")->itemText(3),
                 QString::fromUtf8("Горизонтальный \"Белый-черный\""));
        QCOMPARE(child<QComboBox>(dialog, "slaveVideoMode")->itemText(0),
                 QStringLiteral("Default"));
    }

    void updateIpAsksForThisComputersAddress() {
        CSynParam without(SynParamSettings{});
        // Without a function to ask for the address the button has nothing to call and stays
        // disabled.
        QVERIFY(!child<QPushButton>(without, "updateIp")->isEnabled());

        // Declared before the dialog, whose callback holds a reference to it, so that it outlives
        // the dialog.
        uint32_t asked = 0;
        CSynParam dialog(SynParamSettings{}, [&asked](uint32_t current) {
            asked = current;
            return 0x7F000001u;
        });
        child<QLineEdit>(dialog, "ipAddress")->setText(QStringLiteral("8.8.8.8"));
        child<QComboBox>(dialog, "codeMode")->setCurrentIndex(2);
        child<QPushButton>(dialog, "updateIp")->click();
        // The callback must get the address as typed in the field, not the one the dialog was
        // built with.
        QCOMPARE(asked, 0x08080808u);
        QCOMPARE(child<QLineEdit>(dialog, "ipAddress")->text(), QStringLiteral("127.0.0.1"));
        // Values taken before the update stay as the operator set them.
        QCOMPARE(child<QComboBox>(dialog, "codeMode")->currentIndex(), 2);
    }
};

QTEST_MAIN(SynDialogsTest)
#include "test_syn_dialogs.moc"

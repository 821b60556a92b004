#include "app/ipv4_text.h"
#include "app/syn_param_dialog.h"
#include "app/syn_test_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace vokarin;

namespace {

template <class T> T* child(QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

SynParamValues nonDefault() {
    SynParamValues v;
    v.transport = 1;
    v.comPort = 11;
    v.baudRate = 9;
    v.parity = 1;
    v.dataBits = 3;
    v.stopBits = 2;
    v.hostName = "lab-pc";
    v.ipAddress = 0xC0A80114;
    v.codeMode = 3;
    v.visualCorrection = -12;
    v.auditoryCorrection = 7;
    v.signalCorrection = 3;
    v.markerPosition = 6;
    v.markerSize = 4;
    v.markerSignalType = 5;
    v.markerFirstVisualOnly = true;
    v.slaveVideoMode = 30;
    return v;
}

} // namespace

class SynDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void testSignalPortChoice() {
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
        dialog.accept();
        QCOMPARE(dialog.values(), nonDefault());
    }

    void operatorChangesReachTheValues() {
        CSynParam dialog(SynParamValues{});
        child<QRadioButton>(dialog, "lan")->setChecked(true);
        child<QComboBox>(dialog, "markerPosition")->setCurrentIndex(8);
        child<QSpinBox>(dialog, "visualCorrection")->setValue(-5);
        child<QCheckBox>(dialog, "markerFirstVisualOnly")->setChecked(true);
        child<QLineEdit>(dialog, "ipAddress")->setText(QStringLiteral("10.0.0.2"));
        dialog.accept();
        SynParamValues expected;
        expected.transport = 1;
        expected.markerPosition = 8;
        expected.visualCorrection = -5;
        expected.markerFirstVisualOnly = true;
        expected.ipAddress = 0x0A000002;
        QCOMPARE(dialog.values(), expected);
    }

    void listsHoldTheirEntriesInIndexOrder() {
        CSynParam dialog(SynParamValues{});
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
        CSynParam without(SynParamValues{});
        QVERIFY(!child<QPushButton>(without, "updateIp")->isEnabled());

        uint32_t asked = 0;
        CSynParam dialog(SynParamValues{}, [&asked](uint32_t current) {
            asked = current;
            return 0x7F000001u;
        });
        child<QLineEdit>(dialog, "ipAddress")->setText(QStringLiteral("8.8.8.8"));
        child<QComboBox>(dialog, "codeMode")->setCurrentIndex(2);
        child<QPushButton>(dialog, "updateIp")->click();
        QCOMPARE(asked, 0x08080808u);
        QCOMPARE(child<QLineEdit>(dialog, "ipAddress")->text(), QStringLiteral("127.0.0.1"));
        // Values taken before the update stay as the operator set them.
        QCOMPARE(child<QComboBox>(dialog, "codeMode")->currentIndex(), 2);
    }
};

QTEST_MAIN(SynDialogsTest)
#include "test_syn_dialogs.moc"

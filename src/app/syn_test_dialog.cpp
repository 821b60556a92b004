/*
 * Offers the serial ports as a list whose position is the port number itself, so nothing is
 * converted in either direction. The constructor selects the number given and portNumber reads the
 * position back.
 */
#include "app/syn_test_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/readable_window.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vokarin {

constexpr int kComPorts = 32;

SynTest::SynTest(int portNumber, QWidget* parent) : QDialog(parent), ports_(new QComboBox(this)) {
    setWindowTitle(uiText("Порт для тестового сигнала синхронизации"));
    auto* prompt = new QLabel(uiText("Задайте номер COM порта, с помощью которого на линиях DTR "
                                     "и RTS будут генерироваться тестовые импульсы."),
                              this);
    prompt->setWordWrap(true);
    ports_->setObjectName("ports");
    // Must be added first: it takes position 0 and so puts COM n at position n.
    ports_->addItem(QStringLiteral("None"));
    for (int n = 1; n <= kComPorts; ++n)
        ports_->addItem(QStringLiteral("COM %1").arg(n));
    // Both limits are valid positions: 32 selects COM 32, while 33 or -1 falls back to "None".
    ports_->setCurrentIndex(portNumber >= 0 && portNumber <= kComPorts ? portNumber : 0);

    QDialogButtonBox* buttons = dialogButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(ports_);
    layout->addWidget(buttons);
    fitCaption(*this);
}

int SynTest::portNumber() const {
    return ports_->currentIndex();
}

} // namespace vokarin

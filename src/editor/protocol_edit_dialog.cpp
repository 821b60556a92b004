#include "editor/protocol_edit_dialog.h"

#include "editor/editor_message.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_save.h"
#include "ui/ui_text.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vokarin {
namespace {

// A carriage return that ends no line is part of its line's text; the text
// control would break the line there, so it is shown as the CR symbol and
// saved as the byte again.
constexpr QChar kCarriageReturn(u'\r');
constexpr QChar kCarriageReturnSymbol(u'\u240D');

QString shownText(const RawLines& file) {
    return fromCp1251(editorTextOf(file)).replace(kCarriageReturn, kCarriageReturnSymbol);
}

// The control's raw text, where the plain text would have made every
// no-break space (0xA0) a space: paragraph and line separators become "\n".
std::string savedText(const QPlainTextEdit& edit) {
    QString text = edit.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::LineSeparator, QLatin1Char('\n'))
        .replace(kCarriageReturnSymbol, kCarriageReturn);
    return toCp1251(text);
}

} // namespace

CProtocolEdit::CProtocolEdit(const std::string& testName, std::string protocolPath,
                             std::string workingFolder, int errorLine, QWidget* parent)
    : QDialog(parent), testName_(testName), path_(std::move(protocolPath)),
      workingFolder_(std::move(workingFolder)), errorLine_(errorLine),
      text_(new QPlainTextEdit(this)) {
    setObjectName("protocolEdit");
    text_->setObjectName("protocolText");
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setAccessibleName(uiText("Редактирование протокола предъявления"));
    std::string bytes;
    readStamp_ = fileStampOf(resolvePath(path_));
    readRawProtocolFile(path_, bytes); // a missing file: its message, then an empty text
    file_ = splitRawLines(bytes);
    text_->setPlainText(shownText(file_));
    text_->moveCursor(QTextCursor::Start);
    // As in a dialog's multi-line edit: Tab goes on to the buttons, Ctrl+Tab
    // types a tab (a blank in the protocol).
    text_->setTabChangesFocus(true);
    text_->installEventFilter(this);
    connect(text_, &QPlainTextEdit::textChanged, this, [this] { modified_ = true; });
    setWindowTitle(fromCp1251(testName_));

    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(uiText("Сохранить"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(uiText("Отменить"), QDialogButtonBox::RejectRole);
    save_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel_, &QPushButton::clicked, this, &CProtocolEdit::reject);
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(720, 560);
    text_->setFocus(Qt::OtherFocusReason);
}

void CProtocolEdit::showLine(int line) {
    QTextBlock block = text_->document()->findBlockByNumber(line);
    if (!block.isValid())
        block = text_->document()->lastBlock();
    QTextCursor cursor(block);
    text_->setTextCursor(cursor);
    text_->centerCursor();
    text_->ensureCursorVisible();
}

bool CProtocolEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            text_->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    if (watched == text_ && event->type() == QEvent::FocusIn && firstFocus_) {
        firstFocus_ = false;
        if (errorLine_ >= 0)
            showLine(errorLine_);
        else
            text_->moveCursor(QTextCursor::Start);
    }
    return QDialog::eventFilter(watched, event);
}

bool CProtocolEdit::save() {
    const std::string bytes = joinEditedLines(file_, savedText(*text_));
    if (!confirmReplacing(path_, readStamp_) || !writeRawProtocolFile(path_, bytes))
        return false;
    readStamp_ = fileStampOf(resolvePath(path_));
    file_ = splitRawLines(bytes);
    saved_ = true;
    Q_EMIT savedTo(QString::fromStdString(path_));
    std::string message;
    const int line = checkRawProtocolFile(path_, testName_, workingFolder_, message);
    if (line < 0) {
        done(QDialog::Accepted);
        return true;
    }
    messageSink().show(message, MessageButtons::Ok);
    firstFocus_ = false;
    text_->setFocus(Qt::OtherFocusReason);
    showLine(line);
    return false;
}

void CProtocolEdit::reject() {
    if (modified_ && editorMessage("Вы хотите сохранить изменения?", MessageButtons::YesNo) ==
                         MessageAnswer::Yes) {
        // The dialog closes even when the saved text does not read.
        if (save())
            return;
    }
    done(QDialog::Rejected);
}

void CProtocolEdit::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

} // namespace vokarin

/*
 * Makes digit-only boxes and reads them back through parseNumberField, which has the final say on
 * the range. A refused entry takes one path: a message naming the field, then the focus on it.
 */
#include "ui/number_field_widget.h"

#include "platform/message_sink.h"
#include "ui/number_field.h"
#include "ui/ui_text.h"

#include <QRegularExpressionValidator>

namespace vokarin {

QLineEdit* makeNumberField(QWidget* parent, int32_t value) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    // The pattern lets through an empty box and ten-digit numbers such as 9999999999;
    // readNumberFields refuses both.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edit));
    return edit;
}

QString fieldName(const QString& label) {
    QString name = label.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

namespace {

void showAndFocus(QWidget* field, const QString& text) {
    messageSink().show(toCp1251(text), MessageButtons::Ok);
    field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next typing replace the bad entry; other widgets only get the
    // focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

} // namespace

bool readNumberFields(std::initializer_list<NumberFieldRead> fields) {
    for (const NumberFieldRead& field : fields) {
        const std::optional<int32_t> value = parseNumberField(field.edit->text().toStdString());
        if (!value) {
            showAndFocus(field.edit, uiText("Введите целое число от 0 до 2147483647 в поле «%1».")
                                         .arg(fieldName(field.label)));
            // Fields before the bad one have already been stored by now, so false does not mean
            // that nothing was written.
            return false;
        }
        *field.value = *value;
    }
    return true;
}

// Both texts go into one arg() call, so a percent mark in the label is not taken for a
// placeholder.
void refuseFieldValue(QWidget* field, const QString& label, const QString& allowed) {
    showAndFocus(field, uiText("Значение поля «%1» не может быть записано в протокол: %2.")
                            .arg(fieldName(label), allowed));
}

QString allowedNumbers(int64_t lowest, int64_t highest) {
    return uiText("допустимы числа от %1 до %2").arg(lowest).arg(highest);
}

} // namespace vokarin

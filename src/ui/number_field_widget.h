// The editor dialogs' number fields: line edits that take digits only, read
// back on OK with a message naming the field's label when the entry is bad.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace vokarin {

// A digits-only line edit showing `value`.
QLineEdit* makeNumberField(QWidget* parent, int32_t value = 0);

struct NumberFieldRead {
    QLineEdit* edit;
    QString label; // the field's label as shown
    int32_t* value;
};

// Reads each field in order; at the first bad entry says so, naming its
// label, gives the field the focus and returns false.
bool readNumberFields(std::initializer_list<NumberFieldRead> fields);

// Tells the operator that the value of the field `label` cannot be stored in
// the protocol and what can (`allowed`, e.g. allowedNumbers(1, 100)), and
// gives `field` the focus.
void refuseFieldValue(QWidget* field, const QString& label, const QString& allowed);

// "numbers from `lowest` to `highest` are allowed", in the chosen language.
QString allowedNumbers(int64_t lowest, int64_t highest);

// A label text without its trailing colon, for messages.
QString fieldName(const QString& label);

} // namespace vokarin

// Limits on what the operator may type into a line edit: a number of
// characters (text put there by the program may be longer, and shortening it
// stays allowed), characters the system code page holds, characters a
// field must not contain and characters it must not begin with.
#pragma once

#include <QString>

class QLineEdit;

namespace vokarin {

void limitTypedText(QLineEdit* edit, int characters, const QString& forbidden = {},
                    const QString& forbiddenFirst = {});

} // namespace vokarin

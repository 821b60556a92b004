// Texts of the user interface: the engine's Windows-1251 strings shown in Qt,
// and the built-in Russian texts in the chosen language (the translation that
// UiLanguage installs, the same one the engine's messages go through).
#pragma once

#include "platform/cp1251.h"
#include "platform/string_table.h"

#include <QString>
#include <QStringList>
#include <string>

namespace vokarin {

// A built-in text written in the code (UTF-8), translated.
inline QString uiText(const char* russian) {
    return QString::fromStdString(translateText(russian));
}
// Numbered text `id`, translated.
inline QString uiText(int id) {
    return uiText(loadStringUtf8(id).data());
}
// Numbered text `id`, translated, with %1 and %2 filled (Windows-1251 arguments).
inline QString uiText(int id, const std::string& arg1, const std::string& arg2 = {}) {
    std::string pattern = uiText(id).toStdString();
    return QString::fromStdString(formatString(pattern, cp1251ToUtf8(arg1), cp1251ToUtf8(arg2)));
}

// Numbered text `id`, translated and filled, as Windows-1251 for the message
// sink.
inline std::string uiMessage(int id, const std::string& arg1 = {}, const std::string& arg2 = {}) {
    return formatStringId(id, arg1, arg2);
}

// A file-dialog filter written as "description|pattern|...||" as Qt name
// filters (each description names its patterns in parentheses).
inline QStringList nameFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters;
}

inline QString fromCp1251(const std::string& text) {
    return QString::fromStdString(cp1251ToUtf8(text));
}
inline std::string toCp1251(const QString& text) {
    return utf8ToCp1251(text.toStdString());
}

} // namespace vokarin

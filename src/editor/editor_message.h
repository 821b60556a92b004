// The editor's own messages: a built-in Russian text, translated for the
// chosen language and shown through the message sink.
#pragma once

#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/string_table.h"

#include <string>

namespace vokarin {

inline MessageAnswer editorMessage(const char* russian,
                                   MessageButtons buttons = MessageButtons::Ok) {
    return messageSink().show(utf8ToCp1251(translateText(russian)), buttons);
}

// Asks `question` (UTF-8, in the chosen language) before a delete, No the
// default; true when there is no question or the answer is Yes.
inline bool deleteConfirmed(const std::string& question) {
    return question.empty() ||
           messageSink().show(utf8ToCp1251(question), MessageButtons::YesNoDefaultNo) ==
               MessageAnswer::Yes;
}

} // namespace vokarin

// The editor's own messages: a built-in Russian text, translated for the
// chosen language and shown through the message sink.
#pragma once

#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/string_table.h"

namespace vokarin {

inline MessageAnswer editorMessage(const char* russian,
                                   MessageButtons buttons = MessageButtons::Ok) {
    return messageSink().show(utf8ToCp1251(translateText(russian)), buttons);
}

} // namespace vokarin

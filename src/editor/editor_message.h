// The editor's own messages: a built-in Russian text shown through the message
// sink, which translates it for the chosen language.
#pragma once

#include "platform/cp1251.h"
#include "platform/message_sink.h"

namespace vokarin {

inline MessageAnswer editorMessage(const char* russian,
                                   MessageButtons buttons = MessageButtons::Ok) {
    return messageSink().show(utf8ToCp1251(russian), buttons);
}

} // namespace vokarin

#include "platform/message_sink.h"

#include "platform/cp1251.h"

#include <cstdio>

namespace vokarin {
namespace {

StderrMessageSink stderrSink;
MessageSink* installed = nullptr;

} // namespace

void printMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", cp1251ToUtf8(text).c_str());
}

MessageAnswer StderrMessageSink::show(const std::string& text, MessageButtons buttons) {
    printMessage(text);
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

MessageSink& messageSink() {
    return installed ? *installed : stderrSink;
}

void setMessageSink(MessageSink* sink) {
    installed = sink;
}

} // namespace vokarin

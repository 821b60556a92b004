/*
 * Loads and installs one translation at the first call; later calls ignore their arguments and get
 * the same answer, translateText or null.
 */
#include "platform/string_table.h"
#include "tool/language_module.h"
#include "ui/ui_language.h"

extern "C" __attribute__((visibility("default"))) vokarin::ToolTranslation
vokarin_tool_language(const char* programFolder, int32_t index) {
    using namespace vokarin;
    static UiLanguage language;
    static const bool translated = [&] {
        language.load(programFolder, index);
        language.install();
        return language.translated();
    }();
    return translated ? translateText : nullptr;
}

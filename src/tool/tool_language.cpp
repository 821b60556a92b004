/*
 * Picks a language index, the stored one before the locale's, and installs its translation from
 * the language module. Each step that finds nothing returns early and leaves the built-in texts in
 * force, so no caller has to handle a failure.
 */
#include "tool/tool_language.h"

#include "platform/messages_locale.h"
#include "platform/settings_store.h"
#include "platform/string_table.h"
#include "session/language_list.h"
#include "session/program_folder.h"
#include "tool/language_module.h"
#include "tool/tool_module.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace vokarin {

void useToolLanguage() {
#ifdef VOKARIN_TOOL_TRANSLATIONS
    const char* home = std::getenv("VOKARIN_HOME");
    const std::optional<std::string> folder = programFolder(
        executablePath(), std::nullopt, home ? std::optional<std::string>(home) : std::nullopt);
    if (!folder)
        return;
    int32_t index = readLanguageIndex(SettingsStore::fromEnvironment());
    // A negative index means that no language is stored.
    if (index < 0)
        index = languageIndexOfCode(*folder, messagesLanguageCode());
    // The built-in texts need no translation file, and no Qt to read one.
    if (!languageLibraryPath(*folder, index))
        return;
    // The cast takes its type from the declaration in language_module.h, so it follows a change of
    // the signature there.
    auto entry = reinterpret_cast<decltype(&vokarin_tool_language)>(
        toolModuleSymbol("vokarin-tool-language.so", "vokarin_tool_language"));
    if (entry == nullptr)
        return;
    if (const ToolTranslation translate = entry(folder->c_str(), index))
        setTextTranslation(translate);
#endif
}

} // namespace vokarin

#include "tool/tool_language.h"

#include "platform/messages_locale.h"
#include "platform/settings_store.h"
#include "session/language_list.h"
#include "session/program_folder.h"

#ifdef VOKARIN_TOOL_TRANSLATIONS
#include "ui/ui_language.h"
#endif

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
    if (index < 0)
        index = languageIndexOfCode(*folder, messagesLanguageCode());
    static UiLanguage language;
    language.load(*folder, index);
    language.install();
#endif
}

} // namespace vokarin

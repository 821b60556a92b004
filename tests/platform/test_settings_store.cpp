/*
 * Checks a settings store that keeps a value as a file: the key is a folder under the root and the
 * value name a file in it, holding the bare bytes. Reads return no value when the file is missing
 * or has the wrong size for a DWORD. Writes return false on failure and leave the old value in
 * place.
 */
#include "platform/settings_store.h"
#include "support/fault_injection.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::TempDir;

TEST(SettingsStore, ValuesAreFilesUnderTheKeyPath) {
    TempDir dir;
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.read("SynchroPorts", "Vokarin"));
    std::vector<uint8_t> bytes(64, 0xAB);
    ASSERT_TRUE(store.write("SynchroPorts", "Vokarin", bytes));
    EXPECT_EQ(test::readFile(dir.file("SynchroPorts/Vokarin")), std::string(64, '\xAB'));
    EXPECT_EQ(store.read("SynchroPorts", "Vokarin"), bytes);
}

TEST(SettingsStore, DwordsAreFourLittleEndianBytes) {
    TempDir dir;
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.readDword("Path", "VokarinLanguage"));
    ASSERT_TRUE(store.writeDword("Path", "VokarinLanguage", 0x01020304));
    // 0x01020304 has four different bytes, so a wrong order would show: the lowest, 04, comes
    // first.
    EXPECT_EQ(test::readFile(dir.file("Path/VokarinLanguage")), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(store.readDword("Path", "VokarinLanguage"), 0x01020304u);
    // A value of another size is not a DWORD.
    test::writeFile(dir.file("Path/VokarinLanguage"), "xy");
    EXPECT_FALSE(store.readDword("Path", "VokarinLanguage"));
}

TEST(SettingsStore, RootComesFromTheEnvironment) {
    TempDir dir;
    const char* saved = std::getenv("VOKARIN_CONFIG_DIR");
    std::string keep = saved ? saved : "";
    ::setenv("VOKARIN_CONFIG_DIR", dir.path().c_str(), 1);
    // This variable names the root itself, while XDG_CONFIG_HOME below names a parent to which a
    // subfolder is added.
    EXPECT_EQ(SettingsStore::fromEnvironment().root(), dir.path());
    ::unsetenv("VOKARIN_CONFIG_DIR");
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(SettingsStore::fromEnvironment().root(),
              std::filesystem::path(dir.path()) / "Orlenk");
    ::setenv("VOKARIN_CONFIG_DIR", keep.c_str(), 1);
}

TEST(SettingsStore, AWriteThatCannotHappenReportsFalse) {
    TempDir dir;
    // A plain file takes the name of the key's folder, so the folder cannot be made.
    test::writeFile(dir.file("Path"), "a file where the key folder should be");
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.writeDword("Path", "VokarinLanguage", 1));
}

TEST(SettingsStore, AFailedWriteKeepsTheOldValueAndLeavesNoScratch) {
    TempDir dir;
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.writeDword("Path", "VokarinLanguage", 1));
    const std::string value = dir.file("Path/VokarinLanguage");
    const std::string old = test::readFile(value);
    // The save is stopped once while the scratch file is written and once when it is renamed over
    // the old value.
    for (test::FaultCall call : {test::FaultCall::Write, test::FaultCall::Rename}) {
        test::InjectedFault fault(call, 1, ENOSPC);
        EXPECT_FALSE(store.writeDword("Path", "VokarinLanguage", 2));
        // Shows that the false result came with the injected fault and not from an earlier
        // failure.
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(test::readFile(value), old);
        EXPECT_FALSE(std::filesystem::exists(value + ".partial"));
    }
    EXPECT_EQ(store.readDword("Path", "VokarinLanguage"), 1u);
}

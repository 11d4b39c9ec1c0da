/*
 * Writes settings to a file below a temporary configuration folder and reads them back. The
 * uiTempConfig object comes first in each test, so that settings objects resolve their path inside
 * its folder and are gone before it is removed.
 */
#include "uiPaths.h"
#include "uiSettings.h"
#include "uiTempConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(uiSettings, ValuesPersistInTheUsersConfigFolder) {
    uiTempConfig cfg;
    EXPECT_EQ(uiAppDataFolder(), cfg.Dir());
    EXPECT_EQ(uiSettings::FilePath(), cfg.Dir() + "/Holvane Software/Tavrin.ini");
    {
        // The block ends the writer's life, so the reads below go through a fresh object.
        uiSettings s;
        // Backslashes, equals signs, semicolons, commas and spaces can have a meaning in INI
        // files, so the value must be escaped to return unchanged.
        EXPECT_TRUE(s.WriteString("", "SettingsPath", "C:\\Users\\me\\x=1;y, z.tvopt"));
        EXPECT_TRUE(s.WriteString("Warnings", "Continuous", "0"));
        EXPECT_TRUE(s.WriteInt("Recent File List", "Count", -4));
    }
    EXPECT_TRUE(std::filesystem::exists(uiSettings::FilePath()));
    uiSettings s;
    std::string v;
    ASSERT_TRUE(s.ReadString("", "SettingsPath", &v));
    EXPECT_EQ(v, "C:\\Users\\me\\x=1;y, z.tvopt");
    ASSERT_TRUE(s.ReadString("Warnings", "Continuous", &v));
    EXPECT_EQ(v, "0");
    // The fallback 7 differs from the stored value, which shows that -4 was really read.
    EXPECT_EQ(s.ReadInt("Recent File List", "Count", 7), -4);
}

TEST(uiSettings, MissingValuesAndRemovedGroups) {
    uiTempConfig cfg;
    uiSettings s;
    std::string v = "untouched";
    EXPECT_FALSE(s.ReadString("", "OffSet", &v));
    // A failed read leaves the output variable as it was.
    EXPECT_EQ(v, "untouched");
    EXPECT_EQ(s.ReadInt("", "OffSet", 3), 3);
    ASSERT_TRUE(s.WriteString("", "OffSet", "2.5"));
    // Text that does not parse as an integer gives the fallback, not a truncated 2.
    EXPECT_EQ(s.ReadInt("", "OffSet", 3), 3); // not a whole number

    ASSERT_TRUE(s.WriteString("Warnings", "Continuous", "0"));
    ASSERT_TRUE(s.WriteString("Warnings", "CriticalReset", "0"));
    ASSERT_TRUE(s.RemoveGroup("Warnings"));
    EXPECT_FALSE(s.ReadString("Warnings", "Continuous", &v));
    EXPECT_FALSE(s.ReadString("Warnings", "CriticalReset", &v));
    EXPECT_TRUE(s.ReadString("", "OffSet", &v)); // the rest of the key stays
}

TEST(uiSettings, RootGroupsKeepKeysApart) {
    uiTempConfig cfg;
    uiSettings program;
    uiSettings profile("Local AppWizard-Generated Applications");
    ASSERT_TRUE(program.WriteString("Settings", "Name", "registry"));
    ASSERT_TRUE(profile.WriteString("Settings", "Name", "profile"));
    std::string v;
    ASSERT_TRUE(program.ReadString("Settings", "Name", &v));
    EXPECT_EQ(v, "registry");
    // A new object with the same root name finds the value, so the name alone selects the store.
    ASSERT_TRUE(uiSettings("Local AppWizard-Generated Applications").ReadString("Settings", "Name", &v));
    EXPECT_EQ(v, "profile");
}

/*
 * Checks file helpers against known checksums and fixed fallbacks, and the reading of deployment
 * settings from JSON files. The tests write small files into a temporary folder and pass their
 * paths on. The settings class keeps its path between calls, so a test sets the path first, then
 * asks for values, and the fixture clears it afterwards.
 */
#include "data/DataException.h"
#include "data/DeploymentSettings.h"
#include "data/FileUtils.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace ZoltTest {

using Quarnix::Data::DataException;
using Quarnix::Data::DeploymentSettings;
using Quarnix::Utils::FileUtils;

TEST(FileUtils, ChecksumsOfKnownTexts) {
    TempFolder dir;
    dir.Write("check.txt", "123456789");
    dir.Write("abc.txt", "abc");
    dir.Write("empty.txt", "");
    // This is the standard check value of CRC-32 for the digits 1 to 9. The empty file below shows
    // that leading zeros are kept, giving eight digits.
    EXPECT_EQ(FileUtils::GetCrcHashFromFile((dir / "check.txt").string()), "cbf43926");
    EXPECT_EQ(FileUtils::GetCrcHashFromFile((dir / "empty.txt").string()), "00000000");
    EXPECT_EQ(FileUtils::GetMd5HashFromFile((dir / "abc.txt").string()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(FileUtils::GetMd5HashFromFile((dir / "empty.txt").string()),
              "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(FileUtils, MissingFilesGiveTheDocumentedFallbacks) {
    TempFolder dir;
    std::string missing = (dir / "missing").string();
    EXPECT_EQ(FileUtils::GetMd5HashFromFile(missing), "");
    EXPECT_EQ(FileUtils::GetFileLength(missing), 0u);
    EXPECT_EQ(FileUtils::GetLastWriteTime(missing), std::filesystem::file_time_type::max());
    EXPECT_THROW(FileUtils::GetCrcHashFromFile(missing), std::filesystem::filesystem_error);
    dir.Write("five", "12345");
    EXPECT_EQ(FileUtils::GetFileLength((dir / "five").string()), 5u);
    EXPECT_EQ(FileUtils::CombinePath({"a", "b", "c.json"}), "a/b/c.json");
}

class DeploymentSettingsTest : public ::testing::Test {
protected:
    // Runs before dir is destroyed, so the settings do not go on pointing into this test's folder.
    void TearDown() override { DeploymentSettings::SetPath({}); }
    TempFolder dir;
};

TEST_F(DeploymentSettingsTest, ReadsTheFileGivenOnTheCommandLine) {
    dir.Write("s.json", R"({"EncryptionPassPhrase":"p","Port":7777,"Odd":3})");
    DeploymentSettings::SetPath(dir / "s.json");
    EXPECT_EQ(DeploymentSettings::GetString("EncryptionPassPhrase"), "p");
    EXPECT_EQ(DeploymentSettings::GetInteger("Port"), 7777);
    // A number is not turned into text: asking for it as a string is an error, just like a missing
    // key.
    EXPECT_THROW(DeploymentSettings::GetString("Odd"), DataException) << "not a text";
    EXPECT_THROW(DeploymentSettings::GetString("Missing"), DataException);
    EXPECT_EQ(DeploymentSettings::StringOr("Missing", "fallback"), "fallback");

    dir.Write("t.json", R"({"EncryptionPassPhrase":"q"})");
    DeploymentSettings::SetPath(dir / "t.json");
    EXPECT_EQ(DeploymentSettings::GetString("EncryptionPassPhrase"), "q") << "a new path is read afresh";
}

TEST_F(DeploymentSettingsTest, AMissingOrMalformedFileIsAClearError) {
    // The explicit 27 is needed because a plain literal would end at the NUL. It covers 22
    // characters of valid JSON, the NUL and four more. 1e999 is beyond the range of a double.
    for (const std::string& text :
         {std::string(), std::string("not json"), std::string("[1,2]"),
          std::string("{\"EncryptionSalt\":\"x\"}\0junk", 27), std::string("{\"Port\":1e999}")}) {
        dir.Write("bad.json", text);
        DeploymentSettings::SetPath(dir / "bad.json");
        EXPECT_THROW(DeploymentSettings::GetString("EncryptionSalt"), DataException) << text;
        // StringOr gives its fallback for an unusable file too, not just for a missing key.
        EXPECT_EQ(DeploymentSettings::StringOr("EncryptionSalt", "x"), "x");
    }
    DeploymentSettings::SetPath(dir / "absent.json");
    EXPECT_THROW(DeploymentSettings::Values(), DataException);
}

TEST_F(DeploymentSettingsTest, TheShippedFileHoldsThePassPhraseAndA14CharacterSalt) {
    DeploymentSettings::SetPath(std::filesystem::path(ZOLT_TEST_ASSETS_DIR) / "settings.json");
    EXPECT_FALSE(DeploymentSettings::GetString("EncryptionPassPhrase").empty());
    std::string salt = DeploymentSettings::GetString("EncryptionSalt");
    EXPECT_EQ(salt.size(), 14u);
    // The cast keeps the argument of isalnum from being negative, which would be undefined.
    for (char c : salt)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << salt;
}

} // namespace ZoltTest

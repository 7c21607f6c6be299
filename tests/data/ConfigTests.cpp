/*
 * Checks how config records are written to and read back from files through the plain JSON,
 * encrypted JSON and XML policies, and what survives when a save or load fails. The fixture points
 * the application's data and asset paths into a temporary folder and sets the static salt and pass
 * phrase that encryption reads, then clears them again after the test. Saves go through Config to
 * a file named after the config plus the policy's extension, and a load builds a new object from
 * it. The failure tests compare the file with its earlier content and count the folder's entries,
 * so a leftover temporary file shows up.
 */
#include "data/Config.h"
#include "data/CryptUtils.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "data/JSonSerializationPolicy.h"
#include "data/XmlSerializationPolicy.h"
#include "engine/Application.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace ZoltTest {

using namespace Quarnix::Data;
using namespace Quarnix::Data::Serialization;
namespace fs = std::filesystem;

// Passes itself to Config as the first template argument, so that Load can return the derived
// type. The name given to the base is used when a save names no file, hence profile.json or
// profile.xml.
template <class P> class Profile : public Config<Profile<P>, P> {
public:
    Profile() : Config<Profile<P>, P>("profile") {}
    std::string Name = "nobody";
    int Score = 0;
    int Restored = 0; // not stored: counts OnRestored calls
    void OnRestored() override { ++Restored; }
    // Only the listed fields are stored here, so Restored starts at 0 in a loaded object.
    // IsChanged is not listed but comes from the base and is stored as well.
    QX_FIELDS(Profile, Name, Score)
};

using JsonProfile = Profile<JSonSerializationPolicy>;
using SecretProfile = Profile<EncryptedJSonSerializationPolicy>;
using XmlProfile = Profile<XmlSerializationPolicy>;

/// A policy whose store writes half a text and then fails, as a crash in the middle would.
class FailingPolicy : public SerializationPolicy {
public:
    // The same extension as the plain JSON policy, so that a failing save aims at the very file a
    // JsonProfile has written.
    std::string FileExtention() const override { return "json"; }
    template <class T> void Store(const T&, std::ostream& stream) {
        // Some bytes must go out before the throw. Otherwise the test could not tell a save that
        // replaces the file at the end from one that writes straight into it.
        WriteAll(stream, "{\"Name\":\"half");
        throw DataException("disk pulled out");
    }
    template <class T> std::unique_ptr<T> Restore(std::istream& stream) {
        return JSonSerializer::Deserialize<T>(ReadAll(stream));
    }
};

class ConfigTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The Data folder is named but not created, so the first save in a test has to create it.
        Engine::Application::SetPersistentDataPath(_dir / "Data");
        Engine::Application::SetAssetsPath(_dir / "assets");
        // Must be the same salt that Encrypted uses below. With another one the prepared files
        // would fail to decrypt before reaching the fault they are meant to show.
        Quarnix::Utils::CryptUtils::SetSalt("A1b2C3d4E5f6G7");
        EncryptedJSonSerializationPolicy::Key = "test pass phrase";
    }
    void TearDown() override {
        // Key, salt and paths are static state that would leak into later tests, so they are reset
        // before the base fixture is torn down.
        EncryptedJSonSerializationPolicy::Key.clear();
        Quarnix::Utils::CryptUtils::SetSalt("");
        Engine::Application::SetPersistentDataPath({});
        Engine::Application::SetAssetsPath({});
        TestWorld::TearDown();
    }
    fs::path Documents() const { return _dir / "Data"; }
    TempFolder _dir;
};

TEST_F(ConfigTest, SavingANewConfigCreatesTheFolderAndNamesTheFileByThePolicy) {
    // Makes sure the folder seen afterwards was created by the save and not by the fixture.
    ASSERT_FALSE(fs::exists(Documents()));
    SecretProfile p;
    p.Save(StorageType::Documents);
    EXPECT_TRUE(fs::is_regular_file(Documents() / "profile.json"));
    EXPECT_EQ(p.ConfigPath(), (Documents() / "profile.json").string());
    EXPECT_EQ(SecretProfile::GetNameWithExtension("model"), "model.json");
    EXPECT_EQ(XmlProfile::GetNameWithExtension("model"), "model.xml");
    EXPECT_TRUE(SecretProfile::IsExists(StorageType::Documents, "profile"));
    EXPECT_FALSE(SecretProfile::IsExists(StorageType::Documents, "other"));
}

TEST_F(ConfigTest, SavesAreLoggedOnTheConfigsChannel) {
    // Has to come before the save, since the log line is written while saving.
    EnableAllLogChannels();
    JsonProfile p;
    p.Save(StorageType::Documents);
    EXPECT_TRUE(Logged("[Configs]: Saving config " + (Documents() / "profile.json").string()));
}

// Adds nothing to ConfigTest. The template parameter lets the suite run once for each profile
// type.
template <class T> class PolicyRoundTrip : public ConfigTest {};
using Profiles = ::testing::Types<JsonProfile, SecretProfile, XmlProfile>;
TYPED_TEST_SUITE(PolicyRoundTrip, Profiles);

TYPED_TEST(PolicyRoundTrip, AFileReadsBackAsTheConfigThatWroteIt) {
    TypeParam p;
    // Holds a two-byte and a three-byte UTF-8 character and angle brackets, so both the encoding
    // and the XML escaping are put to the test.
    p.Name = "Zo\xC3\xABl \xE2\x80\x99 <x>";
    p.Score = -7;
    p.IsChanged = true;
    p.Save(StorageType::Documents, "stored");
    auto back = TypeParam::Load(StorageType::Documents, "stored");
    EXPECT_EQ(back->Name, p.Name);
    EXPECT_EQ(back->Score, -7);
    EXPECT_TRUE(back->IsChanged);
    // The counter of a newly built object starts at 0, so 1 means that OnRestored ran exactly once
    // during the load.
    EXPECT_EQ(back->Restored, 1);
    EXPECT_EQ(back->ConfigPath(), p.ConfigPath());
}

TEST_F(ConfigTest, TheEncryptedFileIsOneBase64LineAndThePlainOneCompactJson) {
    SecretProfile s;
    s.Save(StorageType::Documents, "secret");
    JsonProfile j;
    j.Save(StorageType::Documents, "plain");
    std::string secret = _dir.Read("Data/secret.json");
    // npos means that no character lies outside the base64 alphabet. Even one newline at the end
    // would make this fail.
    EXPECT_EQ(secret.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Both profiles hold the default values, so the decrypted text must equal the plain file byte
    // for byte: encryption wraps the same JSON and does not change it.
    EXPECT_EQ(Quarnix::Utils::CryptUtils::DecryptStringAES(secret, "test pass phrase"),
              _dir.Read("Data/plain.json"));
    EXPECT_EQ(_dir.Read("Data/plain.json"), R"({"Name":"nobody","Score":0,"IsChanged":false})");
}

TEST_F(ConfigTest, ALoadedConfigSavesBackToItsOwnFileWhateverPlaceIsPassed) {
    _dir.Write("assets/StreamingAssets/Configs/shipped.json", R"({"Name":"shipped","Score":1})");
    auto p = JsonProfile::Load(StorageType::StreamingAssets, "shipped");
    p->Score = 2;
    // The loaded config remembers the path it came from, so both the storage type and the name
    // given here are ignored.
    p->Save(StorageType::Documents, "elsewhere");
    EXPECT_FALSE(fs::exists(Documents() / "elsewhere.json"));
    EXPECT_EQ(JsonProfile::Load(StorageType::StreamingAssets, "shipped")->Score, 2);

    JsonProfile fresh;
    fresh.Save(StorageType::Documents, "first");
    fresh.Score = 5;
    // A new config takes its path from the first save. The score of 5 therefore lands in
    // first.json although the name passed is "second".
    fresh.Save(StorageType::Documents, "second");
    EXPECT_FALSE(fs::exists(Documents() / "second.json"));
    EXPECT_EQ(JsonProfile::Load(StorageType::Documents, "first")->Score, 5);
}

TEST_F(ConfigTest, LoadingAMissingFileRaisesTheFileError) {
    try {
        JsonProfile::Load(StorageType::Documents, "absent");
        FAIL();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
}

TEST_F(ConfigTest, AFailedSaveKeepsThePreviousFileWhole) {
    using Broken = Profile<FailingPolicy>;
    // Shares the name and extension of the plain profile saved below, so the failing save targets
    // that existing file.
    Broken p;
    p.Name = "first";
    // Write the good file through the plain policy under the same name.
    JsonProfile good;
    good.Name = "first";
    good.Save(StorageType::Documents);
    const std::string before = _dir.Read("Data/profile.json");
    EXPECT_THROW(p.Save(StorageType::Documents), DataException);
    EXPECT_EQ(_dir.Read("Data/profile.json"), before);
    // Counts the folder's entries: exactly one means that the half-written text was removed along
    // with the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(Documents()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// A save that need not reach the disk at once is still atomic: the new bytes or, when it fails,
// the previous file whole, and no temporary left behind.
TEST_F(ConfigTest, ASaveThatIsNotFlushedIsStillWholeAndLeavesNoTemporary) {
    for (auto durability : {AtomicFile::Durability::Durable, AtomicFile::Durability::Recreatable}) {
        SCOPED_TRACE(durability == AtomicFile::Durability::Durable ? "durable" : "recreatable");
        // Each round starts without the folder, so the first save creates the file under the
        // durability being tested and does not inherit permissions from the round before.
        fs::remove_all(Documents());
        JsonProfile p;
        p.Name = "first";
        p.Save(StorageType::Documents, durability);
        EXPECT_EQ(JsonProfile::Load(StorageType::Documents, "profile")->Name, "first");
        // A new file is readable and writable by its owner only. The mask drops the special mode
        // bits and leaves the nine permission bits to compare.
        EXPECT_EQ(fs::status(Documents() / "profile.json").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        p.Name = "second";
        p.Save(StorageType::Documents, durability);
        EXPECT_EQ(JsonProfile::Load(StorageType::Documents, "profile")->Name, "second");
        Profile<FailingPolicy> broken;
        EXPECT_THROW(broken.Save(StorageType::Documents, "profile", durability), DataException);
        EXPECT_EQ(JsonProfile::Load(StorageType::Documents, "profile")->Name, "second");
        EXPECT_EQ(std::distance(fs::directory_iterator(Documents()), fs::directory_iterator()), 1)
            << "no temporary file is left behind";
    }
}

// A saved file is the user's own: whatever stood at its name before (a link to a file anyone may
// read, a link to a device) the new file is a private regular file, and what the link pointed to is
// left as it was. A plain file that the user opened up on purpose keeps its permissions.
TEST_F(ConfigTest, ASaveOverALinkWritesAPrivateFileAndLeavesWhatItPointedTo) {
    // Before applies to the link's target when Link is set and to the config file itself
    // otherwise. After is what the config file must have once saved. In octal, a link to a 0666
    // file ends as a private 0600 file, while a plain file at 0640 stays at 0640.
    struct Case {
        const char* Name;
        bool Link;
        fs::perms Before;
        fs::perms After;
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms everyone = rw | fs::perms::group_read | fs::perms::group_write | fs::perms::others_read |
                               fs::perms::others_write;
    const Case cases[] = {
        {"a link to a file anyone may read and write", true, everyone, rw},
        {"a link to a private file", true, rw, rw},
        {"a plain file opened up by its owner", false, rw | fs::perms::group_read,
         rw | fs::perms::group_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Documents());
        fs::create_directories(Documents());
        const fs::path target = Documents() / "profile.json";
        const fs::path elsewhere = _dir.Path() / "elsewhere.json";
        // This file lies outside the Data folder, so remove_all does not reach it and the one from
        // the previous case has to be deleted separately.
        fs::remove(elsewhere);
        if (c.Link) {
            { std::ofstream(elsewhere) << "{}"; }
            // Set explicitly because the umask would otherwise decide the mode of a newly created
            // file.
            fs::permissions(elsewhere, c.Before);
            fs::create_symlink(elsewhere, target);
        } else {
            { std::ofstream(target) << "{}"; }
            fs::permissions(target, c.Before);
        }
        JsonProfile p;
        p.Name = "saved";
        p.Save(StorageType::Documents);
        // The status call on the next line follows links, so it would report the target's
        // permissions if the link were still there. This check rules that out first.
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, c.After);
        EXPECT_EQ(JsonProfile::Load(StorageType::Documents, "profile")->Name, "saved");
        if (c.Link) {
            // A save that wrote through the link would have changed the content or mode of this
            // file.
            EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, c.Before);
            EXPECT_EQ(_dir.Read("elsewhere.json"), "{}");
        }
    }
}

TEST_F(ConfigTest, AFullDiskDuringASaveKeepsThePreviousFileWhole) {
    JsonProfile p;
    p.Save(StorageType::Documents);
    const std::string before = _dir.Read("Data/profile.json");
    // The name alone is four times the 1024-byte limit set below, so the write is sure to hit it.
    p.Name = std::string(4096, 'n');

    // A file size limit makes writes fail the way a full disk does (EFBIG instead of ENOSPC).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignoring it makes the write return EFBIG, which the
    // save can then report as an error.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    tight.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The outcome is kept in a flag and checked only after the limit and the signal handler are
    // restored, so no check runs or returns while the limit is in force.
    bool raised = false;
    try {
        p.Save(StorageType::Documents);
    } catch (const fs::filesystem_error&) {
        raised = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(_dir.Read("Data/profile.json"), before);
    EXPECT_EQ(JsonProfile::Load(StorageType::Documents, "profile")->Name, "nobody");
    EXPECT_EQ(std::distance(fs::directory_iterator(Documents()), fs::directory_iterator()), 1);
}

// The name becomes the last part of the test's name, so it may hold only characters that
// GoogleTest accepts there.
struct BadFile {
    const char* name;
    std::string content;
};

class EncryptedBadFile : public ConfigTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(EncryptedBadFile, LoadingRaisesAnErrorAndNeverGivesARecord) {
    _dir.Write("Data/profile.json", GetParam().content);
    // Declared outside the try block so that it can be checked after the throw: a failed load must
    // leave the pointer null.
    std::unique_ptr<SecretProfile> loaded;
    try {
        loaded = SecretProfile::Load(StorageType::Documents, "profile");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STRNE(e.what(), "");
    }
    EXPECT_EQ(loaded, nullptr);
}

// Sets the salt itself because the parameters are built before any fixture's SetUp has run.
std::string Encrypted(const std::string& json, const std::string& key) {
    Quarnix::Utils::CryptUtils::SetSalt("A1b2C3d4E5f6G7");
    return Quarnix::Utils::CryptUtils::EncryptStringAES(json, key);
}

// The cut at 30 characters splits a base64 group of four, so the text is malformed. The cut at 28
// leaves seven whole groups, or 21 bytes: valid base64 whose cipher data is incomplete. The last
// three cases decrypt correctly and must fail later, when the JSON is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncryptedBadFile,
    ::testing::Values(
        BadFile{"Empty", ""}, BadFile{"PlainJson", R"({"Name":"x","Score":1})"},
        BadFile{"NotBase64", "this is not base64!"},
        BadFile{"Truncated", Encrypted(R"({"Name":"x","Score":1})", "test pass phrase").substr(0, 30)},
        BadFile{"TruncatedOnAQuad", Encrypted(R"({"Name":"x","Score":1})", "test pass phrase").substr(0, 28)},
        BadFile{"OtherPassPhrase", Encrypted(R"({"Name":"x","Score":1,"More":"padding"})", "other")},
        BadFile{"NotJsonInside", Encrypted("not json at all", "test pass phrase")},
        BadFile{"WrongShapeInside", Encrypted(R"({"Name":5})", "test pass phrase")},
        BadFile{"NullInside", Encrypted("null", "test pass phrase")}),
    [](const auto& p) { return std::string(p.param.name); });

// EncryptedBadFile accepts any exception for an empty file. This test pins down its type and the
// parameter it names.
TEST_F(ConfigTest, AnEmptyEncryptedFileNamesTheCipherText) {
    _dir.Write("Data/profile.json", "");
    try {
        SecretProfile::Load(StorageType::Documents, "profile");
        FAIL();
    } catch (const Quarnix::Utils::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "cipherText");
    }
}

TEST_F(ConfigTest, AShortBase64TextGivesTheByteArrayError) {
    // Valid base64 that decodes to only two bytes, so decoding succeeds and the error has to come
    // from reading the byte array inside.
    _dir.Write("Data/profile.json", "AAA=");
    try {
        SecretProfile::Load(StorageType::Documents, "profile");
        FAIL();
    } catch (const Quarnix::Utils::CryptographicError& e) {
        EXPECT_STREQ(e.what(), "Stream did not contain properly formatted byte array");
    }
}

} // namespace ZoltTest

// The configuration start-up: the program folder and the store beside the program file.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "StoreTestSupport.h"
#include "platform/Exceptions.h"
#include "storage/Config.h"
#include "storage/Keys.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

using test::ReadFile;
using test::TempDir;

// Fixture whose TearDown clears the global store and program folder that InitConfig sets, so each
// test begins as at start-up.
class ConfigTest : public testing::Test {
protected:
    void TearDown() override
    {
        Cfg.reset(); // the checks are done; the test's file is not needed again
        AppDir.clear();
    }
};

TEST_F(ConfigTest, OpensTheStoreBesideTheProgramFile)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "a:b\\c");
    // The store file is Tamberline.cfg in the program's folder, whatever the program itself is
    // called.
    const std::string folder = dir / "a:b\\c/";
    InitConfig(folder + "tamberline");
    EXPECT_EQ(AppDir, folder) << "only \"/\" ends the folder of a program path";
    ASSERT_NE(Cfg, nullptr);
    EXPECT_EQ(Cfg->FileName(), folder + "Tamberline.cfg");
    EXPECT_TRUE(test::Exists(folder + "Tamberline.cfg"));
    EXPECT_EQ(ReadFile(folder + "Tamberline.cfg"), "") << "a first start leaves an empty file";
    EXPECT_FALSE(Cfg->ReadBool(keys::DeveloperModeByDefault));
}

TEST_F(ConfigTest, ReadsAnExistingConfiguration)
{
    TempDir dir;
    test::WriteFile(dir / "Tamberline.cfg", ReadFile(test::DataPath("Tamberline.cfg")));
    InitConfig(dir / "tamberline");
    EXPECT_EQ(Cfg->ReadInt(keys::DeveloperModeByDefault), 1);
    EXPECT_EQ(Cfg->ReadInt(keys::FormWidth), 640);
    EXPECT_EQ(Cfg->ReadStr(keys::LastSrtDir), "/data/subs/ref/");
    EXPECT_EQ(Cfg->ReadStr(keys::LastUsedDir), "");
}

TEST_F(ConfigTest, ProgramWithoutFolderUsesTheWorkingFolder)
{
    TempDir dir;
    {
        test::ScopedWorkingDir cwd(dir.Path());
        // The working folder changes only inside this block, and the store's name keeps no folder
        // part, so the file is made in the folder that was current.
        InitConfig("tamberline");
    }
    EXPECT_EQ(AppDir, "");
    EXPECT_EQ(Cfg->FileName(), "Tamberline.cfg");
    EXPECT_TRUE(test::Exists(dir / "Tamberline.cfg"));
}

TEST_F(ConfigTest, AnOpenStoreIsFlushedBeforeTheNextOne)
{
    TempDir first;
    TempDir second;
    InitConfig(first / "tamberline");
    Cfg->WriteStr(keys::CurrentProject, "/x.tlx");
    // Opening a second store writes the first one's pending change before Cfg is replaced.
    InitConfig(second / "tamberline");
    EXPECT_EQ(ReadFile(first / "Tamberline.cfg"), "[Root]\nCurrentProject=/x.tlx\n");
    EXPECT_EQ(Cfg->FileName(), second / "Tamberline.cfg");
}

TEST_F(ConfigTest, UncreatableConfigurationIsReported)
{
    TempDir dir;
    const std::string folder = dir / "missing/";
    // Creating the store in a missing folder fails with EFCreateError naming the file, and Cfg
    // stays null afterward.
    EXPECT_EQ(test::MessageOf<EFCreateError>([&] { InitConfig(folder + "tamberline"); }),
              "Unable to create file \"" + folder + "Tamberline.cfg\"");
    EXPECT_EQ(Cfg, nullptr);
}

TEST_F(ConfigTest, NumberTextsIgnoreACommaLocale)
{
    const char* comma = nullptr;
    // Takes the first installed locale that has a decimal comma; setlocale leaves the locale
    // unchanged when a name is missing.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            comma = name;
            break;
        }
    if (comma == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    TempDir dir;
    InitConfig(dir / "tamberline");
    Cfg->WriteInt(keys::FormWidth, -1234567);
    Cfg->WriteStr(keys::FormHeight, "0x1F");
    // Everything is read while the comma locale is in force and checked only after C is restored,
    // so a failing check never leaves the locale changed. Reading the text 0x1F as an integer
    // gives 31.
    const std::string text = Cfg->ToBytes();
    const int32_t width = Cfg->ReadInt(keys::FormWidth);
    const int32_t height = Cfg->ReadInt(keys::FormHeight);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "[Root]\nFormWidth=-1234567\nFormHeight=0x1F\n");
    EXPECT_EQ(width, -1234567);
    EXPECT_EQ(height, 31);
}

} // namespace
} // namespace tl

// The scenario file-type registration and the XML registry store under it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileTypeRegistration.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "support/AddressSpace.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

using namespace tl;
using tl::test::HandToUnprivileged;
using tl::test::MessageOf;
using tl::test::RunUnprivileged;
using tl::test::ReadFile;
using tl::test::ScopedWorkingDir;
using tl::test::TempDir;
using tl::test::WriteFile;

namespace {

// The program path most tests register. FirstStartTree takes the icon folder from its part up to
// the last "/".
const std::string kProgram = "/opt/tl/tamberline";

// The description's cp1251 bytes, each stored as the character of the same code.
const std::string kStoredDescription = "Ôàéë ñöåíàðèÿ Tamberline";

// Builds the exact text a fresh store must hold after registering program. The .tlx key names
// TamberlineProject, and that key holds the flags, the description, an icon beside the program and
// an open command of the quoted program and "%1". Two-space indents and quotes as &quot; are part
// of what is compared.
std::string FirstStartTree(const std::string& program)
{
    // rfind gives npos for a path without "/", and npos + 1 wraps to 0, giving an empty folder.
    // "/opt/tl/tamberline" gives "/opt/tl/".
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    return "<?xml version=\"1.0\"?>\n"
           "<XMLReg>\n"
           "  <Key Name=\"HKEY_CLASSES_ROOT\">\n"
           "    <Key Name=\".tlx\">\n"
           "      <Value Name=\"\" Type=\"2\">TamberlineProject</Value>\n"
           "    </Key>\n"
           "    <Key Name=\"TamberlineProject\">\n"
           "      <Value Name=\"EditFlags\" Type=\"1\">0</Value>\n"
           "      <Value Name=\"BrowserFlags\" Type=\"1\">8</Value>\n"
           "      <Value Name=\"\" Type=\"2\">" + kStoredDescription + "</Value>\n"
           "      <Key Name=\"DefaultIcon\">\n"
           "        <Value Name=\"\" Type=\"2\">" + folder + "tamberline.ico,0</Value>\n"
           "      </Key>\n"
           "      <Key Name=\"shell\">\n"
           "        <Value Name=\"\" Type=\"2\">open</Value>\n"
           "        <Key Name=\"open\">\n"
           "          <Key Name=\"command\">\n"
           "            <Value Name=\"\" Type=\"2\">&quot;" + program + "&quot; &quot;%1&quot;</Value>\n"
           "          </Key>\n"
           "        </Key>\n"
           "      </Key>\n"
           "    </Key>\n"
           "  </Key>\n"
           "</XMLReg>\n";
}

// Gives the inode number of path, or 0 when stat fails. A changed inode shows the store was
// replaced by a new file rather than written in place.
ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Reads the command back through the store class, so a test sees what a later start would read,
// not just the file text. "<no key>" marks a missing key.
std::string CommandValue(const std::string& storeFile)
{
    TRegistryStore reg(storeFile);
    reg.SetRootKey("HKEY_CLASSES_ROOT");
    if (!reg.OpenKey("\\TamberlineProject\\shell\\open\\command", false))
        return "<no key>";
    return reg.ReadString("");
}

} // namespace

TEST(RegisterProjectFileType, FirstStartWritesTheTreeAndASecondStartFindsTheCommand)
{
    TempDir d;
    const std::string store = d / "reg.xml";
    // False means the command was not found and the tree was written. A second start finds it and
    // returns true.
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, kProgram));
    EXPECT_EQ(ReadFile(store), FirstStartTree(kProgram));

    const ino_t before = InodeOf(store);
    EXPECT_TRUE(RegisterProjectFileTypeIn(store, kProgram));
    EXPECT_EQ(ReadFile(store), FirstStartTree(kProgram));
    EXPECT_NE(InodeOf(store), before);   // rewritten on every start, through a new file

    // Another working folder has a store of its own.
    TempDir other;
    // A store of the same name in another folder starts out missing, so this call writes and
    // returns false again.
    EXPECT_FALSE(RegisterProjectFileTypeIn(other / "reg.xml", kProgram));
}

TEST(RegisterProjectFileType, MovedOrRenamedProgramReplacesTheCommand)
{
    TempDir d;
    const std::string store = d / "reg.xml";
    ASSERT_FALSE(RegisterProjectFileTypeIn(store, kProgram));
    // Paths that differ only in letter case count as other programs. Each one replaces the command
    // and returns false.
    for (const std::string& program : {std::string("/usr/local/bin/tamberline"), std::string("/opt/tl/Tamberline"),
                                       std::string("/opt/tl/TAMBERLINE")}) {
        EXPECT_FALSE(RegisterProjectFileTypeIn(store, program)) << program;
        EXPECT_EQ(ReadFile(store), FirstStartTree(program));
    }
}

TEST(RegisterProjectFileType, ProgramPathWithSpecialAndHighBytesRoundTrips)
{
    TempDir d;
    const std::string store = d / "reg.xml";
    // The folder holds high bytes and XML's special characters. On disk, & < > and the quotes must
    // be escaped, and each high byte is written as one character.
    const std::string program = "/home/u/\xD0\xEE\xEB\xE8/a&b <c>/tamberline";
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, program));
    EXPECT_NE(ReadFile(store).find("<Value Name=\"\" Type=\"2\">&quot;/home/u/Ðîëè/a&amp;b &lt;c&gt;/tamberline&quot; &quot;%1&quot;</Value>"),
              std::string::npos);
    // Read back, the command gives the same bytes, so the next start matches it and returns true.
    EXPECT_EQ(CommandValue(store), "\"" + program + "\" \"%1\"");
    EXPECT_TRUE(RegisterProjectFileTypeIn(store, program));
}

TEST(RegisterProjectFileType, IconFolderEndsAtTheLastSlashOnly)
{
    // ":" and "\\" are ordinary bytes of a Linux folder name.
    TempDir d;
    const std::string store = d / "reg.xml";
    const std::string program = "/opt/a:b\\c/tamberline";
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, program));
    EXPECT_EQ(ReadFile(store), FirstStartTree(program));
    EXPECT_NE(ReadFile(store).find(">/opt/a:b\\c/tamberline.ico,0<"), std::string::npos);
}

TEST(RegisterProjectFileType, KeysAndValuesWithOtherCaseAreReused)
{
    TempDir d;
    const std::string store = d / "reg.xml";
    // The keys and values already exist in other ASCII case. The call reuses them with their
    // spelling kept, replaces the .tlx default "Other", and turns EDITFLAGS from the string "x"
    // into the integer 0.
    WriteFile(store,
              "<?xml version=\"1.0\"?>\n"
              "<XMLReg>\n"
              "  <Key Name=\"hkey_classes_root\">\n"
              "    <Key Name=\".TLX\">\n"
              "      <Value Name=\"\" Type=\"2\">Other</Value>\n"
              "    </Key>\n"
              "    <Key Name=\"tamberlineproject\">\n"
              "      <Value Name=\"EDITFLAGS\" Type=\"2\">x</Value>\n"
              "    </Key>\n"
              "  </Key>\n"
              "</XMLReg>\n");
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, kProgram));
    std::string expected = FirstStartTree(kProgram);
    // Each replace swaps only the spelling of a name in the expected text. In the third, 19 covers
    // the 17 letters and two quotes of "TamberlineProject" and keeps its ">". That quote and ">"
    // are what make the find skip the same word used as the .tlx value.
    expected.replace(expected.find("HKEY_CLASSES_ROOT"), 17, "hkey_classes_root");
    expected.replace(expected.find(".tlx"), 4, ".TLX");
    expected.replace(expected.find("\"TamberlineProject\">"), 19, "\"tamberlineproject\"");
    expected.replace(expected.find("EditFlags"), 9, "EDITFLAGS");
    EXPECT_EQ(ReadFile(store), expected);
}

TEST(RegisterProjectFileType, OtherProgramsKeysStayInTheirOrder)
{
    TempDir d;
    const std::string store = d / "reg.xml";
    // Another writer's layout: CR LF line ends, tabs, an encoding, references and a character
    // that has no byte, all of which must survive.
    WriteFile(store,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<XMLReg>\r\n"
              "\t<Key Name=\"HKEY_CURRENT_USER\">\r\n"
              "\t\t<Key Name=\"Software\">\r\n"
              "\t\t\t<Value Name=\"a&amp;b\" Type=\"2\">x &lt; y &#13;&#10;z &#x4E2D;&#228;</Value>\r\n"
              "\t\t\t<Value Name=\"blank\" Type=\"2\"> </Value>\r\n"
              "\t\t\t<Value Name=\"empty\" Type=\"2\"></Value>\r\n"
              "\t\t</Key>\r\n"
              "\t</Key>\r\n"
              "\t<Key Name=\"HKEY_CLASSES_ROOT\">\r\n"
              "\t\t<Key Name=\".txt\"><Value Name=\"\" Type=\"2\">txtfile</Value></Key>\r\n"
              "\t</Key>\r\n"
              "</XMLReg>\r\n");
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, kProgram));

    // Our part is cut from the fresh tree, from the .tlx key up to the close of HKEY_CLASSES_ROOT.
    // It is expected right after the existing .txt key.
    std::string ours = FirstStartTree(kProgram);
    const size_t from = ours.find("    <Key Name=\".tlx\">");
    const size_t to = ours.find("  </Key>\n</XMLReg>");
    // On writing, CR LF becomes LF, tabs become two-space indents, the declaration loses its
    // encoding, and one-line keys are spread over lines. An empty value closes itself. &#13; stays
    // a reference, &#10; becomes a plain line end, and the other references become their
    // characters.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<XMLReg>\n"
        "  <Key Name=\"HKEY_CURRENT_USER\">\n"
        "    <Key Name=\"Software\">\n"
        "      <Value Name=\"a&amp;b\" Type=\"2\">x &lt; y &#13;\nz 中ä</Value>\n"
        "      <Value Name=\"blank\" Type=\"2\"> </Value>\n"
        "      <Value Name=\"empty\" Type=\"2\"/>\n"
        "    </Key>\n"
        "  </Key>\n"
        "  <Key Name=\"HKEY_CLASSES_ROOT\">\n"
        "    <Key Name=\".txt\">\n"
        "      <Value Name=\"\" Type=\"2\">txtfile</Value>\n"
        "    </Key>\n" +
        ours.substr(from, to - from) +
        "  </Key>\n"
        "</XMLReg>\n";
    EXPECT_EQ(ReadFile(store), expected);
}

TEST(RegisterProjectFileType, CommandWithACharacterThatHasNoByteIsReplaced)
{
    // Read back as bytes the character would turn into "?", which must not pass for this path.
    TempDir d;
    const std::string store = d / "reg.xml";
    const std::string program = "/opt/tl?/tamberline";
    // The stored command holds a character beyond one byte. The call must treat it as a different
    // path and rewrite it.
    WriteFile(store, FirstStartTree("/opt/tl\xE4\xB8\xAD/tamberline"));
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, program));
    EXPECT_EQ(ReadFile(store), FirstStartTree(program));
}

TEST(RegisterProjectFileType, NonStringCommandValue)
{
    TempDir d;
    const std::string store = d / "reg.xml";
    std::string tree = FirstStartTree(kProgram);
    // The string command as it appears in the tree. Below, it is swapped for an integer value with
    // the same empty name.
    const std::string command = "<Value Name=\"\" Type=\"2\">&quot;" + kProgram + "&quot; &quot;%1&quot;</Value>";
    const std::string integer = "<Value Name=\"\" Type=\"1\">5</Value>";
    tree.replace(tree.find(command), command.size(), integer);
    WriteFile(store, tree);
    // A value of another type under the command's name raises, with that empty name quoted, before
    // anything is written.
    EXPECT_EQ(MessageOf<ERegistryException>([&] { RegisterProjectFileTypeIn(store, kProgram); }),
              "Invalid registry data type: \"\"");
    EXPECT_EQ(ReadFile(store), tree);   // nothing written

    // Without data there is nothing of the wrong type to read: the command is written as a string.
    tree.replace(tree.find(integer), integer.size(), "<Value Name=\"\" Type=\"1\"/>");
    WriteFile(store, tree);
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, kProgram));
    EXPECT_EQ(ReadFile(store), FirstStartTree(kProgram));
}

TEST(RegisterProjectFileType, StoreThatCannotBeCreated)
{
    TempDir d;
    WriteFile(d / "file", "");
    const std::string store = d / "file/reg.xml";   // a folder path through a plain file
    // Creating the store fails, and the message names the full path.
    EXPECT_EQ(MessageOf<EFCreateError>([&] { RegisterProjectFileTypeIn(store, kProgram); }),
              "Unable to create file \"" + store + "\"");
}

// Root writes into folders and files without write permission, so these starts run as "nobody"
// there, over a folder and a store file of that user's own.
TEST(RegisterProjectFileType, UnwritableFolderRaisesAtEveryStartAndKeepsTheOldFile)
{
    TempDir d;
    ASSERT_EQ(::mkdir((d / "ro").c_str(), 0755), 0);
    // The store file stays writable and only its folder becomes 0555. Every start still raises,
    // since the store is replaced through a new file in that folder, and the old text stays.
    const std::string store = d / "ro/reg.xml";
    const std::string old = FirstStartTree("/old/tamberline");
    WriteFile(store, old);
    ASSERT_TRUE(HandToUnprivileged(d / "ro"));
    ASSERT_TRUE(HandToUnprivileged(store));
    ASSERT_EQ(::chmod((d / "ro").c_str(), 0555), 0);
    const auto failure = RunUnprivileged([&]() -> std::string {
        std::string failures;
        // Two starts show that a failed start leaves nothing behind that lets a second one
        // through.
        for (int start = 0; start < 2; ++start) {
            try {
                RegisterProjectFileTypeIn(store, kProgram);
                failures += "start " + std::to_string(start) + ": no EFCreateError; ";
            } catch (const EFCreateError&) {
            }
        }
        return failures;
    });
    ::chmod((d / "ro").c_str(), 0755);
    if (!failure)
        GTEST_SKIP() << "cannot drop root's rights here";
    EXPECT_EQ(*failure, "");
    EXPECT_EQ(ReadFile(store), old);
}

TEST(RegisterProjectFileType, StoreThatIsNoPlainFileIsNotOpened)
{
    TempDir d;
    ASSERT_EQ(::mkdir((d / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);   // reading it would never end
    // Both paths exist but neither is a plain file. The open fails with the store's name before
    // any read.
    for (const std::string& store : {d / "folder", d / "fifo"}) {
        EXPECT_EQ(MessageOf<EFOpenError>([&] { RegisterProjectFileTypeIn(store, kProgram); }),
                  "Unable to open file \"" + store + "\"")
            << store;
    }
}

// A store file that does not fit in memory (another program's keys by the hundred thousand on a
// machine short of room) is refused as one that cannot be opened, naming it, and is left as it
// was. The start runs in a child under an address-space limit: too small for the file's text,
// and room for the text but not for its tree.
TEST(RegisterProjectFileType, StoreThatDoesNotFitInMemoryIsNotOpened)
{
    if (test::kAddressSanitizer)
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    TempDir d;
    const std::string store = d / "reg.xml";
    std::string old = FirstStartTree(kProgram);
    std::string others = "  <Key Name=\"HKEY_CURRENT_USER\">\n";
    // Each line is 26 bytes: four blanks, "<Key Name="k", seven digits, a quote, "/>" and a line
    // end. So 300000 lines come to about 7.8 MB, over the 4 MiB limit of the first stage.
    for (int i = 0; i < 300'000; ++i)
        others += "    <Key Name=\"k" + std::to_string(1'000'000 + i) + "\"/>\n"; // 8 MB
    others += "  </Key>\n";
    old.insert(old.find("</XMLReg>"), others);
    WriteFile(store, old);
    // In the second stage the text fits in 40 MiB but its tree does not. In both stages the start
    // must raise the open error naming the store.
    test::ExpectUnopenableAtEachStage(
        store, {{"no room for the text", uint64_t{4} << 20}, {"no room for the tree", uint64_t{40} << 20}},
        [&] { RegisterProjectFileTypeIn(store, kProgram); });
    EXPECT_EQ(ReadFile(store), old);
    // With room enough the same file is read and found to hold the command already.
    const auto opened = test::RunWithRoom(uint64_t{1} << 30, [&]() -> std::string {
        return RegisterProjectFileTypeIn(store, kProgram) ? "found" : "written";
    });
    ASSERT_TRUE(opened) << "no child process";
    EXPECT_EQ(*opened, "found");
}

TEST(RegisterProjectFileType, StoreFileWithoutReadOrWriteRightIsNotOpened)
{
    // A file the user may only read, and one the user may only write: both are refused.
    for (const mode_t mode : {mode_t{0444}, mode_t{0200}}) {
        SCOPED_TRACE(mode);
        TempDir d;
        const std::string store = d / "reg.xml";
        const std::string old = FirstStartTree("/old/tamberline");
        WriteFile(store, old);
        // The folder is writable for the user, so only the file's own bits refuse the start.
        ASSERT_TRUE(HandToUnprivileged(d.Path()));
        ASSERT_TRUE(HandToUnprivileged(store));
        ASSERT_EQ(::chmod(store.c_str(), mode), 0);
        const auto failure = RunUnprivileged([&]() -> std::string {
            try {
                RegisterProjectFileTypeIn(store, kProgram);
                return "no EFOpenError";
            } catch (const EFOpenError&) {
                return "";
            }
        });
        if (!failure)
            GTEST_SKIP() << "cannot drop root's rights here";
        EXPECT_EQ(*failure, "");
        // Mode 0644 comes back before the file is read for the comparison.
        ASSERT_EQ(::chmod(store.c_str(), 0644), 0);
        EXPECT_EQ(ReadFile(store), old);
    }
}

TEST(RegisterProjectFileType, MalformedStoreIsRefusedAndLeftAlone)
{
    struct Case {
        const char* file;
        const char* message;   // after the file name
    };
    // Each fixture must fail with the line and column where parsing stopped, given after the
    // quoted store path. The file must stay byte for byte as it was.
    const Case cases[] = {
        {"unclosed_element.xml", " (line 4, column 3): Start-end tags mismatch"},
        {"empty.xml", " (line 1, column 1): no root element"},
        {"not_utf8.xml", " (line 3, column 60): invalid UTF-8"},
        {"latin1_encoding.xml", " (line 1, column 3): encoding other than UTF-8"},
        {"doctype_entity.xml", " (line 1, column 11): document type declarations are not accepted"},
        {"doctype_external_entity.xml", " (line 1, column 11): document type declarations are not accepted"},
        {"undefined_entity.xml", " (line 4, column 29): undefined entity"},
        {"null_reference.xml", " (line 4, column 30): invalid character reference"},
        {"duplicate_attribute.xml", " (line 3, column 4): duplicate attribute"},
        {"text_after_root.xml", " (line 3, column 10): text outside the root element"},
        {"two_roots.xml", " (line 3, column 2): more than one root element"},
        {"other_root.xml", " (line 2, column 2): the root element is not XMLReg"},
        {"raw_control_byte.xml", " (line 4, column 30): character not allowed in XML"},
    };
    for (const Case& c : cases) {
        TempDir d;
        const std::string store = d / "reg.xml";
        const std::string bytes = ReadFile(test::DataPath("regxml/" + std::string(c.file)));
        // Only empty.xml may read as empty. Any other fixture that reads back nothing stops this
        // case instead of passing as an empty store.
        ASSERT_FALSE(bytes.empty() && std::string(c.file) != "empty.xml") << c.file;
        WriteFile(store, bytes);
        EXPECT_EQ(MessageOf<EXMLReadError>([&] { RegisterProjectFileTypeIn(store, kProgram); }),
                  "Malformed registry file \"" + store + "\"" + c.message)
            << c.file;
        EXPECT_EQ(ReadFile(store), bytes) << c.file;
    }
}

TEST(RegisterProjectFileType, UsesRegXmlInTheWorkingFolderAndTheRunningProgram)
{
    TempDir d;
    ScopedWorkingDir cwd(d.Dir());
    // The default store is reg.xml in the working folder, and the command names the running test
    // binary.
    const std::string program = RunningProgramFile();
    ASSERT_EQ(program.substr(program.rfind('/') + 1), "files_tests");
    EXPECT_FALSE(RegisterProjectFileType());
    EXPECT_EQ(ReadFile(d / "reg.xml"), FirstStartTree(program));
    EXPECT_TRUE(RegisterProjectFileType());
}

TEST(RegistryStore, EveryByteStringReadsBackExactly)
{
    // high holds every byte from 0x80 to 0xFF, and low every byte from 0x01 to 0x7F.
    std::string high, low;
    for (int b = 0x80; b <= 0xFF; ++b)
        high += static_cast<char>(b);
    for (int b = 0x01; b <= 0x7F; ++b)
        low += static_cast<char>(b);
    // The values cover blanks at either end, lone CR and LF in both orders, markup and reference
    // text that must stay literal, and the two byte ranges.
    const std::vector<std::string> values = {
        "", "  leading", "trailing  ", "   ", "\t", "a\rb", "\r", "\r\n", "\n\r", "a\nb", "\n", " \t\r\n ",
        "<>&\"'", "]]>", "&amp;", "&#13;", high, low, "\xD4\xE0\xE9\xEB \xF1\xF6\xE5\xED\xE0\xF0\xE8\xFF"};

    TempDir d;
    const std::string file = d / "reg.xml";
    {
        TRegistryStore reg(file);
        reg.SetRootKey("HKEY_CLASSES_ROOT");
        ASSERT_TRUE(reg.OpenKey("\\k", true));
        for (size_t i = 0; i < values.size(); ++i) {
            reg.WriteString("v" + std::to_string(i), values[i]);
            reg.WriteString(values[i] + "#name", values[i]);   // names keep their bytes too
        }
        // Flush inside the block writes the store before a second instance reads it back.
        reg.Flush();
    }
    TRegistryStore reg(file);
    reg.SetRootKey("HKEY_CLASSES_ROOT");
    ASSERT_TRUE(reg.OpenKey("\\k", false));
    for (size_t i = 0; i < values.size(); ++i) {
        // exact reports whether the read lost no character, and it must stay true for every value.
        bool exact = false;
        EXPECT_EQ(reg.ReadString("v" + std::to_string(i), &exact), values[i]) << "value " << i;
        EXPECT_TRUE(exact);
        EXPECT_EQ(reg.ReadString(values[i] + "#name"), values[i]) << "name " << i;
    }
    // Each byte is the character of the same code: 0xE9 is U+00E9, two bytes of UTF-8.
    EXPECT_NE(ReadFile(file).find("Ôàéë"), std::string::npos);
}

TEST(RegistryStore, LookUpFoldsAsciiOnlyAndTheFirstMatchCounts)
{
    // The store is built from text and reads no file. The first two keys differ only in the case
    // of a non-ASCII letter, and the two values differ only in ASCII case.
    TRegistryStore reg("reg.xml",
                       "<?xml version=\"1.0\"?>\n"
                       "<XMLReg><Key Name=\"R\">"
                       "<Key Name=\"\xC3\x89t\"><Value Name=\"v\" Type=\"2\">upper</Value></Key>"
                       "<Key Name=\"\xC3\xA9t\"><Value Name=\"v\" Type=\"2\">lower</Value></Key>"
                       "<Value Name=\"Dup\" Type=\"2\">first</Value>"
                       "<Value Name=\"dup\" Type=\"2\">second</Value>"
                       "</Key></XMLReg>\n");
    EXPECT_FALSE(reg.Modified());
    // Root key "r" finds "R", and "DUP" finds the first of the two values.
    reg.SetRootKey("r");
    EXPECT_EQ(reg.ReadString("DUP"), "first");
    ASSERT_TRUE(reg.OpenKey("\\\xE9T", false));   // "é" is not folded to "É"
    EXPECT_EQ(reg.ReadString("V"), "lower");
    // Reads and a failed open leave the store unmodified.
    EXPECT_FALSE(reg.OpenKey("\\missing", false));
    EXPECT_FALSE(reg.Modified());

    // Writing through a name in another case replaces the first matching value and keeps its
    // stored name. The second value is untouched.
    reg.OpenKey("\\", true);
    reg.WriteString("dUP", "new");
    EXPECT_TRUE(reg.Modified());
    EXPECT_NE(reg.SaveToText().find("<Value Name=\"Dup\" Type=\"2\">new</Value>"), std::string::npos);
    EXPECT_NE(reg.SaveToText().find("<Value Name=\"dup\" Type=\"2\">second</Value>"), std::string::npos);
}

TEST(RegistryStore, ByteOrderMarkAndOtherLayoutAreRead)
{
    // A literal tab in an attribute reads as a blank, a referenced one as a tab.
    TRegistryStore reg("reg.xml", "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n<XMLReg >\r\n\t<Key Name='k'\r\n"
                                  "Note='a&#9;\tb'><Value Name='v' Type='2'><![CDATA[<x>]]>&lt;y></Value></Key></XMLReg>");
    reg.SetRootKey("k");
    EXPECT_EQ(reg.ReadString("v"), "<x><y>");
    EXPECT_EQ(reg.SaveToText(),
              "<?xml version=\"1.0\"?>\n"
              "<XMLReg>\n"
              "  <Key Name=\"k\" Note=\"a&#9; b\">\n"
              "    <Value Name=\"v\" Type=\"2\">&lt;x&gt;&lt;y&gt;</Value>\n"
              "  </Key>\n"
              "</XMLReg>\n");
}

TEST(RegistryStore, CommentsInstructionsAndCdataOfAnotherWriterAreRead)
{
    const std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!-- written by another tool -->\n"
        "<?other-tool mode=\"x\"?>\n"
        "<XMLReg>\n"
        "  <!-- classes -->\n"
        "  <Key Name=\"HKEY_CLASSES_ROOT\">\n"
        "    <Key Name=\".txt\"><!-- plain text --><Value Name=\"\" Type=\"2\">txt<!-- mid -->file</Value></Key>\n"
        "    <Key Name=\".csv\"><Value Name=\"\" Type=\"2\"><![CDATA[a&b <c>]]> &#0000000065;</Value></Key>\n"
        "  </Key>\n"
        "</XMLReg>\n"
        "<!-- end -->\n";
    // Comments and the instruction before the root are skipped. A comment inside a value splits no
    // text, so "txt" and "file" join.
    TRegistryStore reg("reg.xml", text);
    reg.SetRootKey("HKEY_CLASSES_ROOT");
    ASSERT_TRUE(reg.OpenKey("\\.txt", false));
    EXPECT_EQ(reg.ReadString(""), "txtfile");
    ASSERT_TRUE(reg.OpenKey("\\.csv", false));
    EXPECT_EQ(reg.ReadString(""), "a&b <c> A");   // leading zeros in a reference are allowed

    // Registering over it keeps the other keys, and what it writes reads again.
    TempDir d;
    const std::string store = d / "reg.xml";
    WriteFile(store, text);
    // The first registration writes the file. The second finds the command and leaves the file as
    // the first one wrote it.
    EXPECT_FALSE(RegisterProjectFileTypeIn(store, kProgram));
    const std::string written = ReadFile(store);
    EXPECT_NE(written.find("    <Key Name=\".csv\">\n      <Value Name=\"\" Type=\"2\">a&amp;b &lt;c&gt; A</Value>\n"),
              std::string::npos);
    EXPECT_TRUE(RegisterProjectFileTypeIn(store, kProgram));
    EXPECT_EQ(ReadFile(store), written);
}

TEST(RegistryStore, NestingBeyond256LevelsIsRefused)
{
    // Indentation grows with depth, so a deep file would be written back many times its size.
    auto nested = [](int levels) {
        std::string s = "<XMLReg>";
        for (int i = 1; i < levels; ++i)
            s += "<Key Name=\"k\">";
        for (int i = 1; i < levels; ++i)
            s += "</Key>";
        return s + "</XMLReg>";
    };
    TRegistryStore ok("reg.xml", nested(256));
    const std::string again = TRegistryStore("reg.xml", ok.SaveToText()).SaveToText();
    EXPECT_EQ(again, ok.SaveToText());
    // In nested(257), the 256th Key tag starts at column 3579, which is 8 + 255 × 14 + 1. The
    // error is reported at the column just after its "<".
    EXPECT_EQ(MessageOf<EXMLReadError>([&] { TRegistryStore("reg.xml", nested(257)); }),
              "Malformed registry file \"reg.xml\" (line 1, column 3580): elements nested too deeply");
}

TEST(RegistryStore, ReleaseWritesOnlyAfterAChange)
{
    TempDir d;
    const std::string file = d / "reg.xml";
    {
        TRegistryStore reg(file);
        reg.SetRootKey("HKEY_CLASSES_ROOT");
        // Opening a missing key without create changes nothing, so Flush writes no file at all.
        reg.OpenKey("\\a", false);
        reg.Flush();
    }
    EXPECT_FALSE(FileExists(file));

    // This text has blank lines, a tab and no declaration. A read that finds nothing keeps it
    // exactly as it is.
    const std::string odd = "<XMLReg>\n\n\t<Key Name=\"x\"/></XMLReg>";
    WriteFile(file, odd);
    {
        TRegistryStore reg(file);
        reg.SetRootKey("x");
        EXPECT_EQ(reg.ReadString("none"), "");
        reg.Flush();
    }
    EXPECT_EQ(ReadFile(file), odd);

    TRegistryStore reg(file);
    reg.SetRootKey("x");
    // A write marks the store modified, and Flush then saves the whole tree in the standard
    // layout.
    reg.WriteInteger("n", -7);
    reg.Flush();
    EXPECT_EQ(ReadFile(file),
              "<?xml version=\"1.0\"?>\n<XMLReg>\n  <Key Name=\"x\">\n    <Value Name=\"n\" Type=\"1\">-7</Value>\n  </Key>\n</XMLReg>\n");
}

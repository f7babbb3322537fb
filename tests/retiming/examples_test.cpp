// The bundled example scenario builds, in a copy of its folder, into sensible output.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuildRecorder.h"
#include "retiming/Build.h"
#include "scripts/Script.h"
#include "storage/TeXtruct.h"
#include "support/TestFiles.h"

namespace tl {
namespace {

// Each test gets its own temporary folder and works on a copy of the bundled examples, so a build
// can write its output folder without touching the shared originals.
class ExamplesTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::copy(TAMBERLINE_EXAMPLES_DIR, dir_); }

    // Runs the build of ep01_bd.tlx in the copy and turns every message the recorder caught into a
    // separate non-fatal failure, so a build that returns true but reports anything still fails
    // the test.
    bool Build(bool pureSrt)
    {
        TTeXtruct project(dir_ + "/ep01_bd.tlx");
        test::BuildRecorder ui;
        const bool ok = BuildScenario(&project, pureSrt, ui);
        for (const auto& m : ui.messages)
            ADD_FAILURE() << m.first << ": " << m.second;
        return ok;
    }

    test::TempDir folder_;
    // This relies on declaration order: folder_ is declared above dir_, so it is constructed
    // before Path() is read.
    const std::string dir_ = folder_.Path();
};

TEST_F(ExamplesTest, PlainSrtBuildMatchesTheReferenceTiming)
{
    ASSERT_TRUE(Build(true));
    // Pure SRT mode must leave exactly one file in the output folder, with no extra or SSA output.
    EXPECT_EQ(test::ListFolder(dir_ + "/ep01_bd"), std::vector<std::string>{"ep01_bd.srt"});
    const auto built = TSrtScript::Create(dir_ + "/ep01_bd/ep01_bd.srt");
    const auto tv = TSrtScript::Create(dir_ + "/ep01_tv.srt");
    // The .ass signs file is loaded through TSrtScript too; only its phrase count is used.
    const auto signs = TSrtScript::Create(dir_ + "/ep01_tv_signs.ass");
    const auto ref = TSrtScript::Create(dir_ + "/ep01_bd_ref.srt");
    // Built phrases are the TV dialogue plus the signs, with none dropped or duplicated.
    ASSERT_EQ(built->Count(), tv->Count() + signs->Count());

    // Every dialogue phrase lands exactly on its phrase of the reference.
    int matched = 0;
    // For each built phrase, this counts the reference phrases with the same start and the same
    // duration, so the total must equal exactly the number of TV dialogue phrases.
    for (const std::string& line : built->Items()) {
        const int32_t start = LineStart(line);
        for (const std::string& r : ref->Items())
            if (LineStart(r) == start && LineDuration(r) == LineDuration(line))
                ++matched;
    }
    EXPECT_EQ(matched, tv->Count());
}

TEST_F(ExamplesTest, BuildWithTheScenarioHeaderGivesSsa)
{
    ASSERT_TRUE(Build(false));
    EXPECT_EQ(test::ListFolder(dir_ + "/ep01_bd"), std::vector<std::string>{"ep01_bd.ssa"});
    const auto built = TSrtScript::Create(dir_ + "/ep01_bd/ep01_bd.ssa");
    // The header from the scenario is written as SSA and must begin with the section line ended by
    // CRLF.
    EXPECT_EQ(built->FHeader.substr(0, 15), "[Script Info]\r\n");
    EXPECT_NE(built->FHeader.find("Title: ep01 (BD)"), std::string::npos);
    EXPECT_EQ(built->Count(), 13);
}

} // namespace
} // namespace tl

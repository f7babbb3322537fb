// The progress window's bar.
#include <gtest/gtest.h>

#include "QtEnvironment.h"
#include "windows/ProgressWindow.h"

namespace tl {
namespace {

struct ProgressCase {
    // Expected bar width in pixels for Progress(max, position), out of the window's 300.
    int max, position, width;
};

TEST(Progress, WidthIsTheExactQuotientRoundedHalfToEven)
{
    // The exact quotient 300·position/max is rounded half to even, so (8,1) gives 37.5, then 38,
    // and (8,3) gives 112.5, then 112. Results stay within 0..300: a position past max, or a
    // positive one with max 0, fills the bar, and a negative quotient gives 0. The extreme int
    // values expect exact results too.
    const ProgressCase cases[] = {
        {1, 0, 0},     {2, 1, 150},     {8, 1, 38},     {8, 3, 112},   {8, 5, 188},
        {8, 7, 262},   {7, 1, 43},      {0, 5, 300},    {4, -1, 0},    {-2, 1, 0},
        {0, 0, 0},     {3, 3, 300},     {3, 4, 300},    {120, 11, 28}, {120, 77, 192},
        {-4, -1, 75},  {2147483647, 2147483647, 300},   {2147483647, 1, 0},
        {-2147483647 - 1, -2147483647 - 1, 300},        {3, 1, 100},
    };
    for (const ProgressCase& c : cases)
        EXPECT_EQ(ProgressWidth(c.max, c.position), c.width) << c.max << " " << c.position;
}

TEST(ProgressWindow, HiddenToolWindowWhoseBarTakesTheWidth)
{
    test::App();
    TForm3 form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Caption(), "Прогресс:");
    EXPECT_EQ(form.size(), QSize(300, 26));
    EXPECT_EQ(form.pos(), QPoint(318, 306));
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    form.Progress(120, 11);
    // 300·11/120 = 27.5 rounds to 28. The bar fills the 20 pixels below the top 6 of the 26-high
    // window.
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 6, 28, 20));
    form.Progress(1, 0);
    EXPECT_EQ(form.Panel1->width(), 0);
    form.show();
    form.close(); // the user cannot close it
    EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace tl

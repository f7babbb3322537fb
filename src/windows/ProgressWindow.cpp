/*
 * Turns a maximum and a position into the progress bar's width, and builds the fixed-size window
 * whose Panel1 shows it; Progress only resizes the panel.
 */
#include "windows/ProgressWindow.h"

#include <QCloseEvent>

#include "windows/controls/FormResources.h"
#include "windows/controls/Layout.h"

namespace tl {

int ProgressWidth(int32_t max, int32_t position)
{
    // In 64 bits, so a position near the int32_t limit times 300 cannot overflow.
    int64_t num = int64_t(position) * TForm3::kBarWidth;
    int64_t den = max == 0 ? 1 : max;
    // A negative maximum flips both signs, so the comparisons below see a positive denominator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (num <= 0)
        return 0;
    if (num >= den * TForm3::kBarWidth)
        return TForm3::kBarWidth;
    const int64_t q = num / den;
    const int64_t twiceRest = 2 * (num % den);
    // Half rounds to even: max 8, position 1 gives 300/8, q 37, twiceRest 8 equal to den, q odd,
    // so 38.
    if (twiceRest > den || (twiceRest == den && q % 2 == 1))
        return static_cast<int>(q + 1);
    return static_cast<int>(q);
}

TForm3::TForm3()
{
    RequireFormResource("TForm3");
    setupUi(this);
    // A small title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(300, 26);
    move(318, 306);
    AdoptForm(this);
    DoCreate();
}

void TForm3::Progress(int32_t Max, int32_t Position) { SetWidth(Panel1, ProgressWidth(Max, Position)); }

void TForm3::closeEvent(QCloseEvent* event)
{
    // The user cannot close it; the build hides it.
    event->ignore();
}

void InitForm3Resources() { RegisterFormResource("TForm3", kFormDataType); }

} // namespace tl

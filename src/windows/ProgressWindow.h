#pragma once
// The progress window: a bar whose width the build sets.
#include <cstdint>

#include "windows/controls/Containers.h"
#include "windows/controls/Form.h"

#include "ui_ProgressWindow.h"

namespace tl {

class TForm3 : public TForm, public Ui::TForm3 {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 300;

    // Created hidden.
    TForm3();

    // The bar's width becomes Position x 300 / Max (a Max of 0 counts as 1), clamped to 0..300
    // and rounded to the nearest integer, a half to the even one. Neither shows the window nor
    // lets events run.
    void Progress(int32_t Max, int32_t Position);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The bar width for a maximum and a position, in exact integer arithmetic.
int ProgressWidth(int32_t max, int32_t position);

void InitForm3Resources();

} // namespace tl

/*
 * Lays out a QTabBar, a raised QFrame and the TPage pages inside fixed margins, showing one page
 * at a time. AdoptPages must run once the form's pages exist: it collects them, adds their tabs
 * and shows the first page. Tab changes from the user and SetPageIndex both go through ShowPage;
 * programDepth_ keeps the tab bar's own signal from acting on changes made by code.
 */
#include "windows/controls/Notebook.h"

#include <QFrame>

#include "windows/controls/Guard.h"
#include "windows/controls/Layout.h"

namespace tl {

TNotebook::TNotebook(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), frame_(new QFrame(this))
{
    // frame_ was created as a QFrame in the initializer list, so the cast matches its real type.
    auto* frame = static_cast<QFrame*>(frame_);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // A negative index or the page already shown changes nothing and runs no handler.
        if (programDepth_ != 0 || index < 0 || index == pageIndex_)
            return;
        ShowPage(index);
        if (OnPageChanged)
            Guarded([this] { OnPageChanged(this); });
    });
}

void TNotebook::AdoptPages()
{
    ProgramChange change(programDepth_);
    // Pages are taken in the order of the notebook's children, which gives the tab order.
    for (QObject* object : children())
        if (auto* page = qobject_cast<TPage*>(object)) {
            pages_.push_back(page);
            tabs_->addTab(page->windowTitle());
            connect(page, &TPage::CaptionChanged, this, [this, page] {
                for (size_t i = 0; i < pages_.size(); ++i)
                    if (pages_[i] == page)
                        tabs_->setTabText(static_cast<int>(i), page->windowTitle());
            });
        }
    // Lowered so the frame is drawn beneath the tab bar and the pages.
    frame_->lower();
    LayoutPages();
    const QVariant first = property("pageIndex");
    // Without the property the first page is shown; an out-of-range value shows no page.
    const int index = first.isValid() ? first.toInt() : 0;
    if (index >= 0 && index < PageCount()) {
        ShowPage(index);
        tabs_->setCurrentIndex(index);
    }
}

void TNotebook::ShowPage(int index)
{
    pageIndex_ = index;
    for (int i = 0; i < PageCount(); ++i)
        if (i != index)
            pages_[static_cast<size_t>(i)]->hide();
    pages_[static_cast<size_t>(index)]->show();
}

void TNotebook::SetPageIndex(int index)
{
    if (index < 0 || index >= PageCount() || index == pageIndex_)
        return;
    {
        ProgramChange change(programDepth_);
        ShowPage(index);
        tabs_->setCurrentIndex(index);
    }
    if (OnPageChanged)
        OnPageChanged(this);
}

void TNotebook::LayoutPages()
{
    const int w = width();
    const int h = height();
    tabs_->setGeometry(0, 0, w, kPageTop - 1);
    // The frame reaches 2 pixels past the page rectangle on each side. A 200 x 100 notebook gives
    // a frame at (1, 21) of 197 x 78 and pages at (3, 23) of 193 x 74; std::max keeps both at zero
    // or more on tiny notebooks.
    frame_->setGeometry(kPageLeft - 2, kPageTop - 2, std::max(0, w - kPageLeft - kPageRight + 4),
                        std::max(0, h - kPageTop - kPageBottom + 4));
    const QRect pageRect(kPageLeft, kPageTop, std::max(0, w - kPageLeft - kPageRight),
                         std::max(0, h - kPageTop - kPageBottom));
    // SetGeometryNow is needed because all pages but one are hidden and must still receive their
    // resize at once.
    for (TPage* page : pages_)
        SetGeometryNow(page, pageRect);
}

void TNotebook::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPages();
}

} // namespace tl

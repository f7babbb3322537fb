#pragma once
// Notebook: a row of tabs over a stack of pages; the pages are the TPage children that the form
// file gives it, in their order.
#include <QTabBar>
#include <QWidget>

#include <vector>

#include "windows/controls/Containers.h"
#include "windows/controls/Events.h"

namespace tl {

class TNotebook : public QWidget {
    Q_OBJECT
public:
    // The pages' client area is the notebook less these margins, whatever the style.
    static constexpr int kPageLeft = 3;
    static constexpr int kPageTop = 23;
    static constexpr int kPageRight = 4;
    static constexpr int kPageBottom = 3;

    explicit TNotebook(QWidget* parent = nullptr);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TPage* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    int PageIndex() const { return pageIndex_; }
    // An index outside the pages is ignored; a change of page runs the page-changed handler.
    void SetPageIndex(int index);
    QTabBar* Tabs() const { return tabs_; }

    // Takes the TPage children as pages; the form file's "pageIndex" property gives the page
    // shown first.
    void AdoptPages();

    TNotifyEvent OnPageChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPage(int index);
    void LayoutPages();

    QTabBar* tabs_;
    QWidget* frame_;
    std::vector<TPage*> pages_;
    int pageIndex_ = -1;
    int programDepth_ = 0;
};

} // namespace tl

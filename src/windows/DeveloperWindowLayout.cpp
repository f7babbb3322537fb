// The developer window's resize rules: the two group boxes of a page side by side, and a
// script list filling its box.
#include "windows/DeveloperWindow.h"

#include "windows/controls/Layout.h"

namespace tl {

void SideBySide(QWidget* page, QWidget* left, QWidget* right)
{
    const int w = ClientWidth(page);
    const int h = ClientHeight(page);
    SetWidth(left, (w - 10) / 2);
    SetWidth(right, w - (Left(left) + Width(left)) - 4);
    SetLeft(right, Left(left) + Width(left) + 2);
    SetHeight(right, h - Top(right) - 2);
    SetHeight(left, h - Top(left) - 2);
}

void FillBox(QWidget* box, QWidget* list)
{
    SetWidth(list, ClientWidth(box) - Left(list) - 3);
    SetHeight(list, ClientHeight(box) - Top(list) - 2);
}

void TForm1::DestFilesPageResize(TObject*) { SideBySide(DestFilesPage, SrcFilesBox, RipFilesBox); }
void TForm1::SegsPageResize(TObject*) { SideBySide(SegsPage, GroupBox3, GroupBox4); }
void TForm1::GroupBox3Resize(TObject*) { FillBox(GroupBox3, CheckListBox2); }
void TForm1::GroupBox4Resize(TObject*) { FillBox(GroupBox4, RefSubCheckBox); }

} // namespace tl

/*
 * Turns a picture name into a pixmap built from XPM text arrays held in the program, with no file
 * read; each call builds a new pixmap. LoadAppIcon wraps the "AppIcon" picture in a QIcon.
 */
#include "windows/pictures/Pictures.h"

#include <QIcon>
#include <QPixmap>


namespace tl {
namespace {

// Drawn for this program; XPM keeps them readable text in the source.
static const char* const kErrorSign[] = {
    "32 32 4 1",
    "  c None",
    "r c #E02020",
    "d c #901010",
    "w c #FFFFFF",
    "                                ",
    "           dddddddddd           ",
    "         ddddrrrrrrdddd         ",
    "       dddrrrrrrrrrrrrddd       ",
    "      ddrrrrrrrrrrrrrrrrdd      ",
    "     ddrrrrrrrrrrrrrrrrrrdd     ",
    "    ddrrrrrrrrrrrrrrrrrrrrdd    ",
    "   ddrrrrrrrrrrrrrrrrrrrrrrdd   ",
    "   drrrrwwwrrrrrrrrrrwwwrrrrd   ",
    "  ddrrrrwwwwrrrrrrrrwwwwrrrrdd  ",
    "  drrrrrwwwwwrrrrrrwwwwwrrrrrd  ",
    " ddrrrrrrwwwwwrrrrwwwwwrrrrrrdd ",
    " ddrrrrrrrwwwwwrrwwwwwrrrrrrrdd ",
    " drrrrrrrrrwwwwwwwwwwrrrrrrrrrd ",
    " drrrrrrrrrrwwwwwwwwrrrrrrrrrrd ",
    " drrrrrrrrrrrwwwwwwrrrrrrrrrrrd ",
    " drrrrrrrrrrrwwwwwwrrrrrrrrrrrd ",
    " drrrrrrrrrrwwwwwwwwrrrrrrrrrrd ",
    " drrrrrrrrrwwwwwwwwwwrrrrrrrrrd ",
    " ddrrrrrrrwwwwwrrwwwwwrrrrrrrdd ",
    " ddrrrrrrwwwwwrrrrwwwwwrrrrrrdd ",
    "  drrrrrwwwwwrrrrrrwwwwwrrrrrd  ",
    "  ddrrrrwwwwrrrrrrrrwwwwrrrrdd  ",
    "   drrrrwwwrrrrrrrrrrwwwrrrrd   ",
    "   ddrrrrrrrrrrrrrrrrrrrrrrdd   ",
    "    ddrrrrrrrrrrrrrrrrrrrrdd    ",
    "     ddrrrrrrrrrrrrrrrrrrdd     ",
    "      ddrrrrrrrrrrrrrrrrdd      ",
    "       dddrrrrrrrrrrrrddd       ",
    "         ddddrrrrrrdddd         ",
    "           dddddddddd           ",
    "                                "
};

// In the XPM layout the first row gives width, height, colour count and characters per pixel;
// there must be as many pixel rows as the height, each exactly as many characters as the width, or
// Qt reads no image and the pixmap comes out null.
static const char* const kOpenFileGlyph[] = {
    "18 18 4 1",
    "  c None",
    "y c #E8C040",
    "l c #F8E080",
    "k c #604010",
    "                  ",
    "                  ",
    " kkkkkk           ",
    " kyyyyyk       k  ",
    " kkkkkkkkkkkkkkk  ",
    " kyyyyyyyyyyyyyk  ",
    " kyyyyyyyyyyyyyk  ",
    " kyyyyyyyyyyyyyk  ",
    " klkkkkkkkkkkkkkk ",
    " klllllllllllllk  ",
    " klllllllllllllk  ",
    " klllllllllllllk  ",
    " kylllllllllllllk ",
    " kylllllllllllllk ",
    " kklllllllllllllk ",
    "                  ",
    "                  ",
    "                  "
};

// Each colour entry takes a single character, so a new colour needs a free letter and a higher
// count in the first row.
static const char* const kAppIcon[] = {
    "32 32 16 1",
    "  c None",
    "n c #102050",
    "b c #3060C0",
    "s c #80B0F0",
    "w c #FFFFFF",
    "y c #F0D020",
    "k c #000000",
    "g c #40A040",
    "r c #D03030",
    "o c #F08020",
    "G c #808080",
    "L c #C0C0C0",
    "c c #20A0C0",
    "m c #A040A0",
    "D c #305020",
    "Y c #FFF0A0",
    "   nnnnnnnnnnnnnnnnnnnnnnnnnn   ",
    " nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn ",
    " nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn ",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnLLLLLLLLLLLLLLLLLLLLLLLLLLnnn",
    "nnnLssssssssssssssssssssssssLnnn",
    "nnnLssssssssssssssssrrrrrrssLnnn",
    "nnnLsssssssssssssssrwwkwwwrsLnnn",
    "nnnLssssssssssssssrwwwkwwwwrLnnn",
    "nnnLssssssssssssssrwwwkwwwwrLnnn",
    "nnnLssssssssssssssrwwwkkkkwrLnnn",
    "nnnLssssssssssssssrwwwwwwwwrLnnn",
    "nnnLssssssssssssssrwwwwwwwwrLnnn",
    "nnnLssssssssssssssrwwwwwwwwrLnnn",
    "nnnLsssssssssssssssrwwwwwwrsLnnn",
    "nnnLsssssssssggggsssrrrrrrssLnnn",
    "nnnLsssssssgggggggssssssssssLnnn",
    "nnnLssssssgggggggggsssssssssLnnn",
    "nnnLsssssggggggggggggsssssssLnnn",
    "nnnLsssgggggggggggggggssssggLnnn",
    "nnnLggggggggggggggggggggggggLnnn",
    "nnnLggggggggggggggggggggggggLnnn",
    "nnnLggggggggggggggggggggggggLnnn",
    "nnnLLLLLLLLLLLLLLLLLLLLLLLLLLnnn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "nnnnnkkkkkkkkkkkkkkkkkkkkkknnnnn",
    "nnnnnkkYYYYkYYYYkYYYYkYYYkknnnnn",
    "nnnnnkkYYYYkYYYYkYYYYkYYYkknnnnn",
    "nnnnnkkkkkkkkkkkkkkkkkkkkkknnnnn",
    " nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn ",
    " nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn ",
    "   nnnnnnnnnnnnnnnnnnnnnnnnnn   "
};

} // namespace

// Names are compared byte for byte, so case matters: "appicon" matches nothing.
QPixmap LoadPicture(std::string_view name)
{
    if (name == "AppIcon")
        return QPixmap(kAppIcon);
    if (name == "ErrorSign")
        return QPixmap(kErrorSign);
    if (name == "OpenFile")
        return QPixmap(kOpenFileGlyph);
    // An unknown name gives a null QPixmap, whose isNull() is true, and raises no error.
    return QPixmap();
}

// The QIcon gets only the one pixmap, and Qt scales it to any other size asked for.
QIcon LoadAppIcon() { return QIcon(LoadPicture("AppIcon")); }

} // namespace tl

// Runs the program's start-up in this process with its configuration in a given folder, then
// one scenario, for the tests that must see the process end and for screenshots.
//   driver end-on-cancel DIR   an uncaught error answered with Cancel
//   driver close-main DIR      the window manager closes the main window
//   driver close-main-progress DIR   the same while the progress window is on the screen
//   driver bad-config DIR      the configuration folder does not exist
//   driver show WINDOW DIR [PAGE]   shows developer / message / progress and waits; the
//                                   developer window on a copy of examples/ in DIR
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/Exceptions.h"
#include "windows/DeveloperWindow.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/controls/Buttons.h"
#include "windows/controls/Guard.h"

using namespace tl;

namespace {

// A driver that does not end as expected must not hang the test.
void GiveUpLater()
{
    QTimer::singleShot(5000, [] {
        std::cerr << "driver: the program did not end" << std::endl;
        std::_Exit(3);
    });
}

void MarkBothStores(const std::string& dir)
{
    Cfg->WriteStr("Marker", "config");
    Project = std::make_unique<TTeXtruct>(dir + "scenario.tlx");
    Project->WriteStr("Marker", "scenario");
}

// The developer window on a scratch copy of the examples folder: the scenario opened, the
// reference loaded and the second segment selected.
void OpenExampleScenario(const std::string& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(TAMBERLINE_EXAMPLES_DIR))
        std::filesystem::copy_file(entry.path(), dir + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    TForm1& f = *Form1;
    f.ProjectOpen(dir + "ep01_bd.tlx");
    f.LoadRefSub(dir + "ep01_bd_ref.srt");
    f.ListBox2->SetItemIndex(1);
    // Big enough that the lists show the highlighted phrases, scrolled to them.
    f.resize(780, 560);
    for (TCustomListBox* list : {static_cast<TCustomListBox*>(f.CheckListBox2), static_cast<TCustomListBox*>(f.RefSubCheckBox)})
        if (list->Count() > 6)
            list->scrollToItem(list->item(6), QAbstractItemView::PositionAtTop);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: driver end-on-cancel|close-main|close-main-progress|bad-config|show ... DIR" << std::endl;
        return 2;
    }
    const std::string mode = argv[1];
    std::string dir = argv[mode == "show" ? 3 : 2];
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};

    if (mode == "bad-config")
        return MainProgramWith(qtArgc, qtArgv, dir + "missing/folder/tamberline", nullptr);

    if (mode == "end-on-cancel")
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [dir] {
            MarkBothStores(dir);
            GiveUpLater();
            auto* button = new TButton(Form1->centralWidget());
            button->OnClick = [](TObject*) { throw Exception("Сбой при создании папки"); };
            ErrorBox::SetNextAnswer(ErrorBox::Answer::Cancel);
            QTimer::singleShot(0, button, [button] { button->click(); });
        });

    if (mode == "close-main" || mode == "close-main-progress")
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [dir, mode] {
            MarkBothStores(dir);
            GiveUpLater();
            if (mode == "close-main-progress")
                Form3->Show();
            QTimer::singleShot(0, [] { Form1->windowHandle()->close(); });
        });

    if (mode == "show") {
        const std::string window = argv[2];
        const int page = argc > 4 ? std::atoi(argv[4]) : 1;
        return MainProgramWith(qtArgc, qtArgv, dir + "tamberline", [window, page, dir] {
            if (window == "developer" || window == "progress") {
                OpenExampleScenario(dir);
                Form1->Notebook1->SetPageIndex(page);
            }
            if (window == "message")
                QTimer::singleShot(0, [] {
                    ShowMessageWindow("Ась?..", "Чего собирать-то?..\n\rВыбери сначала папку,\n\r"
                                                "в которой лежат субтитры\n\rи хотя бы один файл сценария.");
                });
            if (window == "progress") {
                Form1->setEnabled(false);
                Form3->Progress(120, 77);
                Form3->Show();
            }
        });
    }
    std::cerr << "driver: unknown mode " << mode << std::endl;
    return 2;
}

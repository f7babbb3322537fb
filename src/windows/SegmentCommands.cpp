// The segment commands: the value check, segments from typed values, marks and highlights.
#include "windows/DeveloperWindow.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Numbers.h"
#include "retiming/SegmentFromMarks.h"
#include "retiming/SegmentLine.h"
#include "retiming/SegmentMapping.h"
#include "retiming/ValueCheck.h"
#include "scripts/Script.h"
#include "windows/MainUnit.h"
#include "windows/MessageWindow.h"

namespace tl {
namespace {

constexpr const char* kWhatCaption = "Ась?..";
constexpr const char* kNoSegmentToChange = "Куда их применять, сегмент-то не выбран...";
constexpr const char* kNoSegmentToDelete = "Выбери сначала сегмент, кудасай.";
constexpr const char* kUnstorableSource =
    "Исходник - это файл из папки сценария: укажи его имя без папки и без переводов строки.";
constexpr const char* kNotShownOutput =
    "Имя в поле на странице \"Файлы\" - не имя выходного файла, чьи сегменты показаны: верни в поле "
    "его имя или выбери файл в списке (новое имя сначала добавь кнопкой \"Добавить\").";

void Message(std::string_view caption, std::string_view text)
{
    ShowMessageWindow(std::string(caption), std::string(text));
}

// A name the stored segment list cannot hold is refused with its message: the window would
// show one segment while the file held broken ones.
bool SourceRefused(std::string_view source)
{
    if (IsStorableSegmentSource(source))
        return false;
    Message(kWhatCaption, kUnstorableSource);
    return true;
}

// The list shown is the selected output's; stored under a name typed over it, it would land on
// another output's segments or on a key of the store's own ("Script List").
bool OutputRefused(const TForm1& form)
{
    if (form.EditNamesShownOutput())
        return false;
    Message(kWhatCaption, kNotShownOutput);
    return true;
}

PhraseTimes PhraseAt(const TScript& script, int index)
{
    const std::string_view line = script.Get(index);
    return {LineStart(line), LineDuration(line)};
}

MarkedRows CheckedRows(const TCheckListBox& list)
{
    MarkedRows rows;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Checked(i))
            rows.Add(i);
    return rows;
}

// Row i shows phrase i, so the highlighted rows name the phrases; no script, no phrases.
HighlightedSpan HighlightedPhrases(const TCheckListBox& list, const TScript* script)
{
    HighlightedSpan span;
    if (script == nullptr)
        return span;
    const int rows = std::min(script->Count(), list.Count());
    for (int i = 0; i < rows; ++i)
        if (list.Selected(i))
            span.Add(PhraseAt(*script, i));
    return span;
}

void ClearChecks(TCheckListBox& list)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Checked(i))
            list.SetChecked(i, false);
}

} // namespace

bool TForm1::ValuesValid()
{
    const ValueCheckResult check =
        CheckSegmentValues(T1Edit->Text(), T2Edit->Text(), ShEdit->Text(), ScEdit->Text());
    if (check.shiftNormalised)
        ShEdit->SetText(check.shift);
    if (check.Passed())
        return true;
    Message(kValueCheckCaption, check.message);
    return false;
}

void TForm1::Button1Click(TObject*)
{
    ClearChecks(*CheckListBox2);
    CheckListBox2->SetHighlight({});
}

void TForm1::Button2Click(TObject*)
{
    ClearChecks(*RefSubCheckBox);
    RefSubCheckBox->SetHighlight({});
}

void TForm1::Button3Click(TObject*)
{
    if (OutputRefused(*this))
        return;
    const MarkedRows source = CheckedRows(*CheckListBox2);
    const MarkedRows reference = CheckedRows(*RefSubCheckBox);
    if (!MarkCountsAllowed(source.count, reference.count)) {
        Message(kMarkCountCaption, MarkCountMessage(source.count, reference.count));
        return;
    }
    const PhraseTimes s1 = PhraseAt(*SrcScript, source.first);
    const PhraseTimes s2 = source.count == 2 ? PhraseAt(*SrcScript, source.second) : s1;
    PhraseTimes r1, r2;
    if (reference.count >= 1)
        r1 = PhraseAt(*RefScript, reference.first);
    if (reference.count == 2)
        r2 = PhraseAt(*RefScript, reference.second);
    const MarkedSegment seg = SegmentFromMarks(source.count, s1, s2, reference.count, r1, r2);
    // Before a clamp message, which would promise a segment.
    if (SourceRefused(ComboBox1->Text()))
        return;
    if (seg.limit != ScaleLimit::Within) {
        // Its wait comes once this command has returned: a clamped segment is stored by then,
        // made from the marks, the source and the output the window shows.
        const LimitMessage message = ScaleLimitMessage(seg.limit);
        Message(message.caption, message.text);
        if (seg.limit == ScaleLimit::Refused)
            return;
    }

    const std::string line = MakeSegmentLine(seg.t1, seg.t2, seg.shift, seg.scale, ComboBox1->Text());
    ListBox2->SetItemIndex(ListBox2->Add(line));
    FlushSegs();

    // Unticking from code runs no handler of the lists, so nothing more needs to hold them.
    if (CheckBox3->Checked()) {
        ClearChecks(*CheckListBox2);
        ClearChecks(*RefSubCheckBox);
    }
}

void TForm1::Button4Click(TObject* Sender)
{
    Button3Click(Sender);
    Button2Click(Sender);
    Button1Click(Sender);
}

void TForm1::Button5Click(TObject*)
{
    if (OutputRefused(*this) || !ValuesValid())
        return;
    const int selected = ListBox2->ItemIndex();
    if (selected < 0) {
        Message(kWhatCaption, kNoSegmentToChange);
        return;
    }
    const std::string old = ListBox2->Item(selected);
    if (SourceRefused(SegmentSource(old)))
        return;
    // The check has passed on this text, so it converts; the line prints the double it holds.
    const double scale = ToDouble(StrToFloat(ScEdit->Text()));
    const std::string line = MakeSegmentLineFromTexts(T1Edit->Text(), T2Edit->Text(), ShEdit->Text(),
                                                      scale, SegmentSource(old));
    ListBox2->Put(selected, line);
    FlushSegs();
    RepaintSelectedSegs();
}

void TForm1::Button6Click(TObject*)
{
    if (OutputRefused(*this))
        return;
    const int selected = ListBox2->ItemIndex();
    if (selected < 0) {
        Message(kWhatCaption, kNoSegmentToDelete);
        return;
    }
    ListBox2->Delete(selected);
    FlushSegs();
}

void TForm1::Button7Click(TObject*)
{
    // Before the template line is added, so a refusal leaves the list as it was.
    if (OutputRefused(*this) || !ValuesValid() || SourceRefused(ComboBox1->Text()))
        return;
    const std::string t1 = T1Edit->Text();
    const std::string t2 = T2Edit->Text();
    const std::string shift = ShEdit->Text();
    const std::string scale = ScEdit->Text();
    // Selecting the template line fills the edits from it; the typed texts then go back.
    ListBox2->SetItemIndex(ListBox2->Add(SegmentTemplateLine(ComboBox1->Text())));
    T1Edit->SetText(t1);
    T2Edit->SetText(t2);
    ShEdit->SetText(shift);
    ScEdit->SetText(scale);
    Button5Click(nullptr);
}

void TForm1::Button8Click(TObject* Sender)
{
    // Before the edits are filled: a refused command leaves them, and the highlights, alone.
    if (OutputRefused(*this))
        return;
    const HighlightedSpan source = HighlightedPhrases(*CheckListBox2, SrcScript.get());
    const HighlightedSpan reference = HighlightedPhrases(*RefSubCheckBox, RefScript.get());
    if (!source.any) {
        Message(kValueCheckCaption, kNoSourceHighlight);
        return;
    }
    if (!reference.any) {
        Message(kValueCheckCaption, kNoReferenceHighlight);
        return;
    }
    const SegmentEditTexts texts = EditTextsFromHighlights(source, reference);
    T1Edit->SetText(texts.t1);
    T2Edit->SetText(texts.t2);
    ShEdit->SetText(texts.shift);
    ScEdit->SetText(texts.scale);
    if (Sender == Button8)
        Button7Click(Sender);
    else
        Button5Click(Sender);
    // Whether the command took the values or refused them.
    if (CheckBox3->Checked()) {
        CheckListBox2->SetHighlight({});
        RefSubCheckBox->SetHighlight({});
    }
}

} // namespace tl

#pragma once
// Handler types of the controls. Handlers are plain callables bound in each window's table.
#include <QObject>

#include <cstdint>
#include <functional>

namespace tl {

using TObject = QObject;

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TSelectionChangeEvent = std::function<void(TObject* Sender, bool User)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& CloseAction)>;
// Key is the 16-bit virtual key code; a handler that sets it to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

// Marks the span of a change made by code, so the control's signal handlers can tell it from
// a change by the user.
class ProgramChange {
public:
    explicit ProgramChange(int& depth) : depth_(depth) { ++depth_; }
    ~ProgramChange() { --depth_; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    int& depth_;
};

} // namespace tl

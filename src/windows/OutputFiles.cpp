// Adding and removing output files of the scenario.
#include "windows/DeveloperWindow.h"

namespace tl {

void TForm1::AddDestSRTButtonClick(TObject*) {}
void TForm1::DeleteDestSRTButtonClick(TObject*) {}

} // namespace tl

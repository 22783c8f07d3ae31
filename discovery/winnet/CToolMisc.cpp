#include "CToolMisc.h"

namespace corvane {

CToolMisc::CToolMisc(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<WinNetModel>(app), parent) {}

} // namespace corvane

#include "CToolFinger.h"

namespace corvane {

CToolFinger::CToolFinger(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<FingerModel>(app), parent) {}

} // namespace corvane

#include "CToolQuote.h"

namespace corvane {

CToolQuote::CToolQuote(AppContext& app, QWidget* parent) : CToolPage(std::make_unique<QuoteModel>(app), parent) {}

} // namespace corvane

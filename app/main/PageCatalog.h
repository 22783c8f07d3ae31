#pragma once
// The fifteen tool pages in tab order, with the "Applets" bit that leaves each out.
#include <QString>
#include <functional>
#include <memory>
#include <vector>
#include "shell/AppContext.h"

namespace corvane {

class CToolPage;

struct PageEntry {
    QString caption;       // tab text, also the --page name
    int appletBit;         // -1: always present
    std::function<CToolPage*(AppContext&)> create;
};

const std::vector<PageEntry>& PageCatalog();
// Indices into PageCatalog of the pages the mask leaves in, in tab order.
std::vector<int> PagesForMask(unsigned appletMask);

} // namespace corvane

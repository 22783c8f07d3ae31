#include "gfx/GfxImages.h"

#include <QtGlobal>

// A static library's resources are only linked in when something names them.
static void InitIcmpGfxResources() {
    Q_INIT_RESOURCE(icmp_gfx);
}

namespace corvane {

QString GfxImagePath(const char* name) {
    return QStringLiteral(":/icmp/%1.png").arg(QLatin1String(name));
}

QPixmap LoadGfxImage(const char* name) {
    static const bool initialised = (InitIcmpGfxResources(), true);
    Q_UNUSED(initialised);
    QPixmap image(GfxImagePath(name));
    if (image.isNull())
        qWarning("corvane: graph picture %s is missing", name);
    return image;
}

}  // namespace corvane

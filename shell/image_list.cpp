/*
 * Loads pictures from disk. On a screen with a device pixel ratio above 1, a sibling file named
 * with @2x before the extension is preferred, marked as ratio 2 so it keeps the same layout size.
 * ImageList fills a 1-based list by loading numbered files until the first gap.
 */
#include "shell/image_list.h"

#include "shell/pictures.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace qv {

QPixmap loadPicture(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        const QFileInfo file(path);
        const QString twin = file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x.") +
                             file.suffix();
        QPixmap sharp;
        // The existence check comes first, and a twin that exists but fails to load falls back to
        // the plain file.
        if (QFileInfo::exists(twin) && sharp.load(twin)) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(path);
}

QPixmap loadPicture(const QString& path) {
    // Without a QGuiApplication, the ratio taken is 1, so only the plain file is tried.
    return loadPicture(path, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

ImageList::ImageList(const QString& imgFolder, const QString& prefix) {
    for (int i = 1;; ++i) {
        const QString path = QStringLiteral("%1/%2%3.png").arg(imgFolder, prefix).arg(i);
        // The first missing number ends the list: with files 1, 2 and 4, the list holds two
        // pictures.
        if (!QFileInfo::exists(path))
            break;
        m_images.push_back(loadPicture(path));
    }
}

QPixmap ImageList::image(int index) const {
    if (index < 1 || index > count())
        return {};
    return m_images[static_cast<size_t>(index - 1)];
}

}  // namespace qv

#include "shell/image_list.h"

#include <QFileInfo>

namespace qv {

ImageList::ImageList(const QString& imgFolder, const QString& prefix) {
    for (int i = 1;; ++i) {
        const QString path = QStringLiteral("%1/%2%3.png").arg(imgFolder, prefix).arg(i);
        if (!QFileInfo::exists(path))
            break;
        m_images.emplace_back(path);
    }
}

QPixmap ImageList::image(int index) const {
    if (index < 1 || index > count())
        return {};
    return m_images[static_cast<size_t>(index - 1)];
}

}  // namespace qv

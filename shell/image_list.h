// An image list as the windows use it: pictures addressed by a 1-based index, loaded from the
// IMG folder beside the program. The main window owns two: the status pictures
// (MasterImageList, "statusN.png") and the grid pictures (ButtonImageList, "buttonN.png").
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

namespace qv {

class ImageList {
public:
    ImageList() = default;
    // Loads prefix1.png, prefix2.png, ... from the folder until one is missing.
    ImageList(const QString& imgFolder, const QString& prefix);

    // The picture at a 1-based index; a null pixmap when there is none.
    QPixmap image(int index) const;
    int count() const { return static_cast<int>(m_images.size()); }
    void add(const QPixmap& pixmap) { m_images.push_back(pixmap); }

private:
    std::vector<QPixmap> m_images;
};

}  // namespace qv

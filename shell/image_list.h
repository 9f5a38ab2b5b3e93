// An image list as the windows use it: pictures addressed by a 1-based index, loaded from the
// IMG folder beside the program. The main window owns two: the status pictures
// (MasterImageList, "statusN.png") and the grid pictures (ButtonImageList, "buttonN.png").
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

namespace qv {

// The picture at path, or on a screen whose device pixel ratio is above 1 its "@2x" twin beside it
// (name@2x.png for name.png) when there is one: twice the pixels, with ratio 2, so both take the
// same room and the twin stays sharp. Every picture the windows show is loaded through this.
QPixmap loadPicture(const QString& path, qreal devicePixelRatio);
QPixmap loadPicture(const QString& path);

class ImageList {
public:
    ImageList() = default;
    // Loads prefix1.png, prefix2.png, ... from the folder until one is missing (with loadPicture).
    ImageList(const QString& imgFolder, const QString& prefix);

    // The picture at a 1-based index; a null pixmap when there is none.
    QPixmap image(int index) const;
    int count() const { return static_cast<int>(m_images.size()); }
    void add(const QPixmap& pixmap) { m_images.push_back(pixmap); }

private:
    std::vector<QPixmap> m_images;
};

}  // namespace qv

// Pictures for any screen: on a screen whose device pixel ratio is above 1, a picture's "@2x" twin
// beside it (name@2x.png for name.png, drawn by scripts/gen_images.py) is taken when there is one:
// twice the pixels at ratio 2, so both take the same room and the twin stays sharp. Every picture
// the windows show is loaded through loadPicture.
#pragma once

#include <QPixmap>
#include <QString>

namespace qv {

QPixmap loadPicture(const QString& path, qreal devicePixelRatio);
// At the application's device pixel ratio (the highest of its screens).
QPixmap loadPicture(const QString& path);

}  // namespace qv

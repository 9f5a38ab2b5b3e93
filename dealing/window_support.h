// Small helpers the deal and order windows' files share: the Latin-1 texts of contract codes and
// prices, a text with NULs as blanks and trimmed, rectangles in twips and a button's back colour.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "shell/units.h"

namespace qv::window_support {

inline QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// NULs as blanks, trimmed.
inline QString cleanedText(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

inline QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

inline void setBackColour(QPushButton* button, const QColor& colour) {
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue()));
}

}  // namespace qv::window_support

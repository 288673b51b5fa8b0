#pragma once

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <array>

namespace app {

// The sizes the program's icon is drawn at (res/icons/make-icon.cpp), in pixels.
inline constexpr std::array<int, 5> kIconSizes = {16, 24, 32, 48, 256};

inline QString IconResourcePath(int nSize) {
    return QStringLiteral(":/icons/mathwall2-%1.png").arg(nSize);
}

// The program's icon with every drawn size up to nLargest pixels, so that each place that shows
// it gets a picture drawn for its size rather than a scaled one.
inline QIcon ProgramIcon(int nLargest = kIconSizes.back()) {
    QIcon icon;
    for (const int nSize : kIconSizes) {
        if (nSize > nLargest) {
            break;
        }
        // Read as the PNG it is: a reader left to find out the format first loads every image
        // format plugin there is to ask it, which takes longer than the pictures themselves.
        QImageReader reader(IconResourcePath(nSize), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace app

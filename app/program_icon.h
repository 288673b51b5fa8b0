#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <array>

namespace app {

// The sizes the program's icon is drawn at (res/icons/make-icon.cpp), in pixels.
inline constexpr std::array<int, 5> kIconSizes = {16, 24, 32, 48, 256};

inline QString IconResourcePath(int nSize) {
    return QStringLiteral(":/icons/mathwall2-%1.png").arg(nSize);
}

// The program's icon with every drawn size, so that each place that shows it gets a picture
// drawn for its size rather than a scaled one.
inline QIcon ProgramIcon() {
    QIcon icon;
    for (const int nSize : kIconSizes) {
        icon.addFile(IconResourcePath(nSize), QSize(nSize, nSize));
    }
    return icon;
}

}  // namespace app

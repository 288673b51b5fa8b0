#include "render/background.h"

#include <QFile>
#include <QFileInfo>

#include "game/game_field.h"
#include "render/bmp_decoder.h"
#include "render/bmp_header.h"

namespace render {

const std::array<const char*, 10> g_pszBgFiles = {
    "e1.bmp", "e2.bmp", "e3.bmp", "e4.bmp", "e5.bmp",
    "e6.bmp", "e7.bmp", "e8.bmp", "e9.bmp", "e10.bmp",
};

namespace {
constexpr BgGradient kGreen{0x00C8FFC8, 0x0032FF32};
constexpr BgGradient kBlue{0x00FFC8C8, 0x00FF6464};
constexpr BgGradient kRed{0x00C8C8FF, 0x006464FF};
}  // namespace

const std::array<BgGradient, 10> g_crBgGradient = {
    kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen,
};

QImage LoadPicture(const QString& strFileName, QSize bound) {
    if (bound.isEmpty()) {
        return {};
    }
    // Only a regular file: a directory or a pipe of that name must not be opened.
    const QFileInfo info(strFileName);
    if (!info.isFile()) {
        return {};
    }
    QFile file(strFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const std::optional<BmpLayout> layout = CheckBmpHeader(file.peek(kBmpHeadBytes), file.size());
    if (!layout) {
        return {};
    }
    return DecodeBmp(file, *layout, bound);
}

QImage ComposeBackground(int nStage, int nWidth, int nHeight) {
    const auto i = static_cast<std::size_t>(nStage % 10);
    const QSize field(nWidth, nHeight);
    const QImage picture = LoadPicture(QString::fromLatin1(g_pszBgFiles[i]), field);
    if (!picture.isNull()) {
        // Stretched over the whole field; the picture's aspect ratio is not kept. A picture
        // larger than the field arrives at its size already.
        return picture.size() == field
                   ? picture
                   : picture.scaled(field, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage background(1, nHeight, QImage::Format_RGB32);
    FillGradientV(background, {0, 0, 1, nHeight}, g_crBgGradient[i].crTop,
                  g_crBgGradient[i].crBottom);
    return background;
}

}  // namespace render

namespace game {

void CGameField::LoadBackground() {
    m_hBgBitmap = render::ComposeBackground(m_nStage, m_nWidth, m_nHeight);
    ++m_nBackgroundSerial;
}

}  // namespace game

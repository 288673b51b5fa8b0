#include "render/question.h"

#include <QFontMetrics>
#include <algorithm>

#include "game/constants.h"
#include "render/installed_family.h"

namespace render {

QString OperatorSymbol(int nOp) {
    switch (nOp) {
        case game::OP_ADD:
            return QStringLiteral("＋");
        case game::OP_SUB:
            return QStringLiteral("－");
        case game::OP_DIV:
            return QStringLiteral("÷");
        case game::OP_MUL:
            return QStringLiteral("×");
        default:
            return {};
    }
}

QFont QuestionFont(int nCellHeight, const QStringList& families) {
    QFont font;
    font.setFamilies(families);
    font.setWeight(QFont::ExtraBold);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferAntialias);
    // The outlines as they are: the automatic hinting fontconfig asks for by default first
    // measures glyphs from all over the font file, which maps 1.5 MiB of it into the program,
    // and the font's own hinting widens the emboldened line; at this size neither shows.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(nCellHeight);
    return font;
}

QFont FittedFont(QFont font) {
    const int nCellHeight = font.pixelSize();
    font.setFamilies(FirstInstalledFamily(font.families()));
    // A font's cell is taller than its em by a ratio of its own: scale by the ratio at the
    // cell's height, then step to the largest size whose rounded cell still fits.
    const int nCellAtEm = QFontMetrics(font).height();
    if (nCellAtEm <= 0) {
        return font;
    }
    int nSize = std::max(1, (nCellHeight * nCellHeight + nCellAtEm / 2) / nCellAtEm);
    const auto cellAt = [&font](int nPixels) {
        font.setPixelSize(nPixels);
        return QFontMetrics(font).height();
    };
    while (nSize > 1 && cellAt(nSize) > nCellHeight) {
        --nSize;
    }
    while (cellAt(nSize + 1) <= nCellHeight) {
        ++nSize;
    }
    font.setPixelSize(nSize);
    return font;
}

QString QuestionLine(const game::BlockInfo& block) {
    QString line = QStringLiteral("%1 %2 %3 = ")
                       .arg(block.nOperand1)
                       .arg(OperatorSymbol(block.nOp))
                       .arg(block.nOperand2);
    const int nEntered = std::clamp(block.nEntered, 0, 3);
    for (int i = 0; i < nEntered; ++i) {
        line += QString::number(block.anDigit[static_cast<std::size_t>(i)]);
    }
    return line;
}

}  // namespace render

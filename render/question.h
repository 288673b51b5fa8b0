#pragma once

#include <QFont>
#include <QString>

#include "game/block_info.h"

namespace render {

// The operator of a question kind as the question line shows it: full-width ＋ － ÷ ×.
QString OperatorSymbol(int nOp);

// The question line's font as the game asks for it: a fixed-pitch Japanese Gothic, extra bold,
// whose cell (ascent plus descent) is to be nCellHeight pixels high, the pixel size it is asked
// in. Nothing is loaded for it until it is fitted.
QFont QuestionFont(int nCellHeight, const QStringList& families);

// The font as it is drawn: the first of its families that the system has, in the largest size
// whose cell is no taller than the pixel size it was asked in. Loads the font at several sizes.
QFont FittedFont(QFont font);

// The question line of a block: "7 ＋ 5 = " and then the digits typed so far, with nothing
// between them ("7 ＋ 5 = 12").
QString QuestionLine(const game::BlockInfo& block);

}  // namespace render

#pragma once

#include <QFont>
#include <QString>

#include "game/block_info.h"

namespace render {

// The operator of a question kind as the question line shows it: full-width ＋ － ÷ ×.
QString OperatorSymbol(int nOp);

// The question line's font: a fixed-pitch Japanese Gothic, extra bold, in the size whose cell
// (ascent plus descent) is nCellHeight pixels high.
QFont QuestionFont(int nCellHeight, const QStringList& families);

// The question line of a block: "7 ＋ 5 = " and then the digits typed so far, with nothing
// between them ("7 ＋ 5 = 12").
QString QuestionLine(const game::BlockInfo& block);

}  // namespace render

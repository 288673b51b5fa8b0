#include "render/question.h"

#include <algorithm>

#include "game/constants.h"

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

#pragma once

#include <array>

namespace game {

// One block of the field and its question. Edges are in field pixels.
struct BlockInfo {
    int bAlive = 0;  // on the field; cleared by a right answer
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;   // nLeft + 60
    int nBottom = 0;  // nTop + 20
    int nOp = 0;      // OP_ADD, OP_SUB, OP_DIV or OP_MUL
    int nOperand1 = 0;
    int nOperand2 = 0;
    int nAnswer = 0;               // never negative; divisions are exact
    int nDigits = 0;               // decimal digits of nAnswer, 1 to 3
    int nEntered = 0;              // digits typed so far, 0 to 3
    std::array<int, 3> anDigit{};  // the typed digits, the most significant first

    bool operator==(const BlockInfo&) const = default;
};

}  // namespace game

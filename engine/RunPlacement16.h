// The tech 16 placement of the shown runs under a filter, shared by the page
// drawing and the text search: three text columns, blocks of runs with a
// snapshot to go back to when held-back first-column runs are dropped, and
// the lowest places of a block.
#pragma once
#include "TextObj.h"

namespace klr {

struct RunPlacement16 {
    struct Snapshot {
        int placed = 0;
        short prevTop = 0, prevBottom = 0, hiddenTop = 0, runY = 0, borderLine = 0;
    };
    struct BorderPlace {
        short y1, y2;
    };

    const short tm; // the start value of the bottoms (minus the top margin)
    const short col2, col3;
    short runY = 0, prevTop = 0, prevBottom, hiddenTop = 0;
    int placed = 0;
    short blockTop = 0;
    int col2Seen = 0, col3Seen = 0;
    short lowestTop = 0, lowestBottom, lastBottom, borderLine = 0;
    // A rollback before the first block start goes back to the walk's start.
    Snapshot snap;

    RunPlacement16(short topMargin, short column2Left, short column3Left)
        : tm(topMargin), col2(column2Left), col3(column3Left), prevBottom(topMargin), lowestBottom(topMargin),
          lastBottom(topMargin), snap{0, 0, topMargin, 0, 0, 0}
    {
    }

    void ClearPrevious()
    {
        prevTop = 0;
        prevBottom = tm;
        hiddenTop = 0;
    }
    void ClearLowest()
    {
        lowestTop = 0;
        lowestBottom = tm;
    }

    // A run the filter hides, with its stored top.
    void Hide(short top)
    {
        if (top > hiddenTop)
            ClearPrevious();
        if (placed == 1)
            hiddenTop = top;
        placed = 0;
    }

    // Places a shown run with its stored top, bottom and left; returns its
    // moved top (runY is then its moved bottom). A block start with runs
    // still pending drops them and goes back to the snapshot;
    // restoreBorderLine: whether the border line goes back with it (the
    // drawing) or stays (the search).
    short Place(short top, short bottom, short left, bool blockStart, bool lead, CTextArray& pending,
                bool restoreBorderLine)
    {
        if (blockStart) {
            col2Seen = 0;
            if (!pending.IsEmpty()) {
                placed = snap.placed;
                prevTop = snap.prevTop;
                prevBottom = snap.prevBottom;
                hiddenTop = snap.hiddenTop;
                runY = snap.runY;
                if (restoreBorderLine)
                    borderLine = snap.borderLine;
                pending.RemoveAll();
                if (top > blockTop) {
                    placed = 0;
                    runY = static_cast<short>(borderLine + 139);
                }
            } else {
                const short least = prevTop < lowestTop ? prevTop : lowestTop;
                prevTop = lowestTop = least;
                if (lastBottom > lowestBottom) {
                    runY = static_cast<short>(runY + lowestBottom - lastBottom);
                    if (prevBottom != tm)
                        prevBottom = lowestBottom;
                } else {
                    lowestBottom = prevBottom;
                }
                snap = Snapshot{placed, prevTop, prevBottom, hiddenTop, runY, borderLine};
            }
        }
        if (left < col3)
            col3Seen = 0;
        if (top > blockTop) {
            ClearPrevious();
            ClearLowest();
        }
        int gap;
        if (placed == 1)
            gap = top - prevBottom;
        else if (prevBottom == tm)
            gap = -200;
        else if ((left > col2 && col2Seen == 0) || (left > col3 && col3Seen == 0))
            gap = prevTop - prevBottom;
        else
            gap = hiddenTop - prevBottom;
        prevTop = top;
        prevBottom = bottom;
        lastBottom = bottom;
        if (blockStart)
            blockTop = top;
        runY = static_cast<short>(runY + gap);
        if (left > col2)
            col2Seen = 1;
        if (left > col3)
            col3Seen = 1;
        short movedTop = runY;
        runY = static_cast<short>(runY + (bottom - top));
        if (top < lowestTop)
            lowestTop = top;
        if (bottom < lowestBottom)
            lowestBottom = bottom;
        if (lead) {
            // The official report's leading portrait pages keep their places.
            movedTop = top;
            runY = bottom;
        }
        placed = 1;
        return movedTop;
    }

    // Moves a shown border with its stored y1, y2 under the runs placed so
    // far; its top (side 0) or bottom line becomes the border line.
    BorderPlace PlaceBorder(short y1, short y2, bool topSide)
    {
        const short newY2 = static_cast<short>(runY + (y2 - prevBottom));
        const short newY1 = static_cast<short>(newY2 - (y2 - y1));
        borderLine = topSide ? newY1 : newY2;
        return {newY1, newY2};
    }
};

} // namespace klr

// What a tech-20 repagination walk meets of the layout codes as it reads a
// stored page: the code entering the page, the runs at which the code
// changes, and how far it read the page as a walk of the codes reads it
// (record by record from the page's start, each run's layout byte taken).
// The report object (CKlRepObj20) starts and ends each page; the walk
// hands it every record it reads.
#pragma once
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace klr {

struct WalkedCodes {
    // One stored page as the walk met it.
    struct Page {
        int number = 0; // 0 for none
        short entry = 0;
        int start = 0, end = 0; // the page's stored range
        int frontier = 0; // the head of the next record the codes' walk reads there
        std::vector<std::pair<int, short>> changes; // heads, in rising order, with the new code
        // The code at body offset offset, when the walk read that far: the
        // code after the runs whose heads lie before offset.
        bool Find(int offset, short& code) const
        {
            if (offset < start || offset > frontier)
                return false;
            const auto after = std::lower_bound(changes.begin(), changes.end(), offset,
                                                [](const std::pair<int, short>& c, int x) { return c.first < x; });
            code = after == changes.begin() ? entry : std::prev(after)->second;
            return true;
        }
    };

    // The walk read the record at body offset start, of which a walk of the
    // codes goes on at next (run: a text run the parser took; code: its
    // layout code where its record holds one).
    void Read(int start, int next, bool run, const short* code)
    {
        if (!exact)
            return;
        if (start != this->next) {
            exact = false;
            return;
        }
        if (run && code && *code != this->code) {
            this->code = *code;
            pages[0].changes.emplace_back(start, this->code);
        }
        this->next = next;
        pages[0].frontier = next;
    }

    Page pages[2]; // the page being walked, the one before
    bool exact = false; // the walk reads the page as the codes are read
    int next = 0; // where the codes' walk goes on
    short code = 0; // the code there
};

} // namespace klr

#pragma once

#include <QString>
#include <vector>

// Entries laid end to end in one text, each ended by a NUL; start[i] is entry i's first
// character and start.back() the text's end. Marks in `hit` every entry that contains `query`
// (which holds no NUL, so no match spans two entries). One pass over the text, the hits taken
// in order, so a query that finds nearly every entry costs no more than one that finds few.
inline void markEntriesContaining(const QString &blob, const std::vector<int> &start, const QString &query,
                                  std::vector<char> &hit)
{
    size_t entry = 0;
    qsizetype from = 0;
    while ((from = blob.indexOf(query, from)) >= 0) {
        while (qsizetype(start[entry + 1]) <= from)
            ++entry;
        hit[entry] = 1;
        from = start[entry + 1]; // on to the next entry
    }
}

#pragma once

#include <QAbstractListModel>
#include <algorithm>
#include <vector>

// A list model whose rows are worked out again as a whole (a filter, a tab) and handed over in
// one step. Rows that stand where rows stood are redrawn in place and only the tail is inserted
// or removed, so a view keeps the row items it has: a keystroke creates no new row items.
class InPlaceListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Puts `next` in place of `rows`; true when the count changed.
    template<typename T, typename Same>
    bool replaceRows(std::vector<T> &rows, std::vector<T> next, Same same)
    {
        const int before = int(rows.size());
        const int after = int(next.size());
        const int common = std::min(before, after);
        int first = 0;
        while (first < common && same(rows[size_t(first)], next[size_t(first)]))
            ++first;
        int last = common - 1;
        while (last >= first && same(rows[size_t(last)], next[size_t(last)]))
            --last;
        if (after < before) {
            beginRemoveRows({}, after, before - 1);
            rows.resize(size_t(after));
            endRemoveRows();
        }
        for (int i = first; i <= last; ++i)
            rows[size_t(i)] = next[size_t(i)];
        if (first <= last)
            emit dataChanged(index(first), index(last));
        if (after > before) {
            beginInsertRows({}, before, after - 1);
            rows.insert(rows.end(), next.begin() + before, next.end());
            endInsertRows();
        }
        return after != before;
    }
};

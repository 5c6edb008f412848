// The search over entries laid end to end: which entries hold the query, at the text's ends,
// in empty entries and with several hits in one entry.
#include "core/blob_search.h"

#include <QTest>

// Each row writes the entries into one string, each followed by a NUL character, and expects
// exactly the indices of the entries whose own text holds the query.
class BlobSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void marksEntriesContaining_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("hits");
        const QStringList some{"ann", "", "banana", "x", "nan"};
        QTest::newRow("several hits in one entry, and the last") << some << "an" << QList<int>{0, 2, 4};
        QTest::newRow("the first only") << some << "ann" << QList<int>{0};
        QTest::newRow("whole entry") << some << "x" << QList<int>{3};
        QTest::newRow("next to an empty entry") << QStringList{"", "", "ab"} << "b" << QList<int>{2};
        QTest::newRow("every entry") << QStringList{"a", "a", "a"} << "a" << QList<int>{0, 1, 2};
        // The blob reads a, b, NUL, c, d, NUL, so "bc" never occurs; a match that ran across the
        // separator would add index 0 or 1 here.
        QTest::newRow("not across two entries") << QStringList{"ab", "cd"} << "bc" << QList<int>{};
        QTest::newRow("longer than any entry") << some << "bananas" << QList<int>{};
    }
    void marksEntriesContaining()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, query);
        QFETCH(QList<int>, hits);
        QString blob;
        std::vector<int> start;
        for (const QString &e : entries) {
            // start gets each entry's offset plus one closing offset equal to the blob's length,
            // so entry i spans start[i] up to start[i+1], its NUL included; for {"ab","cd"} that
            // is 0, 3, 6.
            start.push_back(int(blob.size()));
            blob += e;
            blob += QChar(0);
        }
        start.push_back(int(blob.size()));
        // One flag per entry, all clear, for markEntriesContaining to set.
        std::vector<char> hit(size_t(entries.size()), 0);
        markEntriesContaining(blob, start, query, hit);
        QList<int> found;
        for (size_t i = 0; i < hit.size(); ++i)
            if (hit[i])
                found << int(i);
        QCOMPARE(found, hits);
    }
};

QTEST_GUILESS_MAIN(BlobSearchTest)
#include "test_blob_search.moc"

/*
 * Checks jsonslices::read, which delivers the list under a reply's data key in slices of a
 * requested size, against reading the same body whole. Two whole reads serve as references.
 * lenient goes through ApiClient::decode and reply::listUnderData. strict parses with
 * QJsonDocument and throws ShapeError unless data is a list. whole and sliced run a read and fold
 * the list or the exception text into an Outcome, so the slot can demand identical elements and
 * identical error text for slice sizes 1, 2, 3 and 2048. The last two slots check the slice sizes
 * themselves and jsonslices::endsWhole on complete and truncated values.
 */
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/json_slices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>

namespace {
// The two whole-document reads the replies use: a list reply (absent or null `data` is an
// empty list) and the contacts reply (a list under `data` or nothing).
QJsonArray lenient(const QByteArray &bytes)
{
    return reply::listUnderData(ApiClient::decode(bytes));
}

QJsonArray strict(const QByteArray &bytes)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // A parse failure or a non-object top level yields Undefined, so a malformed body, a null data
    // and a missing data all end in the same ShapeError below.
    const QJsonValue data = err.error == QJsonParseError::NoError && doc.isObject() ? doc.object().value(QLatin1String("data"))
                                                                                    : QJsonValue(QJsonValue::Undefined);
    if (!data.isArray())
        throw ShapeError(QStringLiteral("no list under data"));
    return data.toArray();
}

// The list, or the error's text prefixed with "error: ".
struct Outcome
{
    QJsonArray list;
    QString error;
    // The element count of each slice in arrival order; whole reads leave it empty.
    QList<qsizetype> slices;
};

// Turns a thrown exception into its what() text so refusals compare as strings; on error the list
// stays empty.
Outcome whole(const QByteArray &bytes, const jsonslices::WholeRead &read)
{
    Outcome o;
    try {
        o.list = read(bytes);
    } catch (const std::exception &e) {
        o.error = QString::fromUtf8(e.what());
    }
    return o;
}

Outcome sliced(const QByteArray &bytes, const jsonslices::WholeRead &read, qsizetype size)
{
    Outcome o;
    // -1 means the length callback never ran; any length it reports must equal the number of
    // elements actually delivered.
    qsizetype told = -1;
    try {
        jsonslices::read(
            bytes, read,
            [&o](const QJsonArray &slice) {
                // Records each slice's size and appends its elements, so afterwards the list holds
                // every element in order.
                o.slices << slice.size();
                for (const QJsonValue &v : slice)
                    o.list.append(v);
            },
            size, [&told](qsizetype n) { told = n; });
        // The length told beforehand, when the list was read in slices, is the list's.
        if (told >= 0 && told != o.list.size())
            o.error = QStringLiteral("told %1 elements, read %2").arg(told).arg(o.list.size());
    } catch (const std::exception &e) {
        o.error = QString::fromUtf8(e.what());
        // Elements delivered before a failure are dropped, so a sliced refusal matches a whole
        // refusal, which delivers nothing.
        o.list = {};
    }
    return o;
}

// What the list reply's whole read finds: the count, or -1 when it refuses.
int wholeCount(const QByteArray &bytes)
{
    const Outcome o = whole(bytes, lenient);
    // Rows whose acceptance depends on how decode treats odd input use this, so that their
    // expected count is whatever the whole read gives and only agreement with the slices is
    // tested.
    return o.error.isEmpty() ? int(o.list.size()) : -1;
}

QByteArray nested(int depth)
{
    // With depth 2 this builds {"data":[1,[[]],2]}; for any depth the list has three elements, the
    // middle one nested depth levels deep.
    return "{\"data\":[1," + QByteArray(depth, '[') + QByteArray(depth, ']') + ",2]}";
}
} // namespace

class JsonSlicesTest : public QObject
{
    Q_OBJECT
private slots:
    // Every reply reads alike through slices and as one document: the same elements in the
    // same order, or the same refusal. `count` is what the list reply's read finds (-1: refused).
    void slicesAgreeWithTheWholeDocument_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << QByteArray("{\"data\":[1,2,3,4,5]}") << 5;
        // Escaped quotes and backslashes must not end a string early; the last string holds a
        // quote followed by a closing bracket.
        QTest::newRow("escaped quotes and backslashes")
            << QByteArray("{\"data\":[{\"n\":\"a\\\"b\"},{\"n\":\"c\\\\\"},\"\\\\\\\"\",  \"x\\\\\\\\\",5,\"\\\"]\"]}") << 6;
        QTest::newRow("brackets and commas in strings") << QByteArray("{\"data\":[\"[\",\"]\",\"{\",\"}\",\",\",\"\\\"],[\",\"a,]b\"]}") << 7;
        QTest::newRow("unicode escapes, surrogate pairs")
            << QByteArray("{\"data\":[\"\\u00e9\",\"\\ud83d\\ude00\",\"\\u005b\\u005d\",{\"k\\u0022\":\"\\u002c\"},\"é😀\"]}") << 5;
        QTest::newRow("nested elements")
            << QByteArray("{\"data\":[{\"a\":[1,[2,{\"b\":[3]}]],\"c\":{\"d\":{}}},[[],[{}]],[1,2],{\"x\":\"]\"}]}") << 4;
        // Only the top-level data key counts: the ones nested in meta and inside more are ignored,
        // while the keys around it must still parse.
        QTest::newRow("keys before and after")
            << QByteArray("{\"meta\":{\"data\":[9,9]},\"total\":3,\"data\":[1,2,3],\"next\":\"[x]\",\"more\":[{\"data\":1}]}") << 3;
        QTest::newRow("whitespace everywhere")
            << QByteArray(" \n{ \"data\" \t: [ 1 ,\r\n 2 , { \"a\" : [ ] } \n, \"s\" ] , \"x\" : null } \n") << 4;
        QTest::newRow("empty list") << QByteArray("{\"data\":[]}") << 0;
        QTest::newRow("empty list with spaces") << QByteArray("{\"data\":[ \n ]}") << 0;
        // With slices of two, four elements end exactly on a slice boundary.
        QTest::newRow("four, a boundary at the end") << QByteArray("{\"data\":[1,2,3,4]}") << 4;
        QTest::newRow("one element") << QByteArray("{\"data\":[{\"id\":1}]}") << 1;
        QTest::newRow("key written with an escape") << QByteArray("{\"d\\u0061ta\":[1,2,3]}") << 3;
        QTest::newRow("nested deep, read whole") << nested(700) << 3;
        // lenient reads null or missing data as an empty list (count 0), while strict refuses
        // both; each sliced read is compared only with the whole read of its own kind.
        QTest::newRow("null data") << QByteArray("{\"data\":null}") << 0;
        QTest::newRow("no data") << QByteArray("{\"other\":[1]}") << 0;
        // Which duplicate wins is left to decode; the sliced reads only have to give the same
        // answer.
        QTest::newRow("duplicate data keys") << QByteArray("{\"data\":[1,2],\"data\":[3,4,5]}")
                                             << wholeCount("{\"data\":[1,2],\"data\":[3,4,5]}");
        QTest::newRow("duplicate, one escaped") << QByteArray("{\"data\":[1,2,3],\"d\\u0061ta\":[4]}")
                                                << wholeCount("{\"data\":[1,2,3],\"d\\u0061ta\":[4]}");

        QTest::newRow("data an object") << QByteArray("{\"data\":{\"a\":[1,2]}}") << -1;
        QTest::newRow("data a text") << QByteArray("{\"data\":\"[1,2]\"}") << -1;
        // A malformed element after the first slices must still refuse the whole body, with the
        // slices already delivered discarded by sliced().
        QTest::newRow("malformed element in a later slice") << QByteArray("{\"data\":[1,2,3,4,{\"a\":}]}") << -1;
        QTest::newRow("unknown escape in a later slice") << QByteArray("{\"data\":[1,2,3,4,\"a\\qb\"]}")
                                                         << wholeCount("{\"data\":[1,2,3,4,\"a\\qb\"]}");
        QTest::newRow("control character in a string") << QByteArray("{\"data\":[1,2,3,\"a\tb\"]}")
                                                        << wholeCount("{\"data\":[1,2,3,\"a\tb\"]}");
        QTest::newRow("two commas after a boundary") << QByteArray("{\"data\":[1,2,,]}") << -1;
        QTest::newRow("bad number") << QByteArray("{\"data\":[1,2,3,01]}") << -1;
        QTest::newRow("two values without a comma") << QByteArray("{\"data\":[1,2,3 4]}") << -1;
        // A comma before the closing bracket is refused, whether or not it falls right after a
        // slice boundary, as in the next row.
        QTest::newRow("trailing comma") << QByteArray("{\"data\":[1,2,3,4,]}") << -1;
        QTest::newRow("trailing comma after a boundary") << QByteArray("{\"data\":[1,2,]}") << -1;
        QTest::newRow("empty element") << QByteArray("{\"data\":[1,2,,3]}") << -1;
        QTest::newRow("leading comma") << QByteArray("{\"data\":[,1]}") << -1;
        QTest::newRow("mismatched brackets in an element") << QByteArray("{\"data\":[1,[2},3]}") << -1;
        // Anything other than whitespace after the closing brace is refused, even though the list
        // itself was complete.
        QTest::newRow("trailing garbage") << QByteArray("{\"data\":[1,2,3]} x") << -1;
        QTest::newRow("a second document") << QByteArray("{\"data\":[1,2,3]}{}") << -1;
        QTest::newRow("extra closing brace") << QByteArray("{\"data\":[1,2,3]}}") << -1;
        // Errors outside the list, after it or before it, refuse the body as well.
        QTest::newRow("malformed rest after the list") << QByteArray("{\"data\":[1,2,3],\"x\":[}") << -1;
        QTest::newRow("malformed rest before the list") << QByteArray("{\"x\":tru,\"data\":[1,2,3]}") << -1;
        QTest::newRow("trailing comma in the object") << QByteArray("{\"data\":[1,2,3],}") << -1;
        QTest::newRow("key without a colon") << QByteArray("{\"data\" [1,2,3]}") << -1;
        QTest::newRow("cut off in a string") << QByteArray("{\"data\":[1,2,\"ab") << -1;
        QTest::newRow("cut off in the list") << QByteArray("{\"data\":[1,2,3,4") << -1;
        QTest::newRow("cut off after the list") << QByteArray("{\"data\":[1,2,3,4]") << -1;
        // The top level must be an object.
        QTest::newRow("a list at the top") << QByteArray("[1,2,3]") << -1;
        QTest::newRow("a text at the top") << QByteArray("\"data\"") << -1;
        QTest::newRow("nothing") << QByteArray() << -1;
        QTest::newRow("invalid UTF-8 in an element") << QByteArray("{\"data\":[1,\"\xff\xfe\",3]}")
                                                     << wholeCount("{\"data\":[1,\"\xff\xfe\",3]}");
    }
    void slicesAgreeWithTheWholeDocument()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        const Outcome lenientWhole = whole(body, lenient);
        // For refused rows only the refusal matters, so the list size is mapped to -1.
        QCOMPARE(count < 0 ? -1 : int(lenientWhole.list.size()), count);
        // A whole lenient read succeeds exactly when count is non-negative.
        QCOMPARE(lenientWhole.error.isEmpty(), count >= 0);
        const Outcome strictWhole = whole(body, strict);
        // Sizes 1 and 2 put boundaries between nearly every element; 2048 exceeds every body here,
        // so the list arrives in one slice.
        for (const qsizetype size : {1, 2, 3, 2048}) {
            // Pairs each read with its own whole result, keeping lenient and strict apart where
            // they treat null or missing data differently.
            for (const auto &[read, expected] : {std::pair{&lenient, &lenientWhole}, std::pair{&strict, &strictWhole}}) {
                const Outcome got = sliced(body, read, size);
                QCOMPARE(got.error, expected->error);
                QCOMPARE(got.list, expected->list);
            }
        }
    }

    // The list comes in slices of the size asked, none for an empty list's elements.
    void theListComesInSlices_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<qsizetype>>("slices");
        // Commas and brackets inside a nested object or a string do not split elements: five
        // elements in slices of two give 2, 2 and 1.
        QTest::newRow("five by two") << QByteArray("{\"data\":[1,{\"a\":[2,3]},\"4,5\",4,5]}") << QList<qsizetype>{2, 2, 1};
        QTest::newRow("four by two") << QByteArray("{\"x\":1,\"data\":[1,2,3,4],\"y\":[5]}") << QList<qsizetype>{2, 2};
        // An empty list still yields one slice, recorded with size 0.
        QTest::newRow("empty") << QByteArray("{\"data\":[]}") << QList<qsizetype>{0};
    }
    void theListComesInSlices()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<qsizetype>, slices);
        QCOMPARE(sliced(body, lenient, 2).slices, slices);
    }

    // A body cut short never counts as whole, wherever the cut falls; a whole one does, with
    // any whitespace after it.
    void endsWholeOnlyWhenTheValueCloses()
    {
        // The strings hold escaped quotes, brackets and a surrogate pair, so the prefix loop below
        // also cuts inside strings and escapes.
        const QByteArray body = "{\"data\":[{\"n\":\"a\\\"}],b\",\"t\":[\"x\",{\"u\":\"\\ud83d\\ude00\"}]},2,[]],\"z\":null}";
        QVERIFY(jsonslices::endsWhole(body));
        QVERIFY(jsonslices::endsWhole(body + " \r\n\t"));
        // Whitespace alone counts as whole.
        QVERIFY(jsonslices::endsWhole("  "));
        // Every proper prefix, wherever it stops, must count as incomplete.
        for (qsizetype cut = 1; cut < body.size(); ++cut)
            QVERIFY2(!jsonslices::endsWhole(body.left(cut)), body.left(cut).constData());
        // Trailing non-whitespace, including a second document, makes the buffer not whole.
        QVERIFY(!jsonslices::endsWhole(body + "x"));
        QVERIFY(!jsonslices::endsWhole(body + "{}"));
        // Top-level scalars count once complete: true and a closed string do, while tru and an
        // unclosed string do not.
        QVERIFY(jsonslices::endsWhole("true"));
        QVERIFY(jsonslices::endsWhole("\"a\""));
        QVERIFY(!jsonslices::endsWhole("tru"));
        QVERIFY(!jsonslices::endsWhole("\"a"));
        QVERIFY(!jsonslices::endsWhole("<html>"));
    }
};

QTEST_GUILESS_MAIN(JsonSlicesTest)
#include "test_json_slices.moc"

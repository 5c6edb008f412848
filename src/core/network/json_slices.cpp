#include "core/network/json_slices.h"

#include "core/network/api_error.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cstring>
#include <vector>

namespace jsonslices {

namespace {

// Qt's parser refuses values nested deeper than its limit; a slice holds its elements one level
// less deep than the whole document does, so a list that nests near that limit is read whole.
constexpr int kSliceDepthLimit = 512;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A slice of the list: the text between two cuts, brackets not included.
struct Span
{
    qsizetype from, to;
};

class Scanner
{
public:
    explicit Scanner(const QByteArray &bytes) : p(bytes.constData()), n(bytes.size()) {}

    qsizetype space(qsizetype i) const
    {
        while (i < n && isSpace(p[i]))
            ++i;
        return i;
    }

    // `i` at a quote; just past the closing quote, or -1 when the string does not end. Quotes
    // are found with memchr (texts are long, quotes few); one after an odd run of backslashes
    // is escaped.
    qsizetype string(qsizetype i) const
    {
        for (qsizetype from = i + 1; from < n;) {
            const void *hit = std::memchr(p + from, '"', size_t(n - from));
            if (!hit)
                return -1;
            const qsizetype q = static_cast<const char *>(hit) - p;
            qsizetype slashes = 0;
            while (p[q - 1 - slashes] == '\\') // stops at the opening quote at the latest
                ++slashes;
            if (slashes % 2 == 0)
                return q + 1;
            from = q + 1;
        }
        return -1;
    }

    // `i` at a value; just past it, or -1 when it does not end. Brackets are counted whatever
    // their kind: telling them apart is the parser's work. With `cuts`, the value's own list is
    // cut into slices in the same pass: after every sliceSize-th comma between its elements
    // (`elements` counts those commas).
    qsizetype value(qsizetype i, int *maxDepth, std::vector<Span> *cuts = nullptr, qsizetype sliceSize = 0,
                    qsizetype *elements = nullptr) const
    {
        if (i >= n)
            return -1;
        if (p[i] == '"')
            return string(i);
        if (p[i] == '{' || p[i] == '[') {
            int depth = 0;
            qsizetype from = i + 1, commas = 0;
            for (; i < n; ++i) {
                const char c = p[i];
                if (c == '"') {
                    i = string(i);
                    if (i < 0)
                        return -1;
                    --i;
                } else if (c == '{' || c == '[') {
                    *maxDepth = std::max(*maxDepth, ++depth);
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) {
                        if (cuts)
                            cuts->push_back({from, i});
                        return i + 1;
                    }
                } else if (c == ',' && cuts && depth == 1) {
                    ++*elements;
                    if (++commas == sliceSize) {
                        cuts->push_back({from, i});
                        from = i + 1;
                        commas = 0;
                    }
                }
            }
            return -1;
        }
        const qsizetype from = i;
        while (i < n && !isSpace(p[i]) && p[i] != ',' && p[i] != '}' && p[i] != ']')
            ++i;
        return i > from ? i : -1;
    }

    static bool isData(QByteArrayView quoted)
    {
        if (quoted == "\"data\"")
            return true;
        if (!quoted.contains('\\'))
            return false;
        const QJsonDocument key = QJsonDocument::fromJson("[" + quoted.toByteArray() + "]");
        return key.isArray() && key.array().first().toString() == QLatin1String("data");
    }

    // The span of the list under the top-level `data` key, when the document is an object with
    // that key once and its value is a list, and that list's slices; false for anything else.
    bool findList(qsizetype *begin, qsizetype *end, qsizetype sliceSize, std::vector<Span> *spans,
                  qsizetype *elements) const
    {
        qsizetype i = space(0);
        if (i >= n || p[i] != '{')
            return false;
        ++i;
        bool found = false;
        int depth = 0;
        for (;;) {
            i = space(i);
            if (i < n && p[i] == '}')
                break;
            if (i >= n || p[i] != '"')
                return false;
            const qsizetype key = i;
            i = string(i);
            if (i < 0)
                return false;
            const QByteArrayView quoted(p + key, i - key);
            i = space(i);
            if (i >= n || p[i] != ':')
                return false;
            const qsizetype at = space(i + 1);
            int valueDepth = 0;
            const bool data = isData(quoted);
            if (data && found)
                return false; // which one counts is the parser's to say
            const bool list = data && at < n && p[at] == '[';
            i = list ? value(at, &valueDepth, spans, sliceSize, elements) : value(at, &valueDepth);
            if (i < 0)
                return false;
            if (data) {
                found = true;
                *begin = at;
                *end = i;
                depth = valueDepth;
            }
            i = space(i);
            if (i < n && p[i] == ',') {
                ++i;
                continue;
            }
            if (i < n && p[i] == '}')
                break;
            return false;
        }
        return found && p[*begin] == '[' && depth <= kSliceDepthLimit;
    }

    const char *p;
    qsizetype n;
};

} // namespace

bool endsWhole(const QByteArray &bytes)
{
    const Scanner s(bytes);
    qsizetype i = s.space(0);
    if (i >= s.n)
        return true;
    if (bytes[i] != '{' && bytes[i] != '[') {
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &err);
        return err.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
    }
    int depth = 0;
    i = s.value(i, &depth);
    return i >= 0 && s.space(i) == s.n;
}

void read(const QByteArray &bytes, const WholeRead &whole, const SliceSink &take, qsizetype sliceSize,
          const std::function<void(qsizetype)> &sized)
{
    const Scanner s(bytes);
    qsizetype begin = 0, end = 0, elements = 0;
    std::vector<Span> spans;
    if (!s.findList(&begin, &end, sliceSize, &spans, &elements)) {
        take(whole(bytes));
        return;
    }
    {
        // Everything but the list, judged as the whole read judges it.
        QByteArray rest;
        rest.reserve(bytes.size() - (end - begin) + 2);
        rest.append(bytes.constData(), begin).append("[]").append(bytes.constData() + end, bytes.size() - end);
        if (!whole(rest).isEmpty()) {
            take(whole(bytes));
            return;
        }
    }
    const auto refuse = [&] {
        whole(bytes); // throws what the whole read throws
        throw ShapeError(QStringLiteral("The reply's list does not parse."));
    };

    const qsizetype last = end - 1; // the closing bracket
    // A slice cut at a comma holds an element at least: "[]" would pass over an empty one (and
    // after a cut, an empty tail is a trailing comma). Only a list without cuts may be empty.
    if (spans.size() > 1)
        for (const Span &span : spans)
            if (s.space(span.from) >= span.to)
                refuse();

    if (sized)
        sized(s.space(begin + 1) < last ? elements + 1 : 0);
    QByteArray slice;
    for (const Span &span : spans) {
        slice.resize(0); // keeps its room for the next slice
        slice.reserve(span.to - span.from + 2);
        slice.append('[').append(bytes.constData() + span.from, span.to - span.from).append(']');
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(slice, &err);
        if (err.error != QJsonParseError::NoError || !doc.isArray())
            refuse();
        take(doc.array());
    }
}

} // namespace jsonslices

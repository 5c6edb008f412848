/*
 * Turns the contacts reply into a Book and answers the list's questions from it without scanning
 * each contact's text on every keystroke. fromJson reads the records one by one, while a TextPool
 * shares repeated source strings and tag lists. The Book constructor then makes one pass to count
 * sources and map each tag occurrence to a bucket. The same pass builds lower-cased name and phone
 * blobs for matchMask and collects the sort keys for the name and recent orders. visible and
 * groups combine those orders and buckets with the search mask, and the remaining helpers build
 * labels, tones, paste-import recipients and request bodies.
 */
#include "ui/contacts/contacts_logic.h"

#include "core/blob_search.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace contacts {

namespace {
// Renders any JSON scalar as text: a string as it is, missing or null as empty, and a whole double
// inside the bound as an integer, so 1234567.0 gives "1234567" rather than the "1.23457e+06" that
// QString::number(double) prints.
QString text(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isUndefined() || v.isNull())
        return {};
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    return v.toVariant().toString();
}

// Only a finite, whole JSON number inside the same bound counts as an id, so the string "42" or
// the number 4.5 gives nothing.
std::optional<qint64> integerId(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 9007199254740992.0)
        return std::nullopt;
    return qint64(d);
}

const QString kUngrouped = QStringLiteral("Ungrouped");
} // namespace

bool blankName(QStringView name)
{
    return name.trimmed().isEmpty();
}

// The five texts are stored end to end and field() slices them back out. For example, name "Ann"
// and phone "555" give m_ends starting {3, 6}, and nameView covers 0..3.
void Contact::setTexts(QStringView name, QStringView phone, QStringView email, QStringView company, QStringView notes)
{
    const std::array<QStringView, 5> parts{name, phone, email, company, notes};
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.size();
    // When every part is empty, the buffer stays cleared with nothing reserved, and all the ends
    // come out zero.
    m_texts.clear();
    if (size > 0) {
        m_texts.reserve(size);
        for (QStringView p : parts)
            m_texts.append(p);
    }
    qsizetype at = 0;
    // A running sum: m_ends[k] is where part k ends, which is also where part k+1 starts.
    for (size_t k = 0; k < m_ends.size(); ++k)
        m_ends[k] = qint32(at += parts[k].size());
}

QString Contact::display() const
{
    const QStringView name = nameView();
    // A name with any non-space character is shown untrimmed, and only a blank name falls back to
    // the phone.
    return (blankName(name) ? phoneView() : name).toString();
}

// The first occurrence of a text is inserted and later ones return that stored copy, so equal
// sources share one QString's data through implicit sharing.
QString TextPool::text(const QJsonValue &v)
{
    const QString t = contacts::text(v);
    auto it = m_texts.constFind(t);
    if (it == m_texts.cend())
        it = m_texts.insert(t, t);
    return it.value();
}

QString TextPool::source(const QJsonValue &v)
{
    static const QString manual = QStringLiteral("manual");
    return v.isUndefined() || v.isNull() ? manual : text(v);
}

QStringList TextPool::tags(const QJsonValue &v)
{
    // Non-arrays and empty arrays both give an empty list and add nothing to the pool.
    if (!v.isArray())
        return {};
    const QJsonArray list = v.toArray();
    if (list.isEmpty())
        return {};
    // m_scratch is reused across calls to build the rendered list, which is then pooled so
    // contacts with identical tag lists share one QStringList.
    m_scratch.clear();
    for (const QJsonValue &t : list)
        m_scratch << text(t);
    auto it = m_lists.constFind(m_scratch);
    if (it == m_lists.cend())
        it = m_lists.insert(m_scratch, m_scratch);
    return it.value();
}

// Uses a pool of its own, so nothing is shared with other contacts.
Contact fromJson(const QJsonObject &r)
{
    TextPool pool;
    return fromJson(r, pool);
}

Contact fromJson(const QJsonObject &r, TextPool &pool)
{
    Contact c;
    c.setTexts(text(r.value(QLatin1String("name"))), text(r.value(QLatin1String("phone"))),
               text(r.value(QLatin1String("email"))), text(r.value(QLatin1String("company"))),
               text(r.value(QLatin1String("notes"))));
    c.id = integerId(r.value(QLatin1String("id")));
    c.source = pool.source(r.value(QLatin1String("source")));
    c.tags = pool.tags(r.value(QLatin1String("tags")));
    const QJsonValue favorite = r.value(QLatin1String("favorite"));
    // Only a JSON true sets favourite; a string or a number leaves it false.
    c.favorite = favorite.isBool() && favorite.toBool();
    const QJsonValue consent = r.value(QLatin1String("consent"));
    // Only the exact strings "opted_in" and "opted_out" change consent, and anything else stays
    // Other.
    if (consent.isString()) {
        const QString s = consent.toString();
        if (s == QLatin1String("opted_in"))
            c.consent = Consent::OptedIn;
        else if (s == QLatin1String("opted_out"))
            c.consent = Consent::OptedOut;
    }
    return c;
}

QString fmt(qint64 n)
{
    // Grouping works on the digits without the sign: -1234567 gives "1234567", commas go in at
    // positions 4 and then 1 to make "1,234,567", and the minus is put back. A length that is a
    // multiple of three gets no leading comma because the loop stops at 0.
    const bool negative = n < 0;
    QString digits = QString::number(n);
    if (negative)
        digits.remove(0, 1);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

// Any source other than "device" or "import", "manual" included, reads as Manual.
QString sourceLabel(const QString &source)
{
    if (source == QLatin1String("device"))
        return QStringLiteral("Phone");
    if (source == QLatin1String("import"))
        return QStringLiteral("Imported");
    return QStringLiteral("Manual");
}

tone::Tone sourceTone(const QString &source)
{
    if (source == QLatin1String("device"))
        return tone::Indigo;
    if (source == QLatin1String("import"))
        return tone::Positive;
    return tone::Violet;
}

tone::Tone consentTone(Consent consent)
{
    switch (consent) {
    case Consent::OptedIn:
        return tone::Positive;
    case Consent::OptedOut:
        return tone::Negative;
    case Consent::Other:
        break;
    }
    return tone::Caution;
}

tone::Tone tagTone(const QString &tag)
{
    // Tags are compared lower-cased, so "VIP" and "vip" share a tone, and unknown or empty tags
    // get Violet.
    const QString t = tag.toLower();
    if (t == QLatin1String("clients"))
        return tone::Indigo;
    if (t == QLatin1String("leads"))
        return tone::Positive;
    if (t == QLatin1String("partners"))
        return tone::Cyan;
    if (t == QLatin1String("vip") || t == QLatin1String("favorite"))
        return tone::Caution;
    if (t == QLatin1String("ungrouped"))
        return tone::Neutral;
    return tone::Violet;
}

QString countLabel(qsizetype count)
{
    // Zero takes the singular as well: "0 contact", "1 contact", "2 contacts".
    return QString::number(count) + (count >= 2 ? QStringLiteral(" contacts") : QStringLiteral(" contact"));
}

// ---- Book

namespace {
// Appends `s` lower-cased; ASCII in place, anything else the slow way.
void appendLower(QString &blob, QStringView s)
{
    // The text is appended first and lowered in place, and the first unit at or above 0x80 undoes
    // the append and lowers the whole piece through toLower instead.
    const qsizetype at = blob.size();
    blob += s;
    QChar *p = blob.data() + at;
    for (qsizetype k = 0; k < s.size(); ++k) {
        const char16_t u = p[k].unicode();
        if (u >= 0x80) {
            blob.truncate(at);
            blob += s.toString().toLower();
            return;
        }
        if (u >= 'A' && u <= 'Z')
            p[k] = QChar(char16_t(u + ('a' - 'A')));
    }
}

// A sort key with its first four code units packed, so most comparisons touch no text.
struct NameKey
{
    // The first four UTF-16 units, the first one in the highest bits, padded with zeros.
    quint64 head;
    QStringView text;
    int index;
};

// Comparing heads as integers orders like comparing the texts' starts: "ab" packs 'a', 'b', 0, 0
// and sorts before "abc" because 0 is below 'c'.
quint64 headOf(QStringView v)
{
    quint64 h = 0;
    for (qsizetype k = 0; k < 4; ++k)
        h = (h << 16) | (k < v.size() ? v[k].unicode() : 0u);
    return h;
}
} // namespace

// One pass over the contacts gathers the counts, the tags, the search blobs and the sort keys.
Book::Book(std::vector<Contact> list) : m_contacts(std::move(list))
{
    const int n = int(m_contacts.size());

    // Tags by first appearance; their bucket numbers follow once they are named in code order.
    QHash<QString, int> seen;
    QStringList distinct;
    std::vector<int> tagIds; // per occurrence: index into `distinct`, -1 for a contact without tags
    tagIds.reserve(size_t(n) * 2);
    // One start per contact plus a final end, so bucketsOf can read [i] and [i+1] for every i.
    m_bucketStart.clear();
    m_bucketStart.reserve(size_t(n) + 1);
    m_bucketStart.push_back(0);

    // The search blobs. A NUL ends each entry, so no query (which holds none) spans two.
    m_nameStart.reserve(size_t(n) + 1);
    m_phoneStart.reserve(size_t(n) + 1);
    m_nameBlob.reserve(qsizetype(n) * 14);
    m_phoneBlob.reserve(qsizetype(n) * 15);
    // The name order's key is the lower-cased display name: the blob's entry when the name
    // shows, else the lower-cased phone, kept aside.
    QStringList phoneKeys;
    // phoneKeyOf gives a contact's slot in phoneKeys, or -1 when its name is shown.
    std::vector<int> phoneKeyOf(size_t(n), -1);

    for (int i = 0; i < n; ++i) {
        const Contact &c = m_contacts[size_t(i)];
        // Only "device" and "import" are counted; every other source counts toward neither total.
        if (c.source == QLatin1String("device"))
            ++m_phoneCount;
        else if (c.source == QLatin1String("import"))
            ++m_importedCount;
        // A contact without tags still takes one slot, -1, which sends it to Ungrouped further
        // down.
        if (c.tags.isEmpty())
            tagIds.push_back(-1);
        for (const QString &t : c.tags) {
            auto it = seen.constFind(t);
            if (it == seen.cend()) {
                it = seen.insert(t, int(distinct.size()));
                distinct << t;
            }
            tagIds.push_back(it.value());
        }
        // After contact i, tagIds.size() is where contact i+1's slots begin.
        m_bucketStart.push_back(int(tagIds.size()));

        // Names "Ann" and "Bo" give the blob "ann\0bo\0" with starts 0 and 4, and the closing
        // start is 7.
        m_nameStart.push_back(int(m_nameBlob.size()));
        appendLower(m_nameBlob, c.nameView());
        m_nameBlob += QChar(0);
        m_phoneStart.push_back(int(m_phoneBlob.size()));
        m_phoneBlob += c.phoneView();
        m_phoneBlob += QChar(0);
        // A blank name sorts by the lower-cased phone, matching what display() shows.
        if (blankName(c.nameView())) {
            phoneKeyOf[size_t(i)] = int(phoneKeys.size());
            phoneKeys << c.phone().toLower();
        }
    }
    m_nameStart.push_back(int(m_nameBlob.size()));
    m_phoneStart.push_back(int(m_phoneBlob.size()));
    m_nameBlob.squeeze();
    m_phoneBlob.squeeze();

    m_groupNames = distinct;
    // QString's operator< compares by UTF-16 code unit.
    std::sort(m_groupNames.begin(), m_groupNames.end());
    // "Ungrouped" is a bucket like any other.
    m_bucketNames = m_groupNames;
    // Ungrouped is inserted at its sorted place only when no contact carries that exact tag;
    // otherwise contacts with that tag share the bucket with untagged ones.
    if (!seen.contains(kUngrouped))
        m_bucketNames.insert(std::lower_bound(m_bucketNames.begin(), m_bucketNames.end(), kUngrouped), kUngrouped);
    QHash<QString, int> bucketOf;
    bucketOf.reserve(m_bucketNames.size());
    for (int b = 0; b < m_bucketNames.size(); ++b)
        bucketOf.insert(m_bucketNames.at(b), b);
    // Maps each distinct tag, in first-appearance order, to its index among the sorted bucket
    // names.
    std::vector<int> bucketOfTag(size_t(distinct.size()));
    for (qsizetype t = 0; t < distinct.size(); ++t)
        bucketOfTag[size_t(t)] = bucketOf.value(distinct.at(t));
    const int ungrouped = bucketOf.value(kUngrouped);
    m_bucketIds.resize(tagIds.size());
    for (size_t k = 0; k < tagIds.size(); ++k)
        m_bucketIds[k] = tagIds[k] < 0 ? ungrouped : bucketOfTag[size_t(tagIds[k])];

    // Name order, stable: equal keys keep the server's order.
    {
        std::vector<NameKey> keys(static_cast<size_t>(n));
        const QStringView names(m_nameBlob);
        for (int i = 0; i < n; ++i) {
            const int pk = phoneKeyOf[size_t(i)];
            // The key is contact i's blob entry without its NUL, or its phone key when the name is
            // blank.
            const QStringView key = pk >= 0 ? QStringView(phoneKeys.at(pk))
                                            : names.mid(m_nameStart[size_t(i)], m_nameStart[size_t(i) + 1] - m_nameStart[size_t(i)] - 1);
            keys[size_t(i)] = NameKey{headOf(key), key, i};
        }
        // The packed heads decide most comparisons, and only equal heads fall back to a full
        // string compare.
        std::stable_sort(keys.begin(), keys.end(), [](const NameKey &a, const NameKey &b) {
            if (a.head != b.head)
                return a.head < b.head;
            return QtPrivate::compareStrings(a.text, b.text) < 0;
        });
        m_nameOrder.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            m_nameOrder[size_t(i)] = keys[size_t(i)].index;
    }

    // Recent order: highest id first, stable; a record without an integer id goes last.
    {
        std::vector<std::pair<qint64, int>> withId;
        withId.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            if (const auto &id = m_contacts[size_t(i)].id)
                withId.emplace_back(*id, i);
        // Sorted by id from highest to lowest, with equal ids keeping book order.
        std::stable_sort(withId.begin(), withId.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        m_recentOrder.clear();
        m_recentOrder.reserve(size_t(n));
        for (const auto &e : withId)
            m_recentOrder.push_back(e.second);
        // Contacts without an id follow in book order.
        for (int i = 0; i < n; ++i)
            if (!m_contacts[size_t(i)].id)
                m_recentOrder.push_back(i);
    }
}

namespace {
// A non-object value gives an empty object through toObject(), so it still adds a contact with
// empty texts and the "manual" source.
void appendContacts(std::vector<Contact> &out, const QJsonArray &list, TextPool &pool)
{
    for (const QJsonValue &v : list)
        out.push_back(fromJson(v.toObject(), pool));
}
} // namespace

Book Book::fromReply(const QJsonArray &data)
{
    std::vector<Contact> list;
    list.reserve(size_t(data.size()));
    TextPool pool;
    appendContacts(list, data, pool);
    return Book(std::move(list));
}

Book Book::fromReply(const QByteArray &reply)
{
    std::vector<Contact> list;
    // One pool spans every slice so sharing covers the whole reply, and the second callback
    // reserves room for the count it is given.
    TextPool pool;
    // Each slice becomes contacts at once; the decoded document never stands whole.
    SessionNotifier::readContacts(
        reply, [&](const QJsonArray &slice) { appendContacts(list, slice, pool); },
        [&list](qsizetype n) { list.reserve(size_t(n)); });
    return Book(std::move(list));
}

QString queryOf(const QString &search)
{
    // "  Ann " becomes "ann"; an all-space search becomes empty, which matchMask treats as
    // matching everyone.
    return search.trimmed().toLower();
}

std::vector<char> Book::matchMask(const QString &query) const
{
    // An empty query marks every contact; otherwise all start unmarked and the two searches set
    // the hits.
    std::vector<char> mask(m_contacts.size(), query.isEmpty() ? 1 : 0);
    if (query.isEmpty())
        return mask;
    if (query.contains(QChar(0))) {
        // Cannot be typed; answer it the slow way rather than across two entries.
        for (size_t i = 0; i < m_contacts.size(); ++i)
            mask[i] = m_contacts[i].name().toLower().contains(query) || m_contacts[i].phoneView().contains(query);
        return mask;
    }
    // Both passes write into the same mask, so a contact found by name or by phone is marked.
    markEntriesContaining(m_nameBlob, m_nameStart, query, mask);
    markEntriesContaining(m_phoneBlob, m_phoneStart, query, mask);
    return mask;
}

std::vector<int> visible(const Book &book, int tab, bool favoritesOnly, const QString &query, Sort sort)
{
    const std::vector<int> &order = sort == Sort::Recent ? book.recentOrder() : book.nameOrder();
    // wanted is consulted only on the Phone and Imported tabs, and the other tabs skip the source
    // test.
    const QLatin1String wanted = tab == Phone ? QLatin1String("device") : QLatin1String("import");
    const bool bySource = tab == Phone || tab == Imported;
    const std::vector<char> found = book.matchMask(query);
    std::vector<int> out;
    out.reserve(order.size());
    // Walking the chosen order means the output is already sorted, and each contact is kept only
    // if it is found, matches the tab's source and, when asked, is a favourite.
    for (int i : order) {
        if (!found[size_t(i)])
            continue;
        const Contact &c = book.at(i);
        if (bySource && c.source != wanted)
            continue;
        if (favoritesOnly && !c.favorite)
            continue;
        out.push_back(i);
    }
    return out;
}

std::vector<Bucket> groups(const Book &book, const QString &query)
{
    std::vector<std::vector<int>> members(size_t(book.bucketNames().size()));
    const std::vector<char> found = book.matchMask(query);
    for (qsizetype i = 0; i < book.size(); ++i) {
        if (!found[size_t(i)])
            continue;
        int count = 0;
        // A contact joins every bucket its tags map to, so one tagged "a" and "b" appears under
        // both, and scanning i upward keeps members in book order.
        const int *ids = book.bucketsOf(i, &count);
        for (int k = 0; k < count; ++k)
            members[size_t(ids[k])].push_back(int(i));
    }
    std::vector<Bucket> out;
    // Empty buckets are dropped, including Ungrouped when every found contact has tags, and the
    // rest keep the sorted bucket-name order.
    for (size_t b = 0; b < members.size(); ++b)
        if (!members[b].empty())
            out.push_back(Bucket{int(b), std::move(members[b])});
    return out;
}

// ---- paste import

std::optional<Recipient> parsePasteLine(QStringView line)
{
    line = line.trimmed();
    if (line.isEmpty())
        return std::nullopt;
    Recipient r;
    QStringView phone = line;
    // With a comma, the text before the first one is the name; without one, the whole line is the
    // phone and the name stays empty.
    if (const qsizetype comma = line.indexOf(QLatin1Char(',')); comma >= 0) {
        r.name = line.left(comma).trimmed().toString();
        phone = line.mid(comma + 1).trimmed();
    }
    r.phone.reserve(phone.size());
    // Spaces, parentheses and hyphens are dropped, and every other character, letters and "+"
    // included, is kept.
    for (const QChar ch : phone) {
        if (ch.isSpace() || ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char('-'))
            continue;
        r.phone.append(ch);
    }
    // Lines with fewer than six kept characters are skipped: "12-34" cleans to "1234" and is
    // rejected.
    if (r.phone.size() < 6)
        return std::nullopt;
    return r;
}

QList<Recipient> parsePaste(const QString &text)
{
    QList<Recipient> out;
    // Split on newline only; a trailing carriage return is removed by the trim in parsePasteLine.
    for (const QStringView line : QStringView(text).tokenize(QLatin1Char('\n'))) {
        if (auto r = parsePasteLine(line))
            out.append(std::move(*r));
    }
    return out;
}

bool enoughDigits(const QString &phone)
{
    int digits = 0;
    for (const QChar ch : phone)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && ++digits >= 6)
            return true;
    return false;
}

// ---- request bodies

namespace {
QJsonArray oneTag(const QString &group)
{
    // A blank group sends an empty array rather than an array holding an empty string.
    const QString t = group.trimmed();
    return t.isEmpty() ? QJsonArray{} : QJsonArray{t};
}
} // namespace

JsonBody addBody(const ContactForm &f)
{
    JsonBody body{{QStringLiteral("name"), f.name.trimmed()},
                  {QStringLiteral("phone"), f.phone.trimmed()},
                  {QStringLiteral("source"), QStringLiteral("manual")},
                  {QStringLiteral("email"), f.email.trimmed()},
                  {QStringLiteral("company"), f.company.trimmed()},
                  {QStringLiteral("notes"), f.notes.trimmed()}};
    // Without a group, tags are left out of the body entirely.
    if (!f.group.trimmed().isEmpty())
        body.add(QStringLiteral("tags"), oneTag(f.group));
    return body;
}

JsonBody editBody(const ContactForm &f)
{
    // Unlike addBody, the phone is not sent and tags are always present, as an empty array when
    // the group is blank.
    return JsonBody{{QStringLiteral("name"), f.name.trimmed()},
                    {QStringLiteral("email"), f.email.trimmed()},
                    {QStringLiteral("company"), f.company.trimmed()},
                    {QStringLiteral("notes"), f.notes.trimmed()},
                    {QStringLiteral("tags"), oneTag(f.group)}};
}

QStringList tagsWithGroup(const QStringList &tags, const QString &group)
{
    QStringList out = tags;
    const QString name = group.trimmed();
    // The name is trimmed before the check, so an existing equal tag is not added twice.
    if (!out.contains(name))
        out << name;
    return out;
}

QString mergeQuestion(qint64 count)
{
    // Only exactly 1 takes the singular: "1 phone number is", "2 phone numbers are".
    return QString::number(count) + QStringLiteral(" phone number") +
           (count == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
           QStringLiteral(" duplicated. Remove the extra copies, keeping the oldest of each?");
}

QString mergedMessage(const QJsonValue &reply)
{
    // A reply that is not an object, or whose "removed" is missing or not a whole number, gets the
    // message without a count.
    const QJsonValue removed = reply.isObject() ? reply.toObject().value(QLatin1String("removed")) : QJsonValue();
    if (const auto n = integerId(removed))
        return QStringLiteral("Removed ") + QString::number(*n) + QStringLiteral(" duplicate(s).");
    return QStringLiteral("Duplicates merged.");
}

} // namespace contacts

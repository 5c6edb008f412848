#include "ui/contacts/contacts_logic.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace contacts {

namespace {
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

QString displayName(const QString &name, const QString &phone)
{
    if (!name.trimmed().isEmpty())
        return name;
    return phone;
}

Contact fromJson(const QJsonObject &r)
{
    Contact c;
    c.id = integerId(r.value(QLatin1String("id")));
    c.name = text(r.value(QLatin1String("name")));
    c.phone = text(r.value(QLatin1String("phone")));
    c.email = text(r.value(QLatin1String("email")));
    c.company = text(r.value(QLatin1String("company")));
    c.notes = text(r.value(QLatin1String("notes")));
    const QJsonValue source = r.value(QLatin1String("source"));
    c.source = source.isUndefined() || source.isNull() ? QStringLiteral("manual") : text(source);
    const QJsonValue tags = r.value(QLatin1String("tags"));
    if (tags.isArray()) {
        const QJsonArray list = tags.toArray();
        c.tags.reserve(list.size());
        for (const QJsonValue &t : list)
            c.tags << text(t);
    }
    c.favorite = r.value(QLatin1String("favorite")) == QJsonValue(true);
    const QJsonValue consent = r.value(QLatin1String("consent"));
    if (consent == QJsonValue(QLatin1String("opted_in")))
        c.consent = Consent::OptedIn;
    else if (consent == QJsonValue(QLatin1String("opted_out")))
        c.consent = Consent::OptedOut;
    c.display = displayName(c.name, c.phone);
    return c;
}

QString fmt(qint64 n)
{
    const bool negative = n < 0;
    QString digits = QString::number(n);
    if (negative)
        digits.remove(0, 1);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString sourceLabel(const QString &source)
{
    if (source == QLatin1String("device"))
        return QStringLiteral("Phone");
    if (source == QLatin1String("import"))
        return QStringLiteral("Imported");
    return QStringLiteral("Manual");
}

QString sourceColor(const QString &source)
{
    if (source == QLatin1String("device"))
        return QStringLiteral("#6366F1");
    if (source == QLatin1String("import"))
        return QStringLiteral("#10B981");
    return QStringLiteral("#8B5CF6");
}

QString consentColor(Consent consent)
{
    switch (consent) {
    case Consent::OptedIn:
        return QStringLiteral("#10B981");
    case Consent::OptedOut:
        return QStringLiteral("#F43F5E");
    case Consent::Other:
        break;
    }
    return QStringLiteral("#F59E0B");
}

QString tagColor(const QString &tag)
{
    const QString t = tag.toLower();
    if (t == QLatin1String("clients"))
        return QStringLiteral("#6366F1");
    if (t == QLatin1String("leads"))
        return QStringLiteral("#10B981");
    if (t == QLatin1String("partners"))
        return QStringLiteral("#22D3EE");
    if (t == QLatin1String("vip") || t == QLatin1String("favorite"))
        return QStringLiteral("#F59E0B");
    if (t == QLatin1String("ungrouped"))
        return QStringLiteral("#64748B");
    return QStringLiteral("#8B5CF6");
}

QString countLabel(qsizetype count)
{
    return QString::number(count) + (count >= 2 ? QStringLiteral(" contacts") : QStringLiteral(" contact"));
}

// ---- Book

Book::Book(std::vector<Contact> list) : m_contacts(std::move(list))
{
    const int n = int(m_contacts.size());

    // Tags by first appearance, then named in code order; "Ungrouped" is a bucket like any other.
    QHash<QString, int> seen;
    QStringList distinct;
    for (const Contact &c : m_contacts) {
        if (c.source == QLatin1String("device"))
            ++m_phoneCount;
        else if (c.source == QLatin1String("import"))
            ++m_importedCount;
        for (const QString &t : c.tags) {
            if (!seen.contains(t)) {
                seen.insert(t, int(distinct.size()));
                distinct << t;
            }
        }
    }
    m_groupNames = distinct;
    std::sort(m_groupNames.begin(), m_groupNames.end());

    m_bucketNames = m_groupNames;
    if (!seen.contains(kUngrouped))
        m_bucketNames.insert(std::lower_bound(m_bucketNames.begin(), m_bucketNames.end(), kUngrouped), kUngrouped);
    QHash<QString, int> bucketOf;
    bucketOf.reserve(m_bucketNames.size());
    for (int i = 0; i < m_bucketNames.size(); ++i)
        bucketOf.insert(m_bucketNames.at(i), i);
    const int ungrouped = bucketOf.value(kUngrouped);

    m_bucketStart.clear();
    m_bucketStart.reserve(size_t(n) + 1);
    m_bucketStart.push_back(0);
    m_bucketIds.reserve(size_t(n) * 2);
    for (const Contact &c : m_contacts) {
        if (c.tags.isEmpty())
            m_bucketIds.push_back(ungrouped);
        for (const QString &t : c.tags)
            m_bucketIds.push_back(bucketOf.value(t));
        m_bucketStart.push_back(int(m_bucketIds.size()));
    }

    // The search blobs. A NUL ends each entry, so no query (which holds none) spans two.
    m_nameStart.reserve(size_t(n) + 1);
    m_phoneStart.reserve(size_t(n) + 1);
    for (const Contact &c : m_contacts) {
        m_nameStart.push_back(int(m_nameBlob.size()));
        m_nameBlob += c.name.toLower();
        m_nameBlob += QChar(0);
        m_phoneStart.push_back(int(m_phoneBlob.size()));
        m_phoneBlob += c.phone;
        m_phoneBlob += QChar(0);
    }
    m_nameStart.push_back(int(m_nameBlob.size()));
    m_phoneStart.push_back(int(m_phoneBlob.size()));
    m_nameBlob.squeeze();
    m_phoneBlob.squeeze();

    m_nameOrder.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_nameOrder[size_t(i)] = i;
    m_recentOrder = m_nameOrder;
    {
        std::vector<QString> keys;
        keys.reserve(size_t(n));
        for (const Contact &c : m_contacts)
            keys.push_back(c.display.toLower());
        // Stable: equal keys keep the server's order.
        std::stable_sort(m_nameOrder.begin(), m_nameOrder.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }
    // Highest id first; a record without an integer id goes last.
    std::stable_sort(m_recentOrder.begin(), m_recentOrder.end(), [this](int a, int b) {
        const auto &x = m_contacts[size_t(a)].id;
        const auto &y = m_contacts[size_t(b)].id;
        if (!x || !y)
            return bool(x) && !y;
        return *x > *y;
    });
}

Book Book::fromReply(const QJsonArray &data)
{
    std::vector<Contact> list;
    list.reserve(size_t(data.size()));
    for (const QJsonValue &v : data)
        list.push_back(fromJson(v.toObject()));
    return Book(std::move(list));
}

QString queryOf(const QString &search)
{
    return search.trimmed().toLower();
}

void Book::markHits(const QString &blob, const std::vector<int> &start, const QString &query, std::vector<char> &mask)
{
    qsizetype from = 0;
    while ((from = blob.indexOf(query, from)) >= 0) {
        const auto next = std::upper_bound(start.begin(), start.end(), int(from));
        const size_t i = size_t(next - start.begin()) - 1;
        mask[i] = 1;
        from = *next; // on to the next contact
    }
}

std::vector<char> Book::matchMask(const QString &query) const
{
    std::vector<char> mask(m_contacts.size(), query.isEmpty() ? 1 : 0);
    if (query.isEmpty())
        return mask;
    if (query.contains(QChar(0))) {
        // Cannot be typed; answer it the slow way rather than across two entries.
        for (size_t i = 0; i < m_contacts.size(); ++i)
            mask[i] = m_contacts[i].name.toLower().contains(query) || m_contacts[i].phone.contains(query);
        return mask;
    }
    markHits(m_nameBlob, m_nameStart, query, mask);
    markHits(m_phoneBlob, m_phoneStart, query, mask);
    return mask;
}

std::vector<int> visible(const Book &book, int tab, bool favoritesOnly, const QString &query, Sort sort)
{
    const std::vector<int> &order = sort == Sort::Recent ? book.recentOrder() : book.nameOrder();
    const QLatin1String wanted = tab == Phone ? QLatin1String("device") : QLatin1String("import");
    const bool bySource = tab == Phone || tab == Imported;
    const std::vector<char> found = book.matchMask(query);
    std::vector<int> out;
    out.reserve(order.size());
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
        const int *ids = book.bucketsOf(i, &count);
        for (int k = 0; k < count; ++k)
            members[size_t(ids[k])].push_back(int(i));
    }
    std::vector<Bucket> out;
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
    if (const qsizetype comma = line.indexOf(QLatin1Char(',')); comma >= 0) {
        r.name = line.left(comma).trimmed().toString();
        phone = line.mid(comma + 1).trimmed();
    }
    r.phone.reserve(phone.size());
    for (const QChar ch : phone) {
        if (ch.isSpace() || ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char('-'))
            continue;
        r.phone.append(ch);
    }
    if (r.phone.size() < 6)
        return std::nullopt;
    return r;
}

QList<Recipient> parsePaste(const QString &text)
{
    QList<Recipient> out;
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
    if (!f.group.trimmed().isEmpty())
        body.add(QStringLiteral("tags"), oneTag(f.group));
    return body;
}

JsonBody editBody(const ContactForm &f)
{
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
    if (!out.contains(name))
        out << name;
    return out;
}

QString mergeQuestion(qint64 count)
{
    return QString::number(count) + QStringLiteral(" phone number") +
           (count == 1 ? QStringLiteral(" is") : QStringLiteral("s are")) +
           QStringLiteral(" duplicated. Remove the extra copies, keeping the oldest of each?");
}

QString mergedMessage(const QJsonValue &reply)
{
    const QJsonValue removed = reply.isObject() ? reply.toObject().value(QLatin1String("removed")) : QJsonValue();
    if (const auto n = integerId(removed))
        return QStringLiteral("Removed ") + QString::number(*n) + QStringLiteral(" duplicate(s).");
    return QStringLiteral("Duplicates merged.");
}

} // namespace contacts

#pragma once

#include "core/network/json_body.h"
#include "core/network/session_notifier.h"
#include "core/theme/tone.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The address book's rules, free of any view: one loaded contact, the visible list, the groups
// view by tag, the paste import and the request bodies of the dialogs.
namespace contacts {

enum class Consent : quint8 { Other, OptedIn, OptedOut };
enum Tab { All = 0, Phone = 1, Imported = 2, Groups = 3 };
enum class Sort : quint8 { Name, Recent };

// One contact as the list holds it: the keys every row, the search and the edit dialog read,
// taken out once. The rest of the record is not kept: a large book would hold every reply
// object for nothing.
struct Contact
{
    std::optional<qint64> id; // absent when the record carries no integer id
    QString source;           // "manual" when absent
    QStringList tags;
    bool favorite = false;
    Consent consent = Consent::Other;

    // The five texts share one allocation: in a book of 100,000, five strings a contact cost
    // their headers and heap blocks five times over.
    void setTexts(QStringView name, QStringView phone, QStringView email, QStringView company, QStringView notes);
    QStringView nameView() const { return field(0); }
    QStringView phoneView() const { return field(1); }
    QString name() const { return field(0).toString(); }
    QString phone() const { return field(1).toString(); }
    QString email() const { return field(2).toString(); }
    QString company() const { return field(3).toString(); }
    QString notes() const { return field(4).toString(); }
    // The name when it is not blank (shown untrimmed), else the phone.
    QString display() const;

private:
    QStringView field(int k) const
    {
        const qsizetype from = k == 0 ? 0 : m_ends[size_t(k) - 1];
        const qsizetype to = k == 4 ? m_texts.size() : m_ends[size_t(k)];
        return QStringView(m_texts).mid(from, to - from);
    }
    QString m_texts;                // name, phone, email, company, notes, end to end
    std::array<qint32, 4> m_ends{}; // where each of the first four ends
};

// Source and tag texts recur across a book: one copy of each is shared by every contact that has it.
class TextPool
{
public:
    QString source(const QJsonValue &v);
    QStringList tags(const QJsonValue &v);

private:
    QString text(const QJsonValue &v);
    QHash<QString, QString> m_texts;
    QHash<QStringList, QStringList> m_lists;
    QStringList m_scratch;
};

Contact fromJson(const QJsonObject &record);
Contact fromJson(const QJsonObject &record, TextPool &pool);
// Whether the name gives way to the phone as the display name.
bool blankName(QStringView name);
// Whole numbers with "," between groups of three digits.
QString fmt(qint64 n);
QString sourceLabel(const QString &source);
// What a row's source badge, consent dot and a group's tag say; the theme colours them.
tone::Tone sourceTone(const QString &source);
tone::Tone consentTone(Consent consent);
tone::Tone tagTone(const QString &tag);
// "3 contact" / "3 contacts".
QString countLabel(qsizetype count);

// The loaded book: the contacts in the server's order and the orders and tag buckets that
// every redraw needs, worked out once per load so a keystroke only filters.
class Book
{
public:
    Book() = default;
    explicit Book(std::vector<Contact> contacts);
    static Book fromReply(const QJsonArray &data);
    // From the contacts reply's body; throws ShapeError for a reply without a list under data.
    static Book fromReply(const QByteArray &reply);

    const std::vector<Contact> &contacts() const { return m_contacts; }
    qsizetype size() const { return qsizetype(m_contacts.size()); }
    const Contact &at(qsizetype i) const { return m_contacts[size_t(i)]; }
    // The favourite toggle writes into the record; nothing else changes a loaded contact.
    void setFavorite(qsizetype i, bool on) { m_contacts[size_t(i)].favorite = on; }

    qsizetype phoneCount() const { return m_phoneCount; }
    qsizetype importedCount() const { return m_importedCount; }
    // The distinct tags, by character code.
    const QStringList &groupNames() const { return m_groupNames; }

    // The bucket names of the groups view (the tags and "Ungrouped"), by character code.
    const QStringList &bucketNames() const { return m_bucketNames; }
    // The buckets a contact goes into, once per tag it carries (a tag listed twice: twice).
    const int *bucketsOf(qsizetype i, int *count) const
    {
        const int begin = m_bucketStart[size_t(i)];
        *count = m_bucketStart[size_t(i) + 1] - begin;
        return m_bucketIds.data() + begin;
    }

    const std::vector<int> &nameOrder() const { return m_nameOrder; }
    const std::vector<int> &recentOrder() const { return m_recentOrder; }

    // Which contacts the query finds: the lower-cased name or the phone contains it. One search
    // over all names and one over all phones, so a keystroke costs little however long the book.
    std::vector<char> matchMask(const QString &query) const;

private:
    // All lower-cased names, and all phones, each ended by a NUL; start[i] is contact i's first.
    QString m_nameBlob, m_phoneBlob;
    std::vector<int> m_nameStart, m_phoneStart;
    std::vector<Contact> m_contacts;
    std::vector<int> m_nameOrder;
    std::vector<int> m_recentOrder;
    QStringList m_groupNames;
    QStringList m_bucketNames;
    std::vector<int> m_bucketIds;
    std::vector<int> m_bucketStart{0};
    qsizetype m_phoneCount = 0;
    qsizetype m_importedCount = 0;
};

// The search text as the list uses it: trimmed and lower-cased.
QString queryOf(const QString &search);

// The rows of a list: server order, then the tab, the favourites, the query, the sort.
std::vector<int> visible(const Book &book, int tab, bool favoritesOnly, const QString &query, Sort sort);

// The groups view: the buckets in name order, each with its contacts in the server's order.
// Only the query applies.
struct Bucket
{
    int name; // index into Book::bucketNames()
    std::vector<int> members;
};
std::vector<Bucket> groups(const Book &book, const QString &query);

// One line of a paste import: name and cleaned phone, or nothing when the line is skipped.
std::optional<Recipient> parsePasteLine(QStringView line);
QList<Recipient> parsePaste(const QString &text);

// The add dialog's phone check: at least 6 of the characters "0" to "9".
bool enoughDigits(const QString &phone);

struct ContactForm
{
    QString name, phone, email, company, notes, group;
};
JsonBody addBody(const ContactForm &form);
JsonBody editBody(const ContactForm &form);
// The tags a group creation sends for a contact: its own, plus the name unless one equals it.
QStringList tagsWithGroup(const QStringList &tags, const QString &group);

// The merge question: "2 phone numbers are duplicated. …".
QString mergeQuestion(qint64 count);
// After a merge: "Removed 3 duplicate(s)."; a reply without a count says so without a number.
QString mergedMessage(const QJsonValue &reply);

} // namespace contacts

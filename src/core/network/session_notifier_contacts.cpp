// The address book's own requests: the contacts list (for the contacts screen and the contact
// selection sheet), a contact's changes, the duplicate check and merge, the dial code guess.
#include "core/network/session_notifier.h"

#include "core/network/api_client.h"
#include "core/network/json_slices.h"
#include "core/off_thread.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace {
QString contactPath(qint64 id)
{
    // pathId turns the numeric id into the segment appended after /contacts/.
    return QStringLiteral("/contacts/") + pathId(id);
}

// A count read only when it is a whole number that a double holds exactly; else 0.
qint64 wholeOrZero(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // 3.0 gives 3; 2.5, NaN, infinity, 2^53 or larger, and any non-number such as the text "3" all
    // give 0.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 9007199254740992.0)
        return 0;
    return qint64(d);
}

// The list under `data` of a contacts reply, read as one document; anything else is a reply of
// the wrong shape.
QJsonArray contactList(const QByteArray &bytes)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // A parse error, a document that is not an object, or a missing or non-array `data` all end in
    // the ShapeError below.
    const QJsonValue data = err.error == QJsonParseError::NoError && doc.isObject()
                                ? doc.object().value(QLatin1String("data"))
                                : QJsonValue(QJsonValue::Undefined);
    if (!data.isArray())
        throw ShapeError(QStringLiteral("the contacts reply holds no list under data"));
    return data.toArray();
}

// A long list takes a while to read: that runs on a worker thread.
QCoro::Task<QList<Recipient>> decodeRecipients(QByteArray bytes)
{
    // The bytes are moved into the lambda, so the worker owns the reply it reads.
    return offThread([bytes = std::move(bytes)] {
        QList<Recipient> out;
        SessionNotifier::readContacts(
            bytes,
            [&out](const QJsonArray &slice) {
                for (const QJsonValue &item : slice) {
                    // A non-object item reads as an empty object, and a missing name or phone
                    // becomes empty text through jsonText, so such entries are kept with blanks.
                    const QJsonObject contact = item.toObject();
                    out.append(Recipient{SessionNotifier::jsonText(contact.value(QLatin1String("name"))),
                                         SessionNotifier::jsonText(contact.value(QLatin1String("phone")))});
                }
            },
            [&out](qsizetype n) { out.reserve(n); });
        return out;
    });
}
} // namespace

void SessionNotifier::readContacts(const QByteArray &reply, const std::function<void(const QJsonArray &)> &take,
                                   const std::function<void(qsizetype)> &sized)
{
    // contactList is passed as the reader that finds the list; take receives the items in slices,
    // and sized receives a count.
    jsonslices::read(reply, contactList, take, 2048, sized);
}

QCoro::Task<QByteArray> SessionNotifier::contactsReply()
{
    // Returns the raw reply bytes undecoded, so the caller can run readContacts on them itself.
    auto request = _apiClient()->getJsonBytes(QStringLiteral("/contacts"));
    co_return co_await std::move(request);
}

QCoro::Task<QList<Recipient>> SessionNotifier::savedContacts()
{
    auto request = _apiClient()->getJsonBytes(QStringLiteral("/contacts"));
    QByteArray bytes = co_await std::move(request);
    // Decoding runs through offThread, so a long list is parsed off the calling thread before the
    // result is returned.
    auto decoding = decodeRecipients(std::move(bytes));
    co_return co_await std::move(decoding);
}

QCoro::Task<> SessionNotifier::addContact(JsonBody contact)
{
    auto request = _apiClient()->post(QStringLiteral("/contacts"), std::move(contact));
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::updateContact(qint64 id, JsonBody changes)
{
    auto request = _apiClient()->put(contactPath(id), std::move(changes));
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::setContactFavorite(qint64 id, bool favorite)
{
    // Only the `favorite` field is sent, so the contact's other fields are not part of the
    // request.
    auto request = _apiClient()->put(contactPath(id), JsonBody{{QStringLiteral("favorite"), favorite}});
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::setContactTags(qint64 id, QStringList tags)
{
    // Tags go out as a JSON array of strings; an empty list sends [].
    auto request = _apiClient()->put(contactPath(id), JsonBody{{QStringLiteral("tags"), QJsonArray::fromStringList(tags)}});
    co_await std::move(request);
}

QCoro::Task<> SessionNotifier::deleteContact(qint64 id)
{
    auto request = _apiClient()->del(contactPath(id));
    co_await std::move(request);
}

QCoro::Task<qint64> SessionNotifier::contactDuplicates()
{
    auto request = _apiClient()->get(QStringLiteral("/contacts/duplicates"));
    const QJsonValue body = co_await std::move(request);
    // A reply that is not an object, or that lacks a whole-number `count`, gives 0.
    co_return wholeOrZero(body.toObject().value(QLatin1String("count")));
}

QCoro::Task<QJsonValue> SessionNotifier::dedupeContacts()
{
    auto request = _apiClient()->post(QStringLiteral("/contacts/dedupe"));
    // The reply goes back to the caller unread.
    co_return co_await std::move(request);
}

QCoro::Task<QString> SessionNotifier::countryDial()
{
    auto request = _apiClient()->get(QStringLiteral("/geo/country"));
    const QJsonValue body = co_await std::move(request);
    const QJsonValue v = body.toObject().value(QLatin1String("dial"));
    if (v.isString())
        co_return v.toString();
    // A missing or null `dial` gives "+"; any other non-text value goes through QVariant, so the
    // number 44 becomes "44".
    co_return v.isUndefined() || v.isNull() ? QStringLiteral("+") : v.toVariant().toString();
}

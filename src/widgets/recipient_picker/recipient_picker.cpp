/*
 * Keeps the state of a recipient picker. It holds a phone field formatted for the chosen country,
 * a readiness flag, and a shared `RecipientList` that typed numbers, contact sheets and contact
 * groups append to without duplicates. Every list change goes through `_changed`, which calls
 * `touch` on the list and then emits `changed`. Sheet and network steps are coroutines that hold
 * `QPointer`s and recheck `shown()` after each await, so a closed or deleted picker is left alone.
 * A detected country replaces the current one only until the user picks one.
 */
#include "widgets/recipient_picker/recipient_picker.h"

#include "core/countries/detect_country.h"
#include "core/countries/phone_rules.h"
#include "core/detached.h"
#include "core/feedback.h"
#include "core/network/reply_number.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "widgets/contact_picker/contact_picker.h"
#include "widgets/kit/country_picker.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextBoundaryFinder>

namespace {
// Missing and null values become empty text; numbers and booleans go through QVariant's text form.
QString asText(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return {};
    return v.isString() ? v.toString() : v.toVariant().toString();
}
} // namespace

// The result is a single grapheme cluster, so an emoji or a letter with combining marks stays
// whole. A blank name gives "#".
QString recipientInitial(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QStringLiteral("#");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
    const qsizetype end = finder.toNextBoundary();
    // If no boundary is found, the first code unit is used.
    return t.left(end > 0 ? end : 1).toUpper();
}

QVariantList RecipientList::rows() const
{
    QVariantList out;
    for (const Recipient &r : m_items) {
        const QString name = r.name.trimmed();
        // A blank name shows the phone as the title with an empty subtitle. "Ann" with +15551234
        // shows "Ann" over the number.
        out << QVariantMap{{QStringLiteral("name"), r.name},
                           {QStringLiteral("phone"), r.phone},
                           {QStringLiteral("title"), name.isEmpty() ? r.phone : name},
                           {QStringLiteral("subtitle"), name.isEmpty() ? QString() : r.phone},
                           {QStringLiteral("initial"), recipientInitial(r.name)}};
    }
    return out;
}

QStringList RecipientList::phones() const
{
    QStringList out;
    for (const Recipient &r : m_items)
        out << r.phone;
    return out;
}

bool RecipientList::containsPhone(const QString &phone) const
{
    // Comparison is exact on text, so the same number in another format counts as different.
    return std::any_of(m_items.begin(), m_items.end(), [&](const Recipient &r) { return r.phone == phone; });
}

QString groupName(const QJsonObject &group)
{
    const QString name = asText(group.value(QStringLiteral("name")));
    return name.isEmpty() ? QStringLiteral("Group") : name;
}

QVariantList groupRows(const QJsonArray &groups)
{
    QVariantList out;
    for (const QJsonValue &g : groups) {
        const QJsonObject o = g.toObject();
        const QJsonValue count = o.value(QStringLiteral("contacts_count"));
        out << QVariantMap{{QStringLiteral("name"), groupName(o)},
                           {QStringLiteral("count"), (count.isUndefined() || count.isNull() ? QStringLiteral("0") : asText(count))
                                                         + QStringLiteral(" contacts")}};
    }
    return out;
}

RecipientPickerState::RecipientPickerState(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()),
      m_country(countryByCode(QStringLiteral("US")).value_or(countryTable().first()))
{
}

void RecipientPickerState::setRecipients(RecipientList *list)
{
    if (m_recipients != list) {
        m_recipients = list;
        emit recipientsChanged();
    }
}

void RecipientPickerState::setPhone(const QString &text)
{
    // The national significant number length of the current country bounds the formatting.
    const QString formatted = phone::formatEdit(text, m_country.nsn());
    // Always announce: the view's text may differ from the formatted value even when ours does not.
    m_phone = formatted;
    emit phoneChanged();
    updateReady();
}

void RecipientPickerState::updateReady()
{
    const bool ready = _numberReady();
    // `readyChanged` fires only when readiness actually flips.
    if (ready != m_ready) {
        m_ready = ready;
        emit readyChanged();
    }
}

void RecipientPickerState::setCountry(const Country &c)
{
    m_country = c;
    emit countryChanged();
    // The text already typed stays; the new national length caps it at the next edit, while
    // readiness and the E.164 form follow the new country at once.
    updateReady();
}

void RecipientPickerState::pickCountry(const Country &c)
{
    // Marks the choice as the user's, so a later `detect()` no longer replaces it.
    m_userPicked = true;
    setCountry(c);
}

bool RecipientPickerState::_numberReady() const
{
    return phone::numberReady(m_phone, m_country.nsn());
}

QString RecipientPickerState::_composeE164() const
{
    return phone::composeE164(m_phone, m_country.dial);
}

void RecipientPickerState::_changed()
{
    if (m_recipients)
        m_recipients->touch();
    emit changed();
}

void RecipientPickerState::addCurrent()
{
    if (!_numberReady() || !m_recipients)
        return;
    // Duplicates are checked on the E.164 form, and that form is what gets stored.
    const QString e164 = _composeE164();
    if (!m_recipients->containsPhone(e164)) {
        const Recipient entry{QString(), e164};
        m_recipients->items().append(entry);
        // Not awaited; its failure is not shown and the entry stays.
        Detached(lcWidgets(), "picker: upload a typed number", this).start(m_scope->session()->importContacts({entry}));
    }
    // The field is cleared and `changed` emitted even when the number was already in the list.
    m_phone.clear();
    emit phoneChanged();
    updateReady();
    _changed();
}

void RecipientPickerState::_addPicked(const std::optional<QList<Recipient>> &list)
{
    if (!list || !m_recipients)
        return;
    for (const Recipient &r : *list) {
        // Entries without a phone are skipped. Entries already present are skipped too, including
        // repeats within the same pick, since earlier ones were just appended.
        if (r.phone.isEmpty() || m_recipients->containsPhone(r.phone))
            continue;
        m_recipients->items().append(r);
    }
    // Emits `changed` even if nothing was added.
    _changed();
}

void RecipientPickerState::remove(int index)
{
    // An index outside the list is ignored.
    if (!m_recipients || index < 0 || index >= m_recipients->count())
        return;
    m_recipients->items().removeAt(index);
    _changed();
}

QCoro::Task<> RecipientPickerState::detect()
{
    // The picker or scope may be deleted while the detection is awaited.
    QPointer<RecipientPickerState> self(this);
    QPointer<ProviderScope> scope(m_scope);
    const std::optional<Country> found = co_await detectCountry();
    if (!found)
        co_return;
    // Only a picker that is still shown and that the user has not set takes the detected country.
    if (self && self->shown() && !self->m_userPicked)
        self->setCountry(*found);
    // The country is reported whenever the scope survives, even if the picker is gone.
    if (scope) {
        scope->session()->reportCountry(found->code); // started, not awaited; never fails
    }
}

QCoro::Task<> RecipientPickerState::pickCountryFromSheet()
{
    QPointer<RecipientPickerState> self(this);
    const QVariant answer = co_await showCountryPicker(m_scope->sheets());
    if (!self || !self->shown())
        co_return;
    // `pickCountry` is used so the sheet's choice also blocks later detection. An answer that
    // isn't a country changes nothing.
    if (const auto c = Country::fromVariant(answer))
        pickCountry(*c);
}

QCoro::Task<> RecipientPickerState::addFromSheet(QString source)
{
    QPointer<RecipientPickerState> self(this);
    const auto picked = co_await showContactPicker(source, m_scope->sheets());
    if (self && self->shown())
        self->_addPicked(picked);
}

QCoro::Task<> RecipientPickerState::pickGroupAsync()
{
    // A failure leaves the list as it was, without a message.
    return Detached(lcWidgets(), "picker: add a group", this).task(&RecipientPickerState::pickGroupSteps);
}

QCoro::Task<> RecipientPickerState::pickGroupSteps()
{
    QPointer<RecipientPickerState> self(this);
    QPointer<ProviderScope> scope(m_scope);
    const QJsonArray groups = co_await m_scope->session()->contactGroups();
    // Each await is followed by the same check, so a picker closed meanwhile never sees a sheet or
    // a change.
    if (!self || !scope || !self->shown())
        co_return;
    if (groups.isEmpty()) {
        scope->feedback()->snack(QStringLiteral("You haven’t created any contact groups yet."));
        co_return;
    }
    QVariantMap props;
    props.insert(QStringLiteral("groups"), groupRows(groups));
    QVariant answer = co_await scope->sheets()->show(Sheets::Sheet::GroupPicker, props);
    if (!self || !scope || !self->shown())
        co_return;
    // QML answers arrive as `QJSValue` and are unwrapped before the index is read.
    if (answer.typeId() == qMetaTypeId<QJSValue>())
        answer = answer.value<QJSValue>().toVariant();
    bool ok = false;
    const int index = answer.toInt(&ok);
    // A dismissed sheet or an index outside the fetched groups ends the flow quietly.
    if (!answer.isValid() || !ok || index < 0 || index >= groups.size())
        co_return;
    const QJsonObject group = groups.at(index).toObject();
    // Not through QVariant: it turns 1e308 into qint64's minimum and calls that an integer.
    const std::optional<qint64> id = replynum::integer(group.value(QStringLiteral("id")));
    // A missing or non-integer id ends the flow quietly.
    if (!id)
        co_return;
    const QList<Recipient> members = co_await scope->session()->contactsInGroup(QJsonValue(*id));
    if (!self || !scope || !self->shown())
        co_return;
    _addPicked(members);
    // The snack counts every member that was fetched, and none is shown for an empty group.
    if (!members.isEmpty())
        scope->feedback()->snack(QStringLiteral("Added %1 contact(s) from “%2”.")
                                     .arg(members.size())
                                     .arg(groupName(group)));
}

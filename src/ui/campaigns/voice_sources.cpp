/*
 * Thin wrappers that give the voice composer the shared phone rules and picker sheets. The three
 * phone functions pass straight through to phone::. Each picker holds the scope in a QPointer,
 * yields nothing if it is already gone, and otherwise returns the sheet's own result.
 */
#include "ui/campaigns/voice_sources.h"

#include "core/countries/phone_rules.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "widgets/contact_picker/contact_picker.h"
#include "widgets/recipient_picker/recipient_picker.h"
#include "widgets/tts_picker/tts_library.h"

#include <QJSValue>

#include <QPointer>

namespace voicesources {

QString formatPhone(const QString &text, int maxDigits)
{
    return phone::formatEdit(text, maxDigits);
}

bool numberReady(const QString &text, int nationalLength)
{
    return phone::numberReady(text, nationalLength);
}

QString composeE164(const QString &text, const QString &dial)
{
    return phone::composeE164(text, dial);
}

QCoro::Task<std::optional<QList<Recipient>>> pickContacts(ProviderScope *scope, QString source)
{
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    auto picked = showContactPicker(source, s->sheets());
    co_return co_await std::move(picked);
}

QCoro::Task<std::optional<QJsonObject>> pickGroup(ProviderScope *scope, QJsonArray groups)
{
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    const QVariantMap props{{QStringLiteral("groups"), groupRows(groups)}};
    QVariant answer = co_await s->sheets()->show(groupPickerUrl(), props);
    // The sheet may answer with a JSValue from QML, so it is turned into a plain variant before
    // the index is read.
    if (answer.typeId() == qMetaTypeId<QJSValue>())
        answer = answer.value<QJSValue>().toVariant();
    bool ok = false;
    const int index = answer.toInt(&ok);
    // Only a valid integer inside the array counts. With three groups, an answer of -1, 3 or a
    // string all yield nothing.
    if (!answer.isValid() || !ok || index < 0 || index >= groups.size())
        co_return std::nullopt;
    co_return groups.at(index).toObject();
}

QCoro::Task<std::optional<QJsonObject>> pickTtsMessage(ProviderScope *scope)
{
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    auto picked = showTtsLibrary(s->sheets());
    co_return co_await std::move(picked);
}

} // namespace voicesources

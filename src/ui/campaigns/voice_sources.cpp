#include "ui/campaigns/voice_sources.h"

#include "core/countries/phone_rules.h"
#include "core/provider_scope.h"
#include "core/sheets.h"
#include "widgets/tts_picker/tts_library.h"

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
    const QVariantMap props{{QStringLiteral("source"), source}};
    const QVariant v = co_await s->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceContactsStandIn.qml"), props);
    if (!v.isValid() || v.isNull())
        co_return std::nullopt;
    QList<Recipient> out;
    for (const QVariant &row : v.toList()) {
        const QVariantMap m = row.toMap();
        out << Recipient{m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("phone")).toString()};
    }
    co_return out;
}

QCoro::Task<std::optional<QJsonObject>> pickGroup(ProviderScope *scope, QJsonArray groups)
{
    QPointer<ProviderScope> s(scope);
    if (!s)
        co_return std::nullopt;
    const QVariantMap props{{QStringLiteral("groups"), groups.toVariantList()}};
    const QVariant v = co_await s->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceGroupSheet.qml"), props);
    if (!v.isValid() || v.isNull())
        co_return std::nullopt;
    co_return QJsonObject::fromVariantMap(v.toMap());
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

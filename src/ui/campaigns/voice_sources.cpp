#include "ui/campaigns/voice_sources.h"

#include "core/provider_scope.h"
#include "core/sheets.h"

#include <QPointer>
#include <QRegularExpression>

namespace voicesources {

namespace {
QString digitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}
} // namespace

QString formatPhone(const QString &text, int maxDigits)
{
    if (text.startsWith(QLatin1Char('+')))
        return QStringLiteral("+") + digitsOf(text).left(15);
    const QString digits = digitsOf(text);
    const QString national = withoutLeadingZeros(digits);
    const bool trunk = national.size() != digits.size();
    return (trunk ? QStringLiteral("0") : QString()) + national.left(std::max(0, maxDigits));
}

bool numberReady(const QString &text, int nationalLength)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        return digitsOf(t).size() >= 8;
    return withoutLeadingZeros(digitsOf(t)).size() >= nationalLength;
}

QString composeE164(const QString &text, const QString &dial)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+'))) {
        static const QRegularExpression kStrip(QStringLiteral("[\\s\\-()]"));
        return QString(t).remove(kStrip);
    }
    return QStringLiteral("+") + dial + withoutLeadingZeros(digitsOf(t));
}

const QList<Voice> &voices()
{
    static const QList<Voice> kVoices{
        {QStringLiteral("Telnyx.NaturalHD.andersen_johan"), QStringLiteral("Johan · Natural HD")},
        {QStringLiteral("AWS.Polly.Amy-Neural"), QStringLiteral("Amy · Polly Neural")},
        {QStringLiteral("AWS.Polly.Matthew-Neural"), QStringLiteral("Matthew · Polly Neural")},
        {QStringLiteral("Azure.en-US-JennyNeural"), QStringLiteral("Jenny · Azure")}};
    return kVoices;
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
    const QVariant v = co_await s->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceLibraryStandIn.qml"));
    if (!v.isValid() || v.isNull())
        co_return std::nullopt;
    co_return QJsonObject::fromVariantMap(v.toMap());
}

} // namespace voicesources

/*
 * Phone-number rules on raw text: digit extraction, edit-time formatting, a readiness check and
 * E.164 composition. A leading "+" switches each rule to international handling; otherwise leading
 * zeros are treated as a trunk prefix and dropped before digits are counted.
 */
#include "core/countries/phone_rules.h"

namespace phone {

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Example: "0044" gives "44", and "000" gives an empty string.
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digits.mid(zeros);
}
} // namespace

QString digits(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (isDigit(c))
            out += c;
    return out;
}

QString formatEdit(const QString &text, int maxDigits)
{
    // Example: "+44 (20) 7" gives "+44207"; digits beyond the 15th are cut.
    if (text.startsWith(QLatin1Char('+')))
        return QLatin1Char('+') + digits(text).left(15);
    const QString all = digits(text);
    QString national = withoutLeadingZeros(all);
    // Any number of leading zeros collapses to one kept "0": "00712" with maxDigits 2 gives
    // national "712", cut to "71", returned as "071".
    const bool trunkZero = national.size() != all.size();
    if (national.size() > maxDigits)
        national.truncate(qMax(0, maxDigits));
    return trunkZero ? QLatin1Char('0') + national : national;
}

bool numberReady(const QString &text, int nsn)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        return digits(t).size() >= 8;
    // Example: "020 7946 0018" has 10 digits after the zero, enough when nsn is 10.
    return withoutLeadingZeros(digits(t)).size() >= nsn;
}

QString composeE164(const QString &text, const QString &callingCode)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+'))) {
        QString out;
        // Only spaces, hyphens and brackets are dropped, so any other character survives into the
        // result.
        for (const QChar c : t)
            if (!c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('(') && c != QLatin1Char(')'))
                out += c;
        return out;
    }
    // Example: "020 7946" with "44" gives "+44207946".
    return QLatin1Char('+') + callingCode + withoutLeadingZeros(digits(t));
}

} // namespace phone

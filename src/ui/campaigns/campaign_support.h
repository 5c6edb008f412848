#pragma once

#include <QJsonValue>
#include <QString>

namespace campaigns {

// A value of a reply as text, "" when absent or null.
QString text(const QJsonValue &value);

// The keys of a failed request's body as the composers read them; each is "" when the body is
// not an object or lacks the key (absent or null).
QString bodyKey(const QJsonValue &body, const QString &key);
// The first entry of the body's `errors` as text, when `errors` is a non-empty list.
QString firstListError(const QJsonValue &body);

} // namespace campaigns

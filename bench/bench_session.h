#pragma once

#include "core/storage/secure_store.h"
#include "core/storage/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace bench {
// The stored session of a signed-in user with both add-ons, as the benches start from it.
inline void storeSignedInUser(MemorySecureStore &secure)
{
    const QJsonObject user{{"name", "Ada Obi"},
                           {"email", "ada@example.com"},
                           {"phone", "+2348012345678"},
                           {"phone_verified", true},
                           {"addons", QJsonArray{QStringLiteral("sms"), QStringLiteral("email")}}};
    secure.values.insert(Store::kToken, QStringLiteral("bench-token"));
    secure.values.insert(Store::kUser, QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
    secure.values.insert(Store::kOnboardingSeen, QStringLiteral("1"));
}
} // namespace bench

/*
 * Runs the keychain-backed store against a real, unlocked secret service. The first test saves a
 * session through Store, then resets and boots Store as a new start would; the session must come
 * back. Clearing the session must remove the token but keep the onboarding flag at "1". The second
 * test checks that an absent key reads as empty and that removing it does not throw.
 */
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "support/sync_await.h"

#include <QTest>

// The keychain backend against a real, unlocked secret service (run inside a private bus).
class KeychainTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripThroughBootAndSave()
    {
        KeychainSecureStore keychain(QStringLiteral("OrvintaTest"), 10000);
        Store::reset();
        Store::setBackend(&keychain);

        syncAwait(Store::saveSession(SessionState(QStringLiteral("tok-9"), QJsonObject{{"name", "Keyring"}})));
        Store::reset();
        syncAwait(Store::boot());
        QCOMPARE(Store::token.value_or(QString()), QStringLiteral("tok-9"));
        QCOMPARE(Store::user.value_or(QJsonObject{}).value("name").toString(), QStringLiteral("Keyring"));
        QVERIFY(Store::onboardingSeen);

        // Saving an empty SessionState removes the token entry from the keychain but keeps the
        // onboarding flag.
        syncAwait(Store::saveSession(SessionState()));
        QVERIFY(!syncAwait(keychain.read(Store::kToken)).has_value());
        QCOMPARE(syncAwait(keychain.read(Store::kOnboardingSeen)).value_or(QString()), QStringLiteral("1"));
        // Detaching the backend before keychain goes out of scope leaves Store without a pointer
        // to it.
        Store::setBackend(nullptr);
    }

    void missingKeyIsAbsent()
    {
        KeychainSecureStore keychain(QStringLiteral("OrvintaTest"), 10000);
        QVERIFY(!syncAwait(keychain.read(QStringLiteral("ov_nothing_here"))).has_value());
        syncAwait(keychain.remove(QStringLiteral("ov_nothing_here"))); // deleting nothing is fine
    }
};

QTEST_GUILESS_MAIN(KeychainTest)
#include "test_keychain.moc"

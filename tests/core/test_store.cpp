/*
 * Checks Store's static state against a MemorySecureStore backend. boot() reads the keys into
 * token, user and the two flags, and bootSession() builds the first session from them.
 * saveSession() writes or deletes the session keys in a fixed order, the flag setters change
 * memory at once, and writes land in the order they were started. init() resets Store and installs
 * a new backend before each test, and cleanup() detaches it.
 */
#include "support/test_scope.h"

#include <QTest>

// Start-up reads and session writes of the secure store.
class StoreTest : public QObject
{
    Q_OBJECT

    MemorySecureStore secure;

private slots:
    void init()
    {
        // Store keeps its state in statics, which carry over from one test to the next unless
        // reset.
        Store::reset();
        secure = MemorySecureStore{};
        // Store keeps the address of this member, so it is reset in place before it is installed.
        Store::setBackend(&secure);
    }
    void cleanup() { Store::setBackend(nullptr); }

    void boot_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("failingReads");
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<bool>("onboardingSeen");
        QTest::addColumn<bool>("wantsAddons");

        QTest::newRow("first run") << QVariantMap{} << QStringList{} << false << false << false << false;
        QTest::newRow("full session")
            << QVariantMap{{"ov_token", "t"}, {"ov_user", "{\"name\":\"A\"}"}, {"ov_onboarding_seen", "1"},
                           {"ov_wants_addons", "1"}}
            << QStringList{} << true << true << true << true;
        // A stored token with no onboarding flag still counts onboarding as seen.
        QTest::newRow("token without onboarding flag")
            << QVariantMap{{"ov_token", "t"}, {"ov_user", "{}"}} << QStringList{} << true << true << true << false;
        // A stored empty token still counts as a token. It does not make onboarding seen and gives
        // no user.
        QTest::newRow("empty token does not force onboarding")
            << QVariantMap{{"ov_token", ""}} << QStringList{} << true << false << false << false;
        // A user value that does not parse drops the token as well, and the flags are not read.
        QTest::newRow("user not JSON: signed out, flags not read")
            << QVariantMap{{"ov_token", "t"}, {"ov_user", "not json"}, {"ov_onboarding_seen", "1"},
                           {"ov_wants_addons", "1"}}
            << QStringList{} << false << false << false << false;
        QTest::newRow("user JSON but not an object")
            << QVariantMap{{"ov_token", "t"}, {"ov_user", "[1,2]"}, {"ov_onboarding_seen", "1"}}
            << QStringList{} << false << false << false << false;
        // Empty user text keeps the token with no user and marks onboarding as seen.
        QTest::newRow("empty user text is no user")
            << QVariantMap{{"ov_token", "t"}, {"ov_user", ""}} << QStringList{} << true << false << true << false;
        // A flag counts only when its value is exactly "1".
        QTest::newRow("flag other than 1")
            << QVariantMap{{"ov_onboarding_seen", "true"}, {"ov_wants_addons", "0"}} << QStringList{} << false
            << false << false << false;
        // A failed read of ov_wants_addons drops the token and the user, but keeps the onboarding
        // flag that was already read.
        QTest::newRow("failed read of the last flag keeps the earlier ones")
            << QVariantMap{{"ov_token", "t"}, {"ov_user", "{}"}, {"ov_onboarding_seen", "1"}, {"ov_wants_addons", "1"}}
            << QStringList{"ov_wants_addons"} << false << false << true << false;
        // Locked, refused or silent keychain: not the same as nothing stored, so sign-in, not onboarding.
        QTest::newRow("unreadable store counts onboarding as seen")
            << QVariantMap{{"ov_token", "t"}} << QStringList{"ov_token"} << false << false << true << false;
        QTest::newRow("unreadable flag counts onboarding as seen")
            << QVariantMap{} << QStringList{"ov_onboarding_seen"} << false << false << true << false;
    }
    void boot()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, failingReads);
        // The backend holds only strings, so each stored value is converted to text.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            secure.values.insert(it.key(), it.value().toString());
        for (const auto &key : failingReads)
            secure.failingReads.insert(key);

        syncAwait(Store::boot());

        QTEST(Store::token.has_value(), "hasToken");
        QTEST(Store::user.has_value(), "hasUser");
        QTEST(Store::onboardingSeen, "onboardingSeen");
        QTEST(Store::wantsAddons, "wantsAddons");
        const SessionState first = Store::bootSession();
        // The first session carries the token that boot() read.
        QCOMPARE(first.token(), Store::token);
    }

    void saveSignedInWritesAllThree()
    {
        // A signed-in session with no user stores "{}" and marks onboarding as seen, both in the
        // store and in memory.
        syncAwait(Store::saveSession(SessionState(QStringLiteral("tok"), std::nullopt)));
        QCOMPARE(secure.values.value("ov_token"), QStringLiteral("tok"));
        QCOMPARE(secure.values.value("ov_user"), QStringLiteral("{}"));
        QCOMPARE(secure.values.value("ov_onboarding_seen"), QStringLiteral("1"));
        QVERIFY(Store::onboardingSeen);
    }

    void signOutDeletesSessionKeepsFlags()
    {
        secure.values = {{"ov_token", "t"}, {"ov_user", "{}"}, {"ov_onboarding_seen", "1"}, {"ov_wants_addons", "1"}};
        // Signing out deletes only ov_token and ov_user; both flags are left as they were.
        syncAwait(Store::saveSession(SessionState()));
        QVERIFY(!secure.values.contains("ov_token"));
        QVERIFY(!secure.values.contains("ov_user"));
        QCOMPARE(secure.values.value("ov_onboarding_seen"), QStringLiteral("1"));
        QCOMPARE(secure.values.value("ov_wants_addons"), QStringLiteral("1"));
    }

    void failedWriteIsSwallowed()
    {
        secure.failingWrites.insert("ov_user");
        // Writes go in the order token, user, onboarding flag. When the user write fails, the
        // token is already written, the rest is skipped, and no error reaches the caller.
        syncAwait(Store::saveSession(SessionState(QStringLiteral("tok"), QJsonObject{})));
        QCOMPARE(secure.values.value("ov_token"), QStringLiteral("tok"));
        QVERIFY(!secure.values.contains("ov_onboarding_seen")); // the rest skipped
        QVERIFY(!Store::onboardingSeen);
    }

    void flagsChangeInMemoryAtOnce()
    {
        // The backend delay shows that the in-memory flags change before their writes finish.
        secure.delayMs = 30;
        auto seen = Store::markOnboardingSeen();
        auto wants = Store::setWantsAddons(true);
        QVERIFY(Store::onboardingSeen);
        QVERIFY(Store::wantsAddons);
        syncAwait(Store::settled());
        QCOMPARE(secure.values.value("ov_onboarding_seen"), QStringLiteral("1"));
        QCOMPARE(secure.values.value("ov_wants_addons"), QStringLiteral("1"));
        syncAwait(Store::setWantsAddons(false));
        // Clearing wantsAddons stores "0" rather than deleting the key.
        QCOMPARE(secure.values.value("ov_wants_addons"), QStringLiteral("0"));
    }

    // Writes started one after another land in that order, so a quick sign-in then sign-out
    // never leaves the old token behind.
    void writesAreSerialised()
    {
        secure.delayMs = 20;
        auto signIn = Store::saveSession(SessionState(QStringLiteral("tok"), QJsonObject{{"name", "A"}}));
        auto signOut = Store::saveSession(SessionState());
        // Even with a 20 ms delay on each write, the sign-out lands after the sign-in, so no token
        // or user is left.
        syncAwait(Store::settled());
        QVERIFY(!secure.values.contains("ov_token"));
        QVERIFY(!secure.values.contains("ov_user"));
    }
};

QTEST_GUILESS_MAIN(StoreTest)
#include "test_store.moc"

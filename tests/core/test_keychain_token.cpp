#include "core/network/api_client.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "service_double/service_double.h"
#include "support/sync_await.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <QUuid>
#include <unistd.h>

// Signs in against the double with the real keychain (a throw-away keyring under a temporary
// home, see with_keyring.sh), then looks for the token in every file under that home and in
// everything the run printed: it is in none of them.
class KeychainTokenTest : public QObject
{
    Q_OBJECT

private slots:
    void tokenIsNowhereOnDiskOrInTheOutput()
    {
        const QString home = qEnvironmentVariable("HOME");
        QVERIFY(!home.isEmpty());
        const QString root = QFileInfo(home).absolutePath(); // home, data and run folders of this run
        QVERIFY(home.startsWith(QDir::tempPath()));
        const QByteArray token = "tok-" + QUuid::createUuid().toByteArray(QUuid::Id128);
        const QJsonObject user{{"name", "Ada"}, {"email", "ada@example.com"}, {"phone_verified", true}};

        // Everything printed from here on goes to a file outside that home.
        QTemporaryFile printed(QDir::tempPath() + QStringLiteral("/orvinta-printed-XXXXXX"));
        QVERIFY(printed.open());
        fflush(stdout);
        fflush(stderr);
        const int savedOut = dup(1), savedErr = dup(2);
        dup2(printed.handle(), 1);
        dup2(printed.handle(), 2);
        bool stored = false;
        int bearerRequests = 0;
        {
            KeychainSecureStore keychain(QStringLiteral("OrvintaTokenTest"), 20000);
            Store::reset();
            Store::setBackend(&keychain);
            ServiceDouble service;
            ProviderScope::Options o;
            o.apiRoot = service.root();
            ProviderScope scope(o);
            service.onJson("POST", "/auth/login", QJsonObject{{"token", QString::fromLatin1(token)}, {"user", user}});
            service.onJson("GET", "/me", user);
            service.onJson("GET", "/me/stats", QJsonObject{{"message", "boom"}}, 500);
            service.onJson("POST", "/me/password", QJsonObject{{"message", "expired"}}, 401);
            SessionNotifier *session = scope.session();
            try {
                syncAwait(session->login(QStringLiteral("ada@example.com"), QStringLiteral("pw")));
                syncAwait(Store::settled());
                syncAwait(session->refresh());
                syncAwait(Store::settled());
                try {
                    syncAwait(scope.apiClient()->get(QStringLiteral("/me/stats")));
                } catch (const ApiError &e) {
                    qWarning("stats failed: %s", e.what());
                }
                // Read back as the next start would.
                Store::reset();
                syncAwait(Store::boot());
                stored = Store::token == QString::fromLatin1(token);
                try {
                    syncAwait(session->changePassword(QStringLiteral("a"), QStringLiteral("b")));
                } catch (const ApiError &e) {
                    qWarning("password change failed: %s", e.what()); // a 401 signs out
                }
                syncAwait(Store::settled());
            } catch (const std::exception &e) {
                qWarning("run failed: %s", e.what());
            }
            for (const auto &r : service.requests())
                bearerRequests += r.header("authorization") == "Bearer " + token ? 1 : 0;
            Store::setBackend(nullptr);
            Store::reset();
        }
        fflush(stdout);
        fflush(stderr);
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(savedOut);
        close(savedErr);

        QVERIFY(stored);                // the run did keep it, in the keychain
        QCOMPARE(bearerRequests, 3);    // and sent it where it belongs
        printed.seek(0);
        const QByteArray output = printed.readAll();
        QVERIFY(output.contains("stats failed")); // the capture did catch what was printed
        QVERIFY2(!output.contains(token), output.constData());

        int files = 0;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue; // sockets and the like
            ++files;
            const QByteArray content = f.readAll();
            QVERIFY2(!content.contains(token), qPrintable(path));
            QVERIFY2(!content.contains(QString::fromLatin1(token).toUtf8().toBase64()), qPrintable(path));
        }
        QVERIFY(files > 0); // the keyring's own files at least
    }
};

QTEST_GUILESS_MAIN(KeychainTokenTest)
#include "test_keychain_token.moc"

/*
 * Loads each QML file of the module in its own engine, once signed out and once signed in, against
 * a service double that answers every request with an empty data list, and fails on any warning.
 */
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

// Every QML file of the module loads offscreen, signed out and signed in, with no warning.
class QmlLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // An empty file list would pass every row, so at least one file is required.
        QVERIFY(allQmlFiles().size() > 0);
    }

    void loads_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("signedIn");
        for (const QString &url : allQmlFiles()) {
            QTest::newRow(qPrintable(url + QStringLiteral(" signed out"))) << url << false;
            QTest::newRow(qPrintable(url + QStringLiteral(" signed in"))) << url << true;
        }
    }
    void loads()
    {
        QFETCH(QString, url);
        QFETCH(bool, signedIn);
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        // Signing in happens before the engine exists, so files read the signed-in state from
        // their first binding.
        if (signedIn)
            t.signIn();
        WarningCatcher catcher;
        {
            QQmlEngine engine;
            auto object = createQml(engine, url);
            QVERIFY2(object, qPrintable(catcher.warnings().join('\n')));
            // Let first fetches and bindings settle.
            QTest::qWait(50);
        }
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(QmlLoadTest)
#include "test_qml_load.moc"

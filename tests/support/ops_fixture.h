#pragma once

// What the operation tests share: argument lists and the table that checks what an operation
// sends and what it hands back.
#include "support/json_text.h"
#include "support/test_scope.h"

#include <QTest>
#include <initializer_list>

inline QStringList args(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Runs one operation by name and renders what it returned as JSON (null for nothing).
using OpRunner = QJsonValue (*)(SessionNotifier *, const QString &, const QStringList &);

// The columns of a requests-and-results table.
inline void addRequestColumns()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("sent");     // raw body, empty for none
    QTest::addColumn<QByteArray>("returned"); // JSON of the result
}

// Signed in with "tok-1", runs the row's operation against its canned reply (and `me` for a
// refresh) and checks the one request it sent and what it returned.
inline void checkRequestAndResult(OpRunner run, const QJsonObject &me)
{
    QFETCH(QString, op);
    QFETCH(QStringList, a);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, returned);

    TestScope t;
    t.signIn(QStringLiteral("tok-1"));
    t.service.on(method, path, answer(200, reply));
    t.service.onJson("GET", "/me", me);
    const QJsonValue result = run(t.session(), op, a);

    const auto sentTo = t.service.requestsTo(method, path);
    QCOMPARE(sentTo.size(), 1);
    QCOMPARE(sentTo.first().body, sent);
    QCOMPARE(sentTo.first().header("authorization"), QByteArray("Bearer tok-1"));
    QCOMPARE(JsonBody::encode(result), returned);
}

// The columns of a table of operations that get a canned reply (wrong shapes and the like).
inline void addCannedReplyColumns()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");
}

// Serves the row's canned reply at its method and path.
inline void serveCannedReply(TestScope &t)
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    t.service.on(method, path, answer(200, reply));
}

// No text of any screen, sheet or dialog is drawn in capitals (or otherwise recased) by the style:
// every text shows exactly as it is written.
#include "support/qml_harness.h"
#include "support/test_scope.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSet>
#include <QTest>

namespace {
QString shownAs(const QString &text, QFont::Capitalization capitalization)
{
    switch (capitalization) {
    case QFont::AllUppercase:
    case QFont::SmallCaps:
        return text.toUpper();
    case QFont::AllLowercase:
        return text.toLower();
    case QFont::Capitalize: {
        QString out = text;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (i == 0 || out.at(i - 1).isSpace())
                out[i] = out.at(i).toUpper();
        return out;
    }
    case QFont::MixedCase:
        break;
    }
    return text;
}

// Every text item below `object`, shown or not (a dialog's content is hidden until it opens):
// through QObject children (a popup's items) and the visual tree (a Repeater's rows).
void collectTexts(QObject *object, QSet<QObject *> &seen, QList<QQuickItem *> &out)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item && item->inherits("QQuickText"))
        out << item;
    for (QObject *child : object->children())
        collectTexts(child, seen, out);
    if (item)
        for (QQuickItem *child : item->childItems())
            collectTexts(child, seen, out);
}

QFont::Capitalization capitalizationOf(QObject *o)
{
    return o->property("font").value<QFont>().capitalization();
}

// The control whose font a text takes on: its nearest ancestor that is a control (a popup's
// frame is one too).
QQuickItem *fontSource(QQuickItem *text)
{
    for (QQuickItem *p = text->parentItem(); p; p = p->parentItem())
        if (p->inherits("QQuickControl"))
            return p;
    return nullptr;
}

// "text → SHOWN" for each text recased by the style: one that takes a recasing font from the
// control it sits in (the style's button font draws in capitals). A caption that asks for capitals
// itself, where its control draws as written, stands.
QStringList recased(QObject *root)
{
    QSet<QObject *> seen;
    QList<QQuickItem *> texts;
    collectTexts(root, seen, texts);
    QStringList out;
    for (QQuickItem *text : texts) {
        const QString written = text->property("text").toString();
        const QFont::Capitalization capitalization = capitalizationOf(text);
        const QString shown = shownAs(written, capitalization);
        QQuickItem *control = fontSource(text);
        const bool fromControl = control && capitalizationOf(control) == capitalization;
        if (shown != written && fromControl)
            out << written + QStringLiteral(" → ") + shown;
    }
    return out;
}
} // namespace

class TextsAsWrittenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void noTextIsRecased_data()
    {
        QTest::addColumn<QString>("url");
        for (const QString &url : allQmlFiles())
            QTest::newRow(qPrintable(url)) << url;
    }
    void noTextIsRecased()
    {
        QFETCH(QString, url);
        TestScope t;
        t.service.setFallback([](const ServiceDouble::Request &) {
            return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        });
        t.signIn();
        QQmlEngine engine;
        auto object = createQml(engine, url);
        QVERIFY(object);
        QTest::qWait(20); // texts bound to the first replies
        const QStringList wrong = recased(object.get());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // The rule catches what it is meant to: a toolkit button left to the style.
    void aPlainButtonIsCaught()
    {
        TestScope t;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nItem { Button { text: \"Cancel\" } }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
        QCOMPARE(recased(object.get()), QStringList{QStringLiteral("Cancel → CANCEL")});
    }
};

QTEST_MAIN(TextsAsWrittenTest)
#include "test_texts_as_written.moc"

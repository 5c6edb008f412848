// Every field's hint stands at least 3:1 against its field, in both themes: every route of the
// real root window and every sheet and dialog that holds a field, opened in that window.
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/theme/theme_mode.h"
#include "support/item_scan.h"
#include "support/qml_harness.h"
#include "support/test_scope.h"
#include "support/window_driver.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

// One measured hint: where it sits (page or sheet, then the field's object name or class), its
// text, and its contrast ratio against what lies behind it.
struct Hint
{
    QString where;
    QString text;
    double ratio;
};

// The hints shown now: placeholders of text inputs, the resting label of the kit's field, and the
// drawn hint of a centred field (objectName ending in "Hint").
QList<Hint> hintsIn(QQuickWindow *window, const QString &where)
{
    QList<Hint> out;
    // Skips a field whose scene rectangle is empty or wholly outside the window. The sample point
    // sits on the field's vertical centre, 24 px in from the left edge, or half the width for
    // narrower fields. The hint colour is composited over the background with its alpha times the
    // item's opacity before the ratio is taken.
    auto measure = [&](QQuickItem *textItem, QQuickItem *field, const QString &text, QColor colour) {
        const QRectF r = scan::sceneRect(field);
        if (r.isEmpty() || !QRectF(QPointF(0, 0), window->size()).intersects(r))
            return;
        const QPointF p(r.left() + std::min(r.width() / 2, 24.0), r.center().y());
        const QColor bg = scan::backgroundAt(window, textItem, p);
        const QColor drawn = scan::over(colour, colour.alphaF() * scan::opacityOf(textItem), bg);
        // Falls back to the class name when the field has no objectName.
        out.append({where + QStringLiteral(" / ") + (field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className()) : field->objectName()),
                    text, scan::contrast(drawn, bg)});
    };
    scan::walk(window->contentItem(), [&](QQuickItem *item) {
        // Hidden and zero-width items are not measured.
        if (!item->isVisible() || item->width() <= 0)
            return;
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
            const QString hint = item->property("placeholderText").toString();
            if (!hint.isEmpty())
                measure(item, item, hint, item->property("placeholderTextColor").value<QColor>());
        } else if (scan::isType(item, "AppTextField")) {
            const QString label = item->property("label").toString();
            for (QQuickItem *child : item->childItems())
                if (child->inherits("QQuickText") && child->property("text").toString() == label && !label.isEmpty())
                    measure(child, child, label, child->property("color").value<QColor>());
        } else if (item->inherits("QQuickText") && item->objectName().endsWith(QLatin1String("Hint"))) {
            measure(item, item, item->property("text").toString(), item->property("color").value<QColor>());
        }
    });
    return out;
}

// The sheets and dialogs of the module whose source holds a field.
// Every sheet and dialog of the table whose file holds a field.
QList<Sheets::Sheet> sheetsWithFields()
{
    // Matches a field type name followed by an opening brace, as a QML object declaration. \b
    // keeps TextField from matching inside longer names such as AppTextField, which is listed on
    // its own.
    static const QRegularExpression kField(QStringLiteral("\\b(TextField|TextArea|AppTextField|SettingsField|SheetField|AuthInputBox)\\s*\\{"));
    QList<Sheets::Sheet> out;
    for (int i = 0; i < Sheets::kSheetCount; ++i) {
        const auto sheet = Sheets::Sheet(i);
        // ":" plus the URL's path reads the same file from the resources.
        QFile f(QStringLiteral(":") + Sheets::urlOf(sheet).path());
        // A file that cannot be opened is skipped rather than failing.
        if (f.open(QIODevice::ReadOnly) && kField.match(QString::fromUtf8(f.readAll())).hasMatch())
            out << sheet;
    }
    return out;
}

} // namespace

class FieldHintsTest : public QObject
{
    Q_OBJECT

    struct Window
    {
        TestScope t;
        QQmlEngine engine;
        std::unique_ptr<QObject> root;
        WindowDriver ui;
        bool open(bool dark)
        {
            // Any request without its own reply gets an empty data array, so every page and sheet
            // loads without a failed read.
            t.service.setFallback([](const ServiceDouble::Request &) {
                return ServiceDouble::Reply::json(QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
            });
            // The theme is set before the root window is created, so the window comes up already
            // in that theme.
            t.scope->themeMode()->setMode(dark ? ThemeModeState::Dark : ThemeModeState::Light);
            root = createQml(engine, QStringLiteral("qrc:/Orvinta/app/OrvintaApp.qml"));
            ui.window = qobject_cast<QQuickWindow *>(root.get());
            if (!ui.window)
                return false;
            // A fixed 1100×900 window, so the on-window check in measure judges each run alike.
            ui.window->resize(1100, 900);
            ui.window->show();
            return QTest::qWaitForWindowExposed(ui.window);
        }
        // Routed and settled, entrances and the theme's easing over.
        bool go(const QString &location)
        {
            t.scope->router()->go(location);
            // Settled once a page is shown and the stack is no longer busy transitioning.
            const bool settled = spinUntil([&] {
                QQuickItem *s = ui.stack();
                return ui.page() && s && !s->property("busy").toBool();
            });
            QTest::qWait(450);
            return settled;
        }
    };

    void check(const QList<Hint> &hints, QStringList &failures)
    {
        // Hints below 3:1 are collected with the ratio to two decimals, e.g. "2.87:1".
        for (const Hint &h : hints)
            if (h.ratio < 3.0)
                failures << QStringLiteral("%1 \"%2\": %3:1").arg(h.where, h.text).arg(h.ratio, 0, 'f', 2);
    }

private slots:
    // The Material style must be chosen before any QML is created.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void hints_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void hints()
    {
        QFETCH(bool, dark);
        QStringList failures;
        int measured = 0;
        // Signed out: the sign-in pages.
        {
            Window w;
            Store::onboardingSeen = true;
            QVERIFY(w.open(dark));
            for (const char *route : {"/login", "/otp-login", "/register", "/forgot-password", "/reset-password"}) {
                QVERIFY2(w.go(QString::fromLatin1(route)), route);
                const QList<Hint> hints = hintsIn(w.ui.window, QString::fromLatin1(route));
                measured += int(hints.size());
                check(hints, failures);
            }
        }
        // Signed in without a verified phone: phone verification.
        {
            Window w;
            QJsonObject user = TestScope::defaultUser();
            user.insert(QStringLiteral("phone_verified"), false);
            w.t.signIn(QStringLiteral("tok-1"), user);
            QVERIFY(w.open(dark));
            QVERIFY(w.go(QStringLiteral("/verify-phone")));
            const QList<Hint> hints = hintsIn(w.ui.window, QStringLiteral("/verify-phone"));
            measured += int(hints.size());
            check(hints, failures);
        }
        // Signed in: every page, then every sheet and dialog with a field, over the contacts page.
        Window w;
        w.t.signIn();
        QVERIFY(w.open(dark));
        for (const char *route : {"/dashboard", "/wallet", "/plans", "/addons", "/voice", "/sms", "/tts", "/email",
                                     "/email-branding", "/contacts", "/billing", "/settings", "/reminders",
                                     "/recordings", "/scheduled", "/voice-history", "/sms-history", "/email-history",
                                     "/audio"}) {
            QVERIFY2(w.go(QString::fromLatin1(route)), route);
            const QList<Hint> hints = hintsIn(w.ui.window, QString::fromLatin1(route));
            measured += int(hints.size());
            check(hints, failures);
        }
        // The contacts page is the backdrop every sheet opens over.
        QVERIFY(w.go(QStringLiteral("/contacts")));
        const QList<Sheets::Sheet> sheets = sheetsWithFields();
        // At least eight sheets must be found, so a broken pattern or path cannot silently skip
        // them all.
        QVERIFY(sheets.size() >= 8);
        for (const Sheets::Sheet sheet : sheets) {
            const QUrl url = Sheets::urlOf(sheet);
            w.t.scope->sheets()->open(sheet, {});
            QTest::qWait(500);
            QVERIFY(w.ui.popupsSettled()); // a loaded machine may still be fading it in
            // The library's form shows only after "New".
            QQuickItem *toggle = nullptr;
            scan::walk(w.ui.window->contentItem(), [&](QQuickItem *i) {
                if (i->objectName() == QLatin1String("ttsNewToggle"))
                    toggle = i;
            });
            if (toggle) {
                // Emits the toggle's clicked signal directly, as a click would.
                QMetaObject::invokeMethod(toggle, "clicked");
                QTest::qWait(300);
            }
            const QList<Hint> hints = hintsIn(w.ui.window, url.fileName());
            measured += int(hints.size());
            check(hints, failures);
            // Every sheet is closed and the count awaited, then 250 ms more, so the next sheet is
            // measured alone.
            w.t.scope->sheets()->closeAll();
            QTRY_COMPARE(w.t.scope->sheets()->openCount(), 0);
            QTest::qWait(250);
        }
        // At least 30 hints must have been measured, so a scan that finds nothing cannot pass.
        QVERIFY2(measured >= 30, qPrintable(QString::number(measured)));
        // All failures are reported together, one per line, so a single run lists every
        // low-contrast hint in both themes.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(FieldHintsTest)
#include "test_field_hints.moc"

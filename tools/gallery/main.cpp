// orvinta-gallery: renders the items of a list to PNG files, light and dark, at 1280x800 and
// 700x900, with a locally signed-in demo user. Exits non-zero, naming the item, when a render
// logs a warning or an error, or crashes.
//   orvinta-gallery --items tools/gallery/items.txt --out build/gallery [--api http://127.0.0.1:8787]

#include "core/network/session_access.h"
#include "core/network/session_notifier.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode.h"
#include "widgets/calling_overlay/calling_screen.h"
#include "widgets/kit/kit_logic.h"

#include <QCommandLineParser>
#include <QMetaEnum>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include "app/app_startup.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QCoroTask>
#include <csignal>
#include <cstring>
#include <unistd.h>

// Links in the statically built QML module so its types are registered before the engine loads the
// root view.
Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

namespace {
// The item being rendered, for the crash and warning reports.
char g_current[128] = "start-up";
// Each warning, critical or fatal message logged while g_rendering is set, prefixed with the
// item's name. main compares its size before and after each item to list the failed items.
QStringList g_problems;
bool g_rendering = false; // what the toolkit says while it starts is no item's
// The handler that was active before recordMessage; messages are passed on to it so they still
// print.
QtMessageHandler g_defaultHandler = nullptr;

// Copies at most 127 bytes into the fixed buffer and always ends it with a zero, so onCrash can
// print it without allocating. A longer name is cut, possibly inside a UTF-8 sequence.
void setCurrent(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const size_t n = std::min(sizeof(g_current) - 1, size_t(utf8.size()));
    std::memcpy(g_current, utf8.constData(), n);
    g_current[n] = '\0';
}

// Any warning, critical or fatal message is a problem of the item being rendered.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Messages logged before the first item, while the toolkit starts, are passed on but not
    // recorded.
    if (g_rendering && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg))
        g_problems << QStringLiteral("%1: %2").arg(QString::fromUtf8(g_current), text);
    if (g_defaultHandler)
        g_defaultHandler(type, context, text);
}

// Runs on SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL and reports only the item name held in
// g_current.
extern "C" void onCrash(int sig)
{
    // Only async-signal-safe calls here.
    static const char head[] = "gallery: crashed while rendering ";
    (void)!write(STDERR_FILENO, head, sizeof(head) - 1);
    (void)!write(STDERR_FILENO, g_current, std::strlen(g_current));
    (void)!write(STDERR_FILENO, "\n", 1);
    // Restores the default action and raises the signal again, so the process still dies of the
    // original signal and its exit status shows the crash.
    signal(sig, SIG_DFL);
    raise(sig);
}

// Maps a text such as the target of a sheet line to the Sheets::Sheet enumerator with exactly that
// key name. Any other text gives nullopt.
std::optional<Sheets::Sheet> sheetNamed(const QString &name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Sheets::Sheet>().keyToValue(name.toLatin1().constData(), &ok);
    return ok ? std::optional(Sheets::Sheet(value)) : std::nullopt;
}

// One line of the items file. kind chooses the render path (component, route, sheet or call). name
// names the PNG files and the reports. target is a QML URL, a route, a sheet name or a number,
// depending on kind. options holds the key=value words.
struct Item
{
    QString kind, name, target;
    QVariantMap options;
};

// Reads lines of the form "kind name target key=value ...". Blank lines, lines starting with '#'
// and lines with fewer than three words are skipped. Words without '=', or starting with it, are
// ignored, and a repeated key keeps its last value. For example, "route home /home wait=1500"
// gives options {wait: "1500"}. An unreadable file gives an empty list.
QList<Item> readItems(const QString &path)
{
    QList<Item> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 3)
            continue;
        Item item{parts[0], parts[1], parts[2], {}};
        for (int i = 3; i < parts.size(); ++i) {
            const int eq = parts[i].indexOf(QLatin1Char('='));
            if (eq > 0)
                item.options.insert(parts[i].left(eq), parts[i].mid(eq + 1));
        }
        out << item;
    }
    return out;
}

// Spins a local event loop for ms milliseconds, so bindings, layout, network replies and
// animations advance before the next step or the grab.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The user set as the local session when no sign-in succeeded. phone_verified is true here, so the
// unverified option has something to turn off.
QJsonObject demoUser()
{
    return QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Ada Obi")},
        {QStringLiteral("email"), QStringLiteral("ada@example.com")},
        {QStringLiteral("phone"), QStringLiteral("+2348012345678")},
        {QStringLiteral("phone_verified"), true},
        {QStringLiteral("addons"), QJsonArray{QStringLiteral("sms"), QStringLiteral("email")}},
        {QStringLiteral("plan"), QJsonObject{{QStringLiteral("key"), QStringLiteral("pro")},
                                             {QStringLiteral("name"), QStringLiteral("Pro")},
                                             {QStringLiteral("price_minor"), 2900},
                                             {QStringLiteral("is_highest"), false}}},
        {QStringLiteral("wallet"),
         QJsonObject{{QStringLiteral("balances"), QJsonObject{{QStringLiteral("cash"), 125050},
                                                              {QStringLiteral("sms_credit"), 840},
                                                              {QStringLiteral("voice_credit"), 4200},
                                                              {QStringLiteral("reward_points"), 320}}}}},
        {QStringLiteral("currency"), QStringLiteral("USD")},
        {QStringLiteral("currency_symbol"), QStringLiteral("$")},
        {QStringLiteral("referral_code"), QStringLiteral("ADA-2049")},
    };
}

// The first item below `root` whose QML type is `typeName`.
QObject *findByType(QObject *root, const char *typeName)
{
    // Depth-first search, parent before children, following only visual child items. Matching is
    // by prefix over the whole meta-object chain, so subclasses match, and so do QML class names
    // that carry a generated suffix.
    if (!root)
        return nullptr;
    for (const QMetaObject *m = root->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith(typeName))
            return root;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            if (QObject *found = findByType(child, typeName))
                return found;
    }
    return nullptr;
}

// "profile" opens the profile drawer, "menu" opens the menu drawer, and any other non-empty value
// shows the quick actions. An empty value, or a window without an AppShell, does nothing.
void openIn(QQuickWindow *window, const QString &what)
{
    if (what.isEmpty() || !window)
        return;
    QObject *shell = findByType(window->contentItem(), "AppShell");
    if (!shell)
        return;
    const char *method = what == QLatin1String("profile") ? "openProfileDrawer"
                         : what == QLatin1String("menu")  ? "openMenuDrawer"
                                                          : "showQuickActions";
    QMetaObject::invokeMethod(shell, method);
}
} // namespace

int main(int argc, char *argv[])
{
    startup::limitSoftwareRasterThreads(); // the rasteriser as the app sets it up
    QGuiApplication app(argc, argv);
    startup::prepareApplication();
    // From here on, every message goes through recordMessage. Start-up messages are still ignored,
    // because g_rendering stays false until the item loop.
    g_defaultHandler = qInstallMessageHandler(recordMessage);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, onCrash);

    QCommandLineParser args;
    args.addOption({QStringLiteral("items"), QStringLiteral("The list of items."), QStringLiteral("file"),
                    QStringLiteral("tools/gallery/items.txt")});
    args.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"),
                    QStringLiteral("build/gallery")});
    args.addOption({QStringLiteral("api"), QStringLiteral("Service root (a local stand-in)."), QStringLiteral("url")});
    args.addOption({QStringLiteral("login"), QStringLiteral("Sign in to the service as this e-mail (password in ORVINTA_GALLERY_PASSWORD)."),
                    QStringLiteral("email")});
    // The option may be given several times. An item is drawn when its name matches any of the
    // values.
    args.addOption({QStringLiteral("only"), QStringLiteral("Render only the items of these names (the option may repeat)."), QStringLiteral("name")});
    args.addHelpOption();
    args.process(app);

    // A missing, unreadable or comment-only list yields no items and ends the run with status 1
    // before any window is created.
    const QList<Item> items = readItems(args.value(QStringLiteral("items")));
    if (items.isEmpty()) {
        qCritical("no items in %s", qPrintable(args.value(QStringLiteral("items"))));
        return 1;
    }
    const QDir out(args.value(QStringLiteral("out")));
    // Creates the output folder, and any missing parents, before the first PNG is saved.
    QDir().mkpath(out.absolutePath());

    // The store runs on an in-memory backend. It must be set before Store::boot, which waitFor
    // blocks on until it finishes.
    MemorySecureStore secure;
    Store::setBackend(&secure);
    QCoro::waitFor(Store::boot());
    ProviderScope::Options options;
    if (args.isSet(QStringLiteral("api")))
        options.apiRoot = QUrl(args.value(QStringLiteral("api")));
    ProviderScope scope(options);
    // With a service, sign in for real so screens get data; otherwise (or when that fails) a local
    // session with the demo user, and screens show their empty or error states.
    bool signedIn = false;
    // A real sign-in happens only when both --api and --login are given.
    if (args.isSet(QStringLiteral("api")) && args.isSet(QStringLiteral("login"))) {
        // Any exception from login becomes false, so a failed sign-in falls back to the local
        // session instead of ending the run.
        auto login = [](SessionNotifier *session, QString email, QString password) -> QCoro::Task<bool> {
            try {
                co_await session->login(std::move(email), std::move(password));
                co_return true;
            } catch (...) {
                co_return false;
            }
        };
        // The password comes from ORVINTA_GALLERY_PASSWORD; if that variable is unset, an empty
        // password is sent.
        signedIn = QCoro::waitFor(login(scope.session(), args.value(QStringLiteral("login")),
                                        qEnvironmentVariable("ORVINTA_GALLERY_PASSWORD")));
        if (!signedIn)
            qInfo("could not sign in to %s; using a local session", qPrintable(args.value(QStringLiteral("api"))));
    }
    if (!signedIn)
        SessionAccess::setSession(scope.session(), QStringLiteral("gallery-token"), demoUser());
    QCoro::waitFor(Store::markOnboardingSeen());

    QQmlApplicationEngine engine;
    startup::prepareEngine(engine);
    engine.load(startup::rootViewUrl());
    // The first root object must be a QQuickWindow. Otherwise, or when loading failed, the run
    // ends with status 1.
    auto *appWindow = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!appWindow) {
        qCritical("the root view did not load");
        return 1;
    }

    const QList<QSize> sizes = {QSize(1280, 800), QSize(700, 900)};
    const QList<std::pair<QString, ThemeModeState::Mode>> modes = {{QStringLiteral("light"), ThemeModeState::Light},
                                                                   {QStringLiteral("dark"), ThemeModeState::Dark}};
    // saved counts written PNGs, and rendered counts items that went through the loop, including
    // items whose shots were skipped.
    int saved = 0;
    int rendered = 0;
    QStringList failed;
    for (const Item &item : items) {
        if (args.isSet(QStringLiteral("only")) && !args.values(QStringLiteral("only")).contains(item.name))
            continue;
        setCurrent(item.name);
        g_rendering = true;
        // The problem count before this item; any growth by the item's end marks the item as
        // failed.
        const int problemsBefore = int(g_problems.size());
        // The default settle time before each grab is 900 ms. A value that is not a number reads
        // as 0.
        const int wait = item.options.value(QStringLiteral("wait"), 900).toInt();
        QList<QSize> itemSizes;
        // sizes=390x844,1024x768 gives two sizes. Parts that do not split into exactly two values
        // on 'x' are dropped. If none remain, the two default sizes are used.
        for (const QString &s : item.options.value(QStringLiteral("sizes")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList wh = s.split(QLatin1Char('x'));
            if (wh.size() == 2)
                itemSizes << QSize(wh[0].toInt(), wh[1].toInt());
        }
        if (itemSizes.isEmpty())
            itemSizes = sizes;
        // A signed-out route is drawn without the session, an unverified one with the phone not
        // verified yet; the session comes back afterwards.
        const bool signedOut = item.options.value(QStringLiteral("signedout")).toBool();
        const bool unverified = item.options.value(QStringLiteral("unverified")).toBool();
        // The session is captured once per item, so a signed-out or unverified shot can restore it
        // after each picture.
        const auto token = scope.session()->state().token();
        const auto user = scope.session()->state().user();
        for (const auto &[modeName, mode] : modes) {
            for (const QSize &size : itemSizes) {
                // The theme mode is set again for every shot, so each mode and size pair starts
                // from the intended theme.
                scope.themeMode()->setMode(mode);
                QQuickWindow *window = appWindow;
                // own holds the per-shot window for components. object is declared after it, so on
                // an early continue the component is destroyed before its window.
                std::unique_ptr<QQuickWindow> own;
                std::unique_ptr<QObject> object;
                appWindow->resize(size);
                if (item.kind == QLatin1String("component")) {
                    QQmlComponent component(&engine, QUrl(item.target));
                    QVariantMap props;
                    // selected=N becomes the integer property previewSelected, set when the
                    // component is created.
                    if (item.options.contains(QStringLiteral("selected")))
                        props.insert(QStringLiteral("previewSelected"), item.options.value(QStringLiteral("selected")).toInt());
                    object.reset(component.createWithInitialProperties(props));
                    auto *root = qobject_cast<QQuickItem *>(object.get());
                    // The component's error is logged as a warning, which fails the item, and this
                    // shot is skipped.
                    if (!root) {
                        qWarning("%s: %s", qPrintable(item.name), qPrintable(component.errorString()));
                        continue;
                    }
                    // One window draws at a time, as in the app: two windows drawing at once on
                    // two render threads crash Mesa's software rasteriser (llvmpipe, Mesa 22.3)
                    // at the end of a frame.
                    appWindow->hide();
                    own = std::make_unique<QQuickWindow>();
                    own->setColor(scope.theme()->pageBackground());
                    own->resize(size);
                    // The component is placed into the fresh window's content item and sized to
                    // the shot, so it fills the whole picture.
                    root->setParentItem(own->contentItem());
                    root->setSize(size);
                    own->show();
                    window = own.get();
                    // The new window gets 300 ms to lay out before any drawer or quick action is
                    // opened in it.
                    settle(300);
                    openIn(window, item.options.value(QStringLiteral("open")).toString());
                } else if (item.kind == QLatin1String("route")) {
                    // signedout clears token and user. unverified re-sets the session with a copy
                    // of the user whose phone_verified is false, and does nothing when there is no
                    // user.
                    if (signedOut) {
                        SessionAccess::setSession(scope.session(), std::nullopt, std::nullopt);
                    } else if (unverified && user) {
                        QJsonObject pending = *user;
                        pending.insert(QStringLiteral("phone_verified"), false);
                        SessionAccess::setSession(scope.session(), token, pending);
                    }
                    // over=<location>: the route pushed over that one, as a screen pushes it.
                    const QString over = item.options.value(QStringLiteral("over")).toString();
                    // Without over, the route replaces the location. With over, the base location
                    // is shown first and the target is pushed onto it after 300 ms.
                    if (over.isEmpty()) {
                        scope.router()->go(item.target);
                    } else {
                        scope.router()->go(over);
                        settle(300);
                        scope.router()->push(item.target);
                    }
                    appWindow->show();
                    settle(300);
                    openIn(window, item.options.value(QStringLiteral("open")).toString());
                } else if (item.kind == QLatin1String("sheet")) {
                    appWindow->show();
                    QVariantMap props;
                    // doc=<name> fills title and text from kit::document. Any prop. options with
                    // the same names, inserted later, override them.
                    const QString doc = item.options.value(QStringLiteral("doc")).toString();
                    if (!doc.isEmpty()) {
                        const kit::Document d = kit::document(doc);
                        props = {{QStringLiteral("title"), d.title}, {QStringLiteral("text"), d.text}};
                    }
                    // prop.<name>=<value> sets one of the sheet's properties: a number when it reads
                    // as one, a list or an object when it is JSON (a space in it written \u0020).
                    for (auto it = item.options.cbegin(); it != item.options.cend(); ++it) {
                        if (!it.key().startsWith(QLatin1String("prop.")))
                            continue;
                        const QString raw = it.value().toString();
                        bool isNumber = false;
                        const qint64 n = raw.toLongLong(&isNumber);
                        QVariant value = isNumber ? QVariant(n) : it.value();
                        if (raw.startsWith(QLatin1Char('[')) || raw.startsWith(QLatin1Char('{'))) {
                            const QJsonDocument json = QJsonDocument::fromJson(raw.toUtf8());
                            if (json.isNull())
                                qWarning("%s: %s is not JSON", qPrintable(item.name), qPrintable(it.key()));
                            else
                                value = json.toVariant();
                        }
                        // The property name is the key after "prop.", which is five characters
                        // long.
                        props.insert(it.key().mid(5), value);
                    }
                    settle(200);
                    const auto sheet = sheetNamed(item.target);
                    // An unknown sheet name logs a warning, which fails the item, and skips this
                    // shot.
                    if (!sheet) {
                        qWarning("no sheet named %s", qPrintable(item.target));
                        continue;
                    }
                    scope.sheets()->open(*sheet, props);
                } else if (item.kind == QLatin1String("call")) {
                    // The live call view over the app for the number `target` (no such call: it stays "Calling…").
                    appWindow->show();
                    settle(200);
                    // An empty or missing callerId passes no caller id; otherwise the given text
                    // is passed.
                    const QString caller = item.options.value(QStringLiteral("callerId")).toString();
                    showCallingScreen(&scope, 0, caller.isEmpty() ? std::nullopt : std::optional<QString>(caller), item.target);
                }
                // The item's wait runs before the grab, so late data and animations have settled
                // in the picture.
                settle(wait);
                // Grabs whichever window drew this shot: the component's own window, or the app
                // window for the other kinds.
                const QImage shot = window->grabWindow();
                // For item "home" in dark mode at 700x900, the file is home-dark-700x900.png.
                const QString file = out.filePath(QStringLiteral("%1-%2-%3x%4.png")
                                                      .arg(item.name, modeName)
                                                      .arg(size.width())
                                                      .arg(size.height()));
                if (shot.save(file))
                    ++saved;
                else
                    qWarning("could not save %s", qPrintable(file));
                // Teardown in this order: close any sheets, restore the session if it was changed,
                // hide the component window, destroy the component, then settle 200 ms so the next
                // shot starts clean.
                scope.sheets()->closeAll();
                if (signedOut || unverified)
                    SessionAccess::setSession(scope.session(), token, user);
                if (own)
                    own->hide();
                object.reset();
                settle(200);
            }
        }
        ++rendered;
        // The item is reported as failed if any warning or error arrived during any of its shots.
        if (g_problems.size() > problemsBefore)
            failed << item.name;
    }
    // g_rendering is turned off so that messages during shut-down are not charged to the last
    // item.
    setCurrent(QStringLiteral("shut-down"));
    g_rendering = false;
    qInfo("%d items, %d pictures in %s", rendered, saved, qPrintable(out.absolutePath()));
    if (!g_problems.isEmpty()) {
        // The default handler is reinstalled before the report, so later messages print normally
        // and are no longer collected.
        qInstallMessageHandler(g_defaultHandler);
        for (const QString &p : std::as_const(g_problems))
            fprintf(stderr, "gallery: %s\n", qPrintable(p));
        fprintf(stderr, "gallery: warnings or errors in %s\n", qPrintable(failed.join(QStringLiteral(", "))));
        return 1;
    }
    // With no problems, the run succeeds only if at least one picture was saved. An --only value
    // that matches no item gives status 1.
    return saved > 0 ? 0 : 1;
}

#include "support/qml_harness.h"

#include "app/app_startup.h"
#include "support/sync_await.h"

#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGlobal>

namespace {
QMutex s_mutex;
QStringList s_warnings;
QtMessageHandler s_previous = nullptr;
int s_depth = 0;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // A keyring or display notice from the platform is not a QML fault, nor is the network
        // layer's note that a reply it had already failed failed once more (it keeps the first
        // error; seen under the sanitizers on a loaded machine when a page's fetches are stopped).
        if (!message.startsWith(QLatin1String("QStandardPaths:")) && !message.contains(QLatin1String("propagateSizeHints"))
            && !message.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem")))
        {
            QMutexLocker lock(&s_mutex);
            s_warnings << message;
        }
    }
    if (s_previous)
        s_previous(type, context, message);
}
} // namespace

WarningCatcher::WarningCatcher()
{
    if (s_depth++ == 0) {
        s_previous = qInstallMessageHandler(handler);
        QMutexLocker lock(&s_mutex);
        s_warnings.clear(); // each catcher sees only its own warnings
    }
}

WarningCatcher::~WarningCatcher()
{
    if (--s_depth == 0)
        qInstallMessageHandler(s_previous);
}

QStringList WarningCatcher::warnings() const
{
    QMutexLocker lock(&s_mutex);
    return s_warnings;
}

void WarningCatcher::clear()
{
    QMutexLocker lock(&s_mutex);
    s_warnings.clear();
}

QStringList allQmlFiles()
{
    QStringList out;
    QDirIterator it(QStringLiteral(":/Orvinta"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QStringLiteral("qrc") + it.next();
    out.sort();
    return out;
}

std::unique_ptr<QObject> createQml(QQmlEngine &engine, const QString &url, const QVariantMap &props)
{
    startup::prepareEngine(engine);
    QQmlComponent component(&engine, QUrl(url));
    if (component.isError()) {
        for (const auto &e : component.errors())
            qWarning("%s", qPrintable(e.toString()));
        return nullptr;
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(props));
    if (!object) {
        for (const auto &e : component.errors())
            qWarning("%s", qPrintable(e.toString()));
        return nullptr;
    }
    // A plain item gets a window, so layouts and bindings that need one run.
    if (auto *item = qobject_cast<QQuickItem *>(object.get()); item && !item->window()) {
        auto *window = new QQuickWindow;
        window->resize(1280, 800);
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(1280, 800));
        QObject::connect(object.get(), &QObject::destroyed, window, &QObject::deleteLater);
    }
    return object;
}

QQuickItem *findDelegate(QQuickItem *from, const QString &name)
{
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *hit = findDelegate(child, name))
            return hit;
    }
    return nullptr;
}

bool waitUntilSheetRests(QQuickItem *sheet, int timeoutMs)
{
    return spinUntil([sheet] {
        return sheet->window() && qAbs(sheet->mapToScene(QPointF(0, sheet->height())).y() - sheet->window()->height()) < 0.5;
    }, timeoutMs);
}

// Contacts benchmark: an address book of 100,000 contacts, measured in the real window.
//
//   orvinta_contacts_bench [--count N] [--runs R] [--history N] [--content-length]
//
// The parent times the list pipeline itself (one keystroke's filter, the groups view, a paste),
// then runs one child process per subject and round, under the same display:
//   reference  a plain ListView of 100,000 one-line Text rows (the scrolling yardstick)
//   contacts   the root window at "/contacts"
//   picker     the contact selection sheet ("saved") opened over a quiet page
//   sms, voice the SMS and voice histories with 10,000 rows
//   paste      100,000 lines pasted into "Import CSV", then "Import"; paste10 the same with 10 MB
// Each child serves the service's replies from a loopback server on 127.0.0.1, holds the big
// reply back until the page has settled, and measures: rows shown after the reply's last byte,
// the longest stretch without a frame prepared by the UI thread, typed key to the frame showing
// the new list, the frame time while the wheel scrolls, and the proportional set size (PSS) 2 s
// after the rows. The parent prints each figure's median beside its goal and ends with one line
// "goals: N of M met". Exit code 0 when all are met.

#include "bench_probe.h"
#include "bench_session.h"
#include "core/off_thread.h"

#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "ui/contacts/contacts_logic.h"
#include "ui/contacts/contacts_screen.h"
#include "widgets/contact_picker/contact_picker.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMutex>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWheelEvent>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <ctime>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

namespace {

const char *kFirst[] = {"Ada", "Ben", "Chidi", "Dana", "Emeka", "Fatima", "Grace", "Hugo", "Ines", "Jon", "Kofi",
                        "Lena", "Musa", "Nia", "Omar", "Priya", "Quinn", "Rosa", "Sami", "Tara", "Uche", "Vera"};
const char *kLast[] = {"Obi", "Carter", "Nwosu", "Fischer", "Kiptoo", "Raman", "Owusu", "Silva", "Moreau", "Haddad",
                       "Kowalski", "Tanaka", "Mensah", "Okafor", "Duarte", "Novak"};
const char *kTags[] = {"Clients", "Leads", "Partners", "VIP", "vip", "Newsletter", "Staff", "Suppliers",
                       "Lagos", "Accra", "Nairobi", "Events", "Gold", "Silver", "Trial", "Churned"};
const char *kSources[] = {"manual", "device", "import"};
const char *kConsent[] = {"opted_in", "opted_out", "pending"};
const char *kStatus[] = {"delivered", "sent", "failed", "queued", "completed", "no_answer"};

// A book in the service's shape: about 23 MB for 100,000 contacts. Written a record at a time:
// the whole book as one decoded list would leave its 60 MB of freed objects in this process's
// heap, counted in the window's memory.
QByteArray makeBook(int n)
{
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(qsizetype(n) * 240 + 16);
    out += "{\"data\":[";
    for (int i = 0; i < n; ++i) {
        QJsonArray tags;
        const int t = int(rng.bounded(4)); // 0 to 3 tags
        for (int k = 0; k < t; ++k)
            tags.append(QLatin1String(kTags[rng.bounded(int(std::size(kTags)))]));
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(kFirst[rng.bounded(int(std::size(kFirst)))]),
                                                          QLatin1String(kLast[rng.bounded(int(std::size(kLast)))]));
        const QJsonObject record{{"id", i + 1},
                                 {"name", name},
                                 {"phone", QStringLiteral("+234%1").arg(800000000 + qint64(rng.bounded(199999999)))},
                                 {"email", QStringLiteral("c%1@example.com").arg(i)},
                                 {"company", i % 5 == 0 ? QStringLiteral("Acme Ltd") : QString()},
                                 {"notes", QString()},
                                 {"tags", tags},
                                 {"favorite", rng.bounded(10) == 0},
                                 {"consent", QLatin1String(kConsent[rng.bounded(3)])},
                                 {"source", QLatin1String(kSources[rng.bounded(3)])},
                                 {"created_at", "2026-01-01T00:00:00.000Z"}};
        if (i)
            out += ',';
        out += QJsonDocument(record).toJson(QJsonDocument::Compact);
    }
    out += "]}";
    out.squeeze();
    return out;
}

QByteArray makeHistory(int n, bool voice)
{
    QRandomGenerator rng(7);
    QJsonArray data;
    for (int i = 0; i < n; ++i) {
        QJsonObject o{{"id", i + 1},
                      {"to", QStringLiteral("+234%1").arg(800000000 + qint64(rng.bounded(199999999)))},
                      {"status", QLatin1String(kStatus[rng.bounded(int(std::size(kStatus)))])},
                      {"created_at", QStringLiteral("2026-03-%1T09:%2:00.000Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))}};
        if (voice) {
            o.insert("title", QStringLiteral("Campaign %1").arg(i));
            o.insert("is_audio", i % 3 == 0);
        } else {
            o.insert("segments", 1 + i % 3);
            o.insert("cost_minor", i % 4);
            o.insert("body", QStringLiteral("Hello, your appointment is tomorrow at 9."));
        }
        data.append(o);
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

double msBetween(qint64 a, qint64 b)
{
    return double(b - a) / 1e6;
}

qint64 pssKb()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The resident set (`VmRSS`) and its peak since the last resetPeak() (`VmHWM`), in MB.
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The heap at a point of the child's run, on stderr: what is in use, what is free but held
// (fragments between live blocks, or a top not yet handed back) and what is mapped apart.
struct Heap
{
    double usedMb = 0, freeMb = 0, mappedMb = 0;
};

Heap heapAt(const char *subject, const char *where)
{
    Heap h;
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    h = {double(m.uordblks) / 1048576.0, double(m.fordblks) / 1048576.0, double(m.hblkhd) / 1048576.0};
#endif
    std::fprintf(stderr, "%s heap, %s: in use %.1f MB, free in the heap %.1f MB, mapped apart %.1f MB; PSS %.1f MB\n",
                 subject, where, h.usedMb, h.freeMb, h.mappedMb, double(pssKb()) / 1024.0);
    return h;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Answers every request on loopback: the big replies once released, the rest small. It runs
// on a thread of its own, as a remote service would, so the window's thread does not send.
class FakeService : public QTcpServer
{
public:
    std::map<QByteArray, QByteArray> held; // path suffix -> body, sent once released
    bool released = false;
    QList<QPointer<QTcpSocket>> waiting;
    QHash<QTcpSocket *, QByteArray> waitingPath;
    std::atomic<qint64> lastByteNs{0}; // the big reply's last byte left for the wire
    std::atomic<int> contactGets{0};
    std::atomic<int> held_requests{0};
    std::atomic<int> imports{0};
    bool withLength = false; // the big reply with a Content-Length instead of chunked

    FakeService()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::bytesWritten, s, [this, s] {
                    if (s->property("big").toBool() && s->bytesToWrite() == 0) {
                        s->setProperty("big", false);
                        lastByteNs = bench::nowNs();
                    }
                });
            }
        });
    }

    void release()
    {
        released = true;
        for (const auto &s : std::exchange(waiting, {}))
            if (s)
                send(s, held[waitingPath.value(s)], true);
    }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buf = pending[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buf.left(end);
        const qsizetype cl = head.toLower().indexOf("content-length:");
        const qsizetype bodyLen = cl >= 0 ? head.mid(cl + 15, head.indexOf("\r\n", cl) - cl - 15).trimmed().toLongLong() : 0;
        if (buf.size() < end + 4 + bodyLen)
            return;
        const QByteArray body = buf.mid(end + 4, bodyLen);
        // Not kept at its largest: an import's body would stay in this process's figures.
        buf = buf.mid(end + 4 + bodyLen);
        const QByteArray path = head.split(' ').value(1).split('?').value(0);
        if (path.endsWith("/api/v1/contacts/import")) {
            ++imports;
            send(s, "{\"created\":" + QByteArray::number(body.count("\"phone\"")) + "}", false);
            return;
        }
        if (path.endsWith("/api/v1/contacts"))
            ++contactGets;
        for (const auto &[suffix, body] : held) {
            if (path.endsWith(suffix)) {
                if (released) {
                    send(s, body, true);
                } else {
                    waiting << s;
                    waitingPath.insert(s, suffix);
                    ++held_requests;
                }
                return;
            }
        }
        if (path.contains("/geo/country"))
            send(s, R"({"dial":"+234"})", false);
        else
            send(s, R"({"data":[]})", false);
    }
    void send(QTcpSocket *s, const QByteArray &body, bool big)
    {
        s->setProperty("big", big);
        if (!big || withLength) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: keep-alive\r\n\r\n");
            s->write(body);
            return;
        }
        // As a service that streams its lists: chunked, no length.
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                 "Connection: keep-alive\r\n\r\n");
        constexpr qsizetype kChunk = 64 * 1024;
        for (qsizetype at = 0; at < body.size(); at += kChunk) {
            const QByteArrayView part(body.constData() + at, std::min(kChunk, body.size() - at));
            s->write(QByteArray::number(part.size(), 16) + "\r\n");
            s->write(part.data(), part.size());
            s->write("\r\n");
        }
        s->write("0\r\n\r\n");
    }
    QHash<QTcpSocket *, QByteArray> pending;
};

// Every frame the UI thread prepares (afterAnimating) and every frame swapped (any thread).
struct FrameLog
{
    QMutex lock;
    std::vector<qint64> prepared, swapped;
    std::vector<qint64> preparedCpu; // the UI thread's CPU time at each prepared frame
    std::vector<qint64> preparedQueued; // and its time ready to run but waiting for a core

    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    // The second field of the thread's schedstat: time on a run queue, in ns (0 where not kept).
    static qint64 threadQueuedNs()
    {
        QFile f(QStringLiteral("/proc/thread-self/schedstat"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(1).toLongLong() : 0;
    }

    void attach(QQuickWindow *w)
    {
        QObject::connect(w, &QQuickWindow::afterAnimating, w, [this] {
            QMutexLocker l(&lock);
            prepared.push_back(bench::nowNs());
            preparedCpu.push_back(threadCpuNs());
            preparedQueued.push_back(threadQueuedNs());
        }, Qt::DirectConnection);
        QObject::connect(w, &QQuickWindow::frameSwapped, w, [this] {
            QMutexLocker l(&lock);
            swapped.push_back(bench::nowNs());
        }, Qt::DirectConnection);
    }
    size_t swaps()
    {
        QMutexLocker l(&lock);
        return swapped.size();
    }
    // The first swap after `t`, or 0.
    qint64 swapAfter(qint64 t)
    {
        QMutexLocker l(&lock);
        for (qint64 s : swapped)
            if (s > t)
                return s;
        return 0;
    }
    qint64 preparedAfter(qint64 t)
    {
        QMutexLocker l(&lock);
        for (qint64 s : prepared)
            if (s > t)
                return s;
        return 0;
    }
    // The longest stretch between two prepared frames within [from, to], counting its ends.
    double longestGapMs(qint64 from, qint64 to)
    {
        QMutexLocker l(&lock);
        qint64 last = from, worst = 0;
        for (qint64 p : prepared) {
            if (p < from)
                continue;
            if (p > to)
                break;
            worst = std::max(worst, p - last);
            last = p;
        }
        worst = std::max(worst, to - last);
        return double(worst) / 1e6;
    }
    // The UI thread's CPU time between two prepared frames within [from, to], at most: what it
    // did in its longest stretch, apart from the time a busy machine kept it waiting.
    double longestGapCpuMs(qint64 from, qint64 to)
    {
        QMutexLocker l(&lock);
        qint64 worst = 0;
        for (size_t i = 1; i < prepared.size(); ++i)
            if (prepared[i - 1] >= from && prepared[i] <= to)
                worst = std::max(worst, preparedCpu[i] - preparedCpu[i - 1]);
        return double(worst) / 1e6;
    }
    // The longest stretch between two prepared frames within [from, to] split into the UI
    // thread's CPU time, its time waiting for a core, and the rest (asleep: a lock, a wait).
    struct Split
    {
        double wallMs = 0, cpuMs = 0, queuedMs = 0, asleepMs = 0;
        double swapsMs = 0; // the longest time without a swap over that stretch (the render thread)
    };
    Split longestGapSplit(qint64 from, qint64 to)
    {
        QMutexLocker l(&lock);
        Split worst;
        for (size_t i = 1; i < prepared.size(); ++i) {
            if (prepared[i - 1] < from || prepared[i] > to)
                continue;
            const double wall = double(prepared[i] - prepared[i - 1]) / 1e6;
            if (wall <= worst.wallMs)
                continue;
            const double cpu = double(preparedCpu[i] - preparedCpu[i - 1]) / 1e6;
            const double queued = double(preparedQueued[i] - preparedQueued[i - 1]) / 1e6;
            worst = {wall, cpu, queued, std::max(0.0, wall - cpu - queued), 0};
            qint64 last = prepared[i - 1], longest = 0;
            for (qint64 sw : swapped) {
                if (sw <= prepared[i - 1])
                    continue;
                if (sw > prepared[i])
                    break;
                longest = std::max(longest, sw - last);
                last = sw;
            }
            worst.swapsMs = double(std::max(longest, prepared[i] - last)) / 1e6;
        }
        return worst;
    }
};

// Keeps the window drawing, so a frame that is not prepared shows as a gap.
void addTicker(QQmlEngine *engine, QQuickWindow *window)
{
    auto *component = new QQmlComponent(engine, window);
    component->setData("import QtQuick\nRectangle { width: 2; height: 2; color: \"#01000000\";"
                       " RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } }",
                       QUrl());
    auto *item = qobject_cast<QQuickItem *>(component->create());
    if (item)
        item->setParentItem(window->contentItem());
}

QQuickItem *findItem(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QLatin1String(name));
}

int delegatesShown(QQuickItem *list)
{
    int n = 0;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    if (!content)
        return 0;
    for (QQuickItem *k : content->childItems())
        n += k->isVisible() && k->height() > 0 ? 1 : 0;
    return n;
}

bool rowsShown(QQuickItem *list)
{
    return list && list->isVisible() && list->property("count").toInt() > 0 && delegatesShown(list) > 0;
}

// Wheel steps, one per frame, over `target`; the frame times while it scrolls.
void measureScroll(QQuickWindow *window, QQuickItem *target, FrameLog &frames, const char *prefix, int steps = 90)
{
    const QPointF at = target->mapToScene(QPointF(target->width() / 2, std::min(target->height() / 2, 200.0)));
    const QPointF pos(std::clamp(at.x(), 10.0, window->width() - 10.0), std::clamp(at.y(), 10.0, window->height() - 10.0));
    std::vector<double> times;
    const qint64 from = bench::nowNs();
    qint64 last = 0;
    for (int i = 0; i < steps; ++i) {
        QWheelEvent ev(pos, window->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &ev);
        const size_t before = frames.swaps();
        spinUntil([&] { return frames.swaps() > before; }, 2000);
        const qint64 now = frames.swapAfter(last ? last : from);
        if (last && now)
            times.push_back(msBetween(last, now));
        last = now ? now : bench::nowNs();
    }
    const qint64 to = bench::nowNs();
    std::printf("%s_scroll_ms=%.2f\n%s_scroll_p90_ms=%.2f\n%s_scroll_stall_ms=%.2f\n", prefix, median(times), prefix,
                percentile(times, 0.9), prefix, frames.longestGapMs(from, to));
}

// Types into `field`, key by key; each key's time to the frame that shows the changed list.
void measureKeys(QQuickWindow *window, QQuickItem *field, QQuickItem *list, FrameLog &frames, const char *prefix)
{
    qint64 changedAt = 0;
    auto mark = [&] {
        if (!changedAt)
            changedAt = bench::nowNs();
    };
    std::vector<QMetaObject::Connection> hooks;
    auto hookModel = [&] {
        if (auto *m = qobject_cast<QAbstractItemModel *>(list->property("model").value<QObject *>())) {
            hooks.push_back(QObject::connect(m, &QAbstractItemModel::modelReset, mark));
            hooks.push_back(QObject::connect(m, &QAbstractItemModel::rowsInserted, mark));
            hooks.push_back(QObject::connect(m, &QAbstractItemModel::rowsRemoved, mark));
            hooks.push_back(QObject::connect(m, &QAbstractItemModel::dataChanged, mark));
            hooks.push_back(QObject::connect(m, &QAbstractItemModel::layoutChanged, mark));
        }
    };
    hookModel();
    // The view's own notifications (a list value replaced, the count moved) start this timer.
    QTimer probe;
    probe.setSingleShot(true);
    probe.setInterval(3600000);
    const QMetaMethod start = probe.metaObject()->method(probe.metaObject()->indexOfMethod("start()"));
    for (const char *name : {"count", "model"}) {
        const QMetaProperty prop = list->metaObject()->property(list->metaObject()->indexOfProperty(name));
        hooks.push_back(QObject::connect(list, prop.notifySignal(), &probe, start));
    }

    field->forceActiveFocus();
    spin(300);
    struct Key
    {
        int key;
        QString text;
    };
    const Key back{Qt::Key_Backspace, QString()};
    const std::vector<Key> keys{{Qt::Key_5, "5"}, {Qt::Key_5, "5"}, {Qt::Key_5, "5"}, {Qt::Key_5, "5"}, back, back,
                                back,             back,             {Qt::Key_A, "a"}, {Qt::Key_D, "d"}, back, back,
                                {Qt::Key_T, "t"}, {Qt::Key_A, "a"}, {Qt::Key_N, "n"}, back,             back, back};
    std::vector<double> latencies;
    const qint64 from = bench::nowNs();
    int missed = 0;
    for (const Key &k : keys) {
        changedAt = 0;
        probe.stop();
        const int countBefore = list->property("count").toInt();
        const qint64 pressed = bench::nowNs();
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text);
        QCoreApplication::sendEvent(field, &release);
        // The list changed (its model said so, or its count moved), then a frame prepared after
        // that change has been swapped.
        qint64 shown = 0;
        spinUntil([&] {
            if (!changedAt && (probe.isActive() || list->property("count").toInt() != countBefore))
                changedAt = bench::nowNs();
            if (!changedAt)
                return false;
            const qint64 prep = frames.preparedAfter(changedAt);
            shown = prep ? frames.swapAfter(prep) : 0;
            return shown != 0;
        }, 5000);
        if (shown)
            latencies.push_back(msBetween(pressed, shown));
        else
            ++missed;
        spin(250);
        hookModel(); // a model replaced by the view's binding
    }
    const qint64 to = bench::nowNs();
    for (const auto &h : hooks)
        QObject::disconnect(h);
    std::printf("%s_key_ms=%.2f\n%s_key_p90_ms=%.2f\n%s_filter_stall_ms=%.2f\n%s_keys_missed=%d\n", prefix,
                median(latencies), prefix, percentile(latencies, 0.9), prefix, frames.longestGapMs(from, to), prefix,
                missed);
}

// The stand-in on a thread of its own, as a real service is a process of its own: its replies
// are not made on the UI thread under measure. `setUp` runs there before it listens.
class ServiceOnThread
{
public:
    explicit ServiceOnThread(const std::function<void(FakeService &)> &setUp = {})
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(&m_context, [&] {
            m_service = new FakeService;
            if (setUp)
                setUp(*m_service);
            m_service->listen(QHostAddress::LocalHost, 0);
        }, Qt::BlockingQueuedConnection);
    }
    ~ServiceOnThread()
    {
        QMetaObject::invokeMethod(m_service, [s = m_service] { delete s; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ServiceOnThread(const ServiceOnThread &) = delete;
    ServiceOnThread &operator=(const ServiceOnThread &) = delete;
    FakeService &operator*() const { return *m_service; }

private:
    QThread m_thread;
    QObject m_context;
    FakeService *m_service = nullptr;
};

// The root view as the app shows it, 1280×800, its frames logged; none when it is not a window.
QQuickWindow *showRootView(QQmlApplicationEngine &engine, FrameLog &frames)
{
    startup::prepareEngine(engine);
    engine.load(startup::rootViewUrl());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::printf("error=the root view is not a window\n");
        return nullptr;
    }
    frames.attach(window);
    window->resize(1280, 800);
    window->show();
    addTicker(&engine, window);
    return window;
}

int runReference()
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::white);
    FrameLog frames;
    frames.attach(&view);
    view.setInitialProperties({});
    QByteArray qml = "import QtQuick\nItem { width: 1280; height: 800\n"
                     " ListView { objectName: \"referenceList\"; anchors.fill: parent; model: 100000\n"
                     "  delegate: Text { width: ListView.view.width; height: 64; verticalAlignment: Text.AlignVCenter;"
                     " leftPadding: 16; font.pixelSize: 15; text: \"Contact number \" + index } } }";
    QQmlComponent component(view.engine());
    component.setData(qml, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        std::printf("error=reference did not load\n");
        return 2;
    }
    root->setParentItem(view.contentItem());
    addTicker(view.engine(), &view);
    view.resize(1280, 800);
    root->setSize(QSizeF(1280, 800));
    view.show();
    spin(1500);
    measureScroll(&view, findItem(root, "referenceList") ? findItem(root, "referenceList") : root, frames, "reference");
    return 0;
}

// A phone book pasted into the import dialog: `lines` lines, or lines up to `megabytes` MB.
QString makePaste(int lines, int megabytes)
{
    QString text;
    const qsizetype goal = qsizetype(megabytes) * 1000 * 1000;
    for (int i = 0; megabytes ? text.size() < goal : i < lines; ++i)
        text += (i % 2 ? QStringLiteral("Jane Doe %1, +1 (555) %2\n").arg(i).arg(1000000 + i)
                       : QStringLiteral("+44 7700 %1\n").arg(900000 + i));
    return text;
}

void clickItem(QQuickWindow *window, QQuickItem *item)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// An item shown in the window by its name, sheets included (they hang off the overlay).
QQuickItem *findShown(QQuickItem *from, const char *name)
{
    if (!from || !from->isVisible())
        return nullptr;
    if (from->objectName() == QLatin1String(name))
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = findShown(child, name))
            return found;
    return nullptr;
}

QString snackText(QQuickWindow *window)
{
    QQuickItem *snack = findShown(window->contentItem(), "snack");
    if (!snack)
        return {};
    for (QQuickItem *child : snack->childItems())
        if (child->property("text").isValid())
            return child->property("text").toString();
    return {};
}

// How the window is reached and read: from the dashboard through the rail, as a person goes,
// and with the accessibility tree a screen reader asks for.
struct Road
{
    bool viaRail = false;
    bool accessible = false;
};

int runApp(const QString &subject, int count, int historyRows, bool withLength, Road road = {})
{
    const bool contacts = subject == QLatin1String("contacts") || road.viaRail;
    const bool picker = subject == QLatin1String("picker");
    const bool sms = subject == QLatin1String("sms");
    ServiceOnThread running([&](FakeService &s) {
        if (contacts || picker)
            s.held["/api/v1/contacts"] = makeBook(count);
        else if (sms)
            s.held["/api/v1/sms/history"] = makeHistory(historyRows, false);
        else
            s.held["/api/v1/voice/recent"] = makeHistory(historyRows, true);
        s.withLength = withLength;
    });
    FakeService &service = *running;
    const QByteArray who = subject.toUtf8();
    heapAt(who, "the stand-in's reply made");
    if (!service.isListening()) {
        std::printf("error=cannot listen on 127.0.0.1\n");
        return 2;
    }
    MemorySecureStore secure;
    bench::storeSignedInUser(secure);
    Store::setBackend(&secure);
    QCoro::waitFor(Store::boot());

    ProviderScope::Options o;
    o.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.serverPort()));
    o.initialLocation = contacts && road.viaRail ? QStringLiteral("/dashboard")
                        : contacts             ? QStringLiteral("/contacts")
                        : sms    ? QStringLiteral("/sms-history")
                        : picker ? QStringLiteral("/email-history") // a quiet page under the sheet
                                 : QStringLiteral("/voice-history");
    ProviderScope scope(o);
    QQmlApplicationEngine engine;
    FrameLog frames;
    QQuickWindow *window = showRootView(engine, frames);
    if (!window)
        return 2;
    spin(1500); // the page settles; the big reply is held back
    if (road.viaRail) {
        QQuickItem *rail = findShown(window->contentItem(), "rail_Contacts");
        if (!rail) {
            std::printf("error=no rail item \"Contacts\"\n");
            return 2;
        }
        clickItem(window, rail);
        spinUntil([&] { return service.held_requests.load() > 0; }, 5000);
        spin(1500);
    }

    heapAt(who, "the page settled");
    std::optional<QCoro::Task<std::optional<QList<Recipient>>>> sheet;
    if (picker) {
        sheet.emplace(showContactPicker(QStringLiteral("saved"), scope.sheets()));
        spinUntil([&] { return service.held_requests.load() > 0; }, 5000);
        spin(600); // the sheet has opened
    }
    const char *listName = contacts ? "contactsRows" : picker ? "contactPickerList" : "historyList";
    QMetaObject::invokeMethod(&service, [&service] { service.release(); });
    spinUntil([&] { return service.lastByteNs != 0; }, 10000);
    const qint64 t0 = service.lastByteNs;
    heapAt(who, "the reply's last byte sent");
    QQuickItem *list = nullptr;
    const bool ok = spinUntil([&] {
        list = findItem(window, listName);
        return rowsShown(list);
    }, 60000);
    if (!ok) {
        std::printf("error=no rows within 60 s\n");
        return 2;
    }
    const qint64 madeAt = bench::nowNs();
    heapAt(who, "rows shown");
    std::fprintf(stderr, "%s: accessibility %s\n", who.constData(), QAccessible::isActive() ? "on" : "off");
    spinUntil([&] { return frames.swapAfter(frames.preparedAfter(madeAt)) != 0 && frames.preparedAfter(madeAt) != 0; }, 5000);
    const qint64 t1 = frames.swapAfter(frames.preparedAfter(madeAt));
    spin(500);
    std::printf("%s_rows_ms=%.2f\n%s_load_stall_ms=%.2f\n%s_load_stall_cpu_ms=%.2f\n", qPrintable(subject), msBetween(t0, t1),
                qPrintable(subject), frames.longestGapMs(t0, bench::nowNs()), qPrintable(subject),
                frames.longestGapCpuMs(t0, bench::nowNs()));
    const FrameLog::Split split = frames.longestGapSplit(t0, bench::nowNs());
    std::fprintf(stderr, "%s: the longest stretch between frames while loading: %.1f ms, of it %.1f ms on a core, %.1f ms "
                 "waiting for one, %.1f ms asleep; no frame swapped for %.1f ms of it\n", qPrintable(subject), split.wallMs,
                 split.cpuMs, split.queuedMs, split.asleepMs, split.swapsMs);
    std::printf("%s_load_stall_queued_ms=%.2f\n%s_load_stall_asleep_ms=%.2f\n", qPrintable(subject), split.queuedMs,
                qPrintable(subject), split.asleepMs);
    spin(1500); // PSS 2 s after the rows
    // The stand-in's copy of the reply lives in this process too: it is not the window's, so
    // the figure leaves it out (the whole is printed beside it).
    qsizetype standinBytes = 0;
    for (const auto &[suffix, body] : service.held)
        standinBytes += body.size();
    const double pssMb = double(pssKb()) / 1024.0;
    const Heap heap = heapAt(who, "2 s after the rows");
    std::printf("%s_heap_used_mb=%.1f\n%s_heap_free_mb=%.1f\n%s_heap_mapped_mb=%.1f\n", qPrintable(subject), heap.usedMb,
                qPrintable(subject), heap.freeMb, qPrintable(subject), heap.mappedMb);
    std::printf("%s_pss_mb=%.1f\n%s_pss_with_standin_mb=%.1f\n", qPrintable(subject), pssMb - double(standinBytes) / 1048576.0,
                qPrintable(subject), pssMb);
    if (contacts && !road.viaRail)
        std::printf("contacts_gets=%d\n", service.contactGets.load());
    if (road.viaRail)
        return 0; // the load only: typing and scrolling are measured on "contacts"

    if (contacts || picker) {
        QQuickItem *field = findItem(window, contacts ? "contactsSearch" : "contactPickerSearch");
        if (field)
            measureKeys(window, field, list, frames, qPrintable(subject));
    }
    // The page scrolls: the contacts page as one, the others their list.
    QQuickItem *scroller = contacts ? findItem(window, "contactsPage") : list;
    if (contacts) {
        // Into the rows first, so the wheel works where the rows are.
        scroller->setProperty("contentY", 400);
        spin(300);
    }
    measureScroll(window, contacts ? list : list, frames, qPrintable(subject));
    return 0;
}

// The paste import in the real window: "Import CSV" from the contacts screen, the text pasted
// through the clipboard with Ctrl+V, then "Import".
int runPaste(const QString &subject, int lines, int megabytes)
{
    ServiceOnThread running;
    FakeService &service = *running;
    if (!service.isListening()) {
        std::printf("error=cannot listen on 127.0.0.1\n");
        return 2;
    }
    const QByteArray who = subject.toUtf8();
    MemorySecureStore secure;
    bench::storeSignedInUser(secure);
    Store::setBackend(&secure);
    QCoro::waitFor(Store::boot());
    ProviderScope::Options o;
    o.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.serverPort()));
    o.initialLocation = QStringLiteral("/contacts");
    ProviderScope scope(o);
    QQmlApplicationEngine engine;
    FrameLog frames;
    QQuickWindow *window = showRootView(engine, frames);
    if (!window)
        return 2;
    spin(1500);
    qsizetype pastedLines = 0;
    {
        const QString text = makePaste(lines, megabytes);
        std::fprintf(stderr, "%s: %lld lines, %.1f MB pasted\n", who.constData(), qlonglong(text.count(QLatin1Char('\n'))),
                     double(text.toUtf8().size()) / 1e6);
        pastedLines = text.count(QLatin1Char('\n'));
        QGuiApplication::clipboard()->setText(text);
    }
    spin(300);
    const double closedMb = double(pssKb()) / 1024.0;
    const Heap closedHeap = heapAt(who, "before the dialog");
    auto *screen = window->findChild<ContactsScreenState *>();
    if (!screen) {
        std::printf("error=no contacts screen\n");
        return 2;
    }
    screen->menu(ContactsScreenState::ImportCsv);
    QQuickItem *area = nullptr;
    if (!spinUntil([&] { return (area = findShown(window->contentItem(), "pasteText")) && area->hasActiveFocus(); }, 5000)) {
        std::printf("error=no import dialog\n");
        return 2;
    }
    spin(1000);
    const double restMb = double(pssKb()) / 1024.0;
    const double restRssMb = statusMb("VmRSS:");
    const Heap restHeap = heapAt(who, "the dialog at rest");
    resetPeak();

    const qint64 pressed = bench::nowNs();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(window, &release);
    const qint64 handled = bench::nowNs();
    spinUntil([&] { return frames.preparedAfter(handled) && frames.swapAfter(frames.preparedAfter(handled)); }, 120000);
    const qint64 answered = frames.swapAfter(frames.preparedAfter(handled));
    spin(1500);
    const double pastedMb = double(pssKb()) / 1024.0;
    heapAt(who, "1.5 s after the paste");
    const QString note = findShown(window->contentItem(), "pasteNote") ? findShown(window->contentItem(), "pasteNote")->property("text").toString() : QString();
    std::fprintf(stderr, "%s: the dialog says \"%s\"\n", who.constData(), qPrintable(note));
    std::printf("%s_answer_ms=%.1f\n%s_stall_ms=%.1f\n%s_mb=%.1f\n%s_refused=%d\n", who.constData(),
                msBetween(pressed, answered), who.constData(), frames.longestGapMs(pressed, bench::nowNs()), who.constData(),
                pastedMb - restMb, who.constData(), note.contains(QLatin1String("too large")) ? 1 : 0);

    QQuickItem *go = findShown(window->contentItem(), "importGo");
    if (!go) {
        std::printf("error=no Import button\n");
        return 2;
    }
    const qint64 tapped = bench::nowNs();
    clickItem(window, go);
    const bool snack = spinUntil([&] {
        const QString t = snackText(window);
        return t.startsWith(QLatin1String("Imported ")) || t == QLatin1String("No valid numbers found.")
               || t == QLatin1String("Import failed.");
    }, 60000);
    const qint64 snackAt = bench::nowNs();
    std::fprintf(stderr, "%s: the snack says \"%s\"\n", who.constData(), qPrintable(snackText(window)));
    // Either every line went in one request, or the paste was refused and nothing was sent.
    const QString said = snackText(window);
    const bool whole = service.imports.load() == 1 && said == QStringLiteral("Imported %1 contact(s).").arg(pastedLines);
    const bool nothing = service.imports.load() == 0 && note.contains(QLatin1String("too large"));
    std::printf("%s_snack_ms=%.1f\n%s_import_stall_ms=%.1f\n%s_imports=%d\n%s_partial=%d\n", who.constData(),
                snack ? msBetween(tapped, snackAt) : -1.0, who.constData(), frames.longestGapMs(tapped, snackAt),
                who.constData(), service.imports.load(), who.constData(), whole || nothing ? 0 : 1);
    const double peakMb = statusMb("VmHWM:") - restRssMb;
    spinUntil([&] { return scope.sheets()->openCount() == 0; }, 5000);
    spin(2000);
    // What the heap still uses once the dialog has gone, against before it opened; what it
    // holds freed for reuse (up to the 32 MB the application keeps at its top) is apart.
    const Heap closed = heapAt(who, "2 s after the dialog closed");
    std::printf("%s_peak_mb=%.1f\n%s_after_close_heap_mb=%.1f\n%s_after_close_pss_mb=%.1f\n%s_after_close_free_mb=%.1f\n",
                who.constData(), peakMb, who.constData(), closed.usedMb + closed.mappedMb - closedHeap.usedMb - closedHeap.mappedMb,
                who.constData(), double(pssKb()) / 1024.0 - closedMb, who.constData(), closed.freeMb - restHeap.freeMb);
    return 0;
}

struct Goal
{
    const char *key;
    const char *what;
    double limit;
    bool ratioToReference = false;
};

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    startup::prepareApplication();
    const QStringList args = app.arguments();
    const auto opt = [&](const char *name, int fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
    };
    const int count = opt("--count", 100000);
    const int historyRows = opt("--history", 10000);
    const int runs = std::max(1, opt("--runs", 3));
    if (const qsizetype i = args.indexOf(QStringLiteral("--only")); i >= 0 && i + 1 < args.size()) {
        const QString subject = args.at(i + 1);
        // "window": the contacts screen as a person has it, from the dashboard through the rail,
        // the book sent with its length; "window_a11y" the same with accessibility on (a screen
        // reader's bridge, where a session bus with the accessibility bus runs).
        const bool window = subject.startsWith(QLatin1String("window"));
        if (subject == QLatin1String("window_a11y") || args.contains(QStringLiteral("--accessible")))
            QAccessible::setActive(true);
        if (subject == QLatin1String("paste") || subject == QLatin1String("paste10"))
            return runPaste(subject, 100000, subject == QLatin1String("paste10") ? 10 : 0);
        const Road road{window || args.contains(QStringLiteral("--via-rail")), QAccessible::isActive()};
        const bool withLength = window || args.contains(QStringLiteral("--content-length"));
        return subject == QLatin1String("reference") ? runReference()
                                                     : runApp(subject, count, historyRows, withLength, road);
    }

    std::map<std::string, std::vector<double>> figures;
    // ---- the pipeline itself
    {
        const QByteArray bytes = makeBook(count);
        std::printf("book: %d contacts, %.1f MB of JSON\n", count, bytes.size() / 1e6);
        QJsonArray data;
        const double decodeMs = timeMs([&] { data = QJsonDocument::fromJson(bytes).object().value(QLatin1String("data")).toArray(); });
        const double wholeBookMs = timeMs([&] { (void)contacts::Book::fromReply(data); });
        data = {};
        std::shared_ptr<contacts::Book> book;
        const double slicedMs = timeMs([&] { book = std::make_shared<contacts::Book>(contacts::Book::fromReply(bytes)); });
        std::printf("whole document: decode_ms=%.1f book_ms=%.1f; read in slices into the book: %.1f ms (off the UI thread in the app)\n",
                    decodeMs, wholeBookMs, slicedMs);
        const double workerMs = timeMs([&] {
            QCoro::waitFor(offThread([bytes] { return contacts::Book::fromReply(bytes).size(); }));
        });
        std::printf("book read on a worker thread: %.1f ms\n", workerMs);
        ContactListModel model;
        model.setBook(book);
        const QStringList typed{"a", "ad", "ada", "ada ", "ada o", "k", "ko", "kof", "5", "55", "555", "+2348"};
        for (int r = 0; r < runs + 2; ++r) {
            double worst = 0;
            for (const QString &q : typed) {
                const QString query = contacts::queryOf(q);
                worst = std::max(worst, timeMs([&] {
                    model.showFlat(contacts::visible(*book, contacts::All, false, query, contacts::Sort::Name));
                }));
            }
            figures["filter_ms"].push_back(worst);
            figures["groups_ms"].push_back(timeMs([&] { model.showGroups(contacts::groups(*book, QString())); }));
        }
        QString pasteText;
        pasteText.reserve(count * 24);
        for (int i = 0; i < count; ++i)
            pasteText += (i % 2 ? QStringLiteral("Jane Doe %1, +1 (555) %2\n").arg(i).arg(1000000 + i)
                                : QStringLiteral("+44 7700 %1\n").arg(900000 + i));
        for (int r = 0; r < runs + 2; ++r)
            figures["paste_ms"].push_back(timeMs([&] { (void)contacts::parsePaste(pasteText); }));
    }

    // ---- the window, one child per subject and round
    const QStringList subjects{"reference", "contacts", "window", "window_a11y", "picker", "sms", "voice", "paste", "paste10"};
    for (int r = 0; r < runs; ++r) {
        for (const QString &subject : subjects) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Accessibility is on for "window_a11y" alone, even where the desktop turns it on for all.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (subject != QLatin1String("window_a11y"))
                env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
            child.setProcessEnvironment(env);
            QStringList childArgs{"--only", subject, "--count", QString::number(count), "--history", QString::number(historyRows)};
            if (args.contains(QStringLiteral("--content-length")))
                childArgs << QStringLiteral("--content-length");
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            if (!child.waitForFinished(180000)) {
                child.kill();
                std::printf("error: %s did not finish\n", qPrintable(subject));
                continue;
            }
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                const qsizetype eq = line.indexOf('=');
                if (line.startsWith("error"))
                    std::printf("%s: %s\n", qPrintable(subject), line.constData());
                else if (eq > 0)
                    figures[line.left(eq).toStdString()].push_back(line.mid(eq + 1).toDouble());
            }
        }
    }

    const double reference = median(figures["reference_scroll_ms"]);
    const std::vector<Goal> goals{
        {"contacts_rows_ms", "contacts screen: rows shown after the reply's last byte", 1000},
        {"contacts_load_stall_ms", "contacts screen: longest stretch without a frame, loading", 50},
        {"contacts_filter_stall_ms", "contacts screen: longest stretch without a frame, filtering", 50},
        {"contacts_scroll_stall_ms", "contacts screen: longest stretch without a frame, scrolling", 50},
        {"contacts_key_ms", "contacts screen: typed key to the frame showing the list, median", 50},
        {"contacts_key_p90_ms", "contacts screen: typed key to the frame showing the list, p90", 100},
        {"contacts_scroll_ms", "contacts screen: wheel scroll frame time, median", 1.5, true},
        {"contacts_pss_mb", "contacts screen: PSS 2 s after the rows (MB)", 200},
        {"window_load_stall_ms", "contacts through the rail, with a length: longest stretch without a frame", 50},
        {"window_a11y_load_stall_ms", "the same, accessibility on: longest stretch without a frame", 50},
        {"picker_rows_ms", "selection sheet: rows shown after the reply's last byte", 1000},
        {"picker_load_stall_ms", "selection sheet: longest stretch without a frame, loading", 50},
        {"picker_filter_stall_ms", "selection sheet: longest stretch without a frame, filtering", 50},
        {"picker_scroll_stall_ms", "selection sheet: longest stretch without a frame, scrolling", 50},
        {"picker_key_ms", "selection sheet: typed key to the frame showing the list, median", 50},
        {"picker_key_p90_ms", "selection sheet: typed key to the frame showing the list, p90", 100},
        {"picker_scroll_ms", "selection sheet: wheel scroll frame time, median", 1.5, true},
        {"picker_pss_mb", "selection sheet: PSS 2 s after the rows (MB)", 200},
        {"sms_rows_ms", "SMS history, 10,000 rows: rows after the reply's last byte", 500},
        {"sms_scroll_ms", "SMS history: wheel scroll frame time, median", 1.5, true},
        {"voice_rows_ms", "voice history, 10,000 rows: rows after the reply's last byte", 500},
        {"voice_scroll_ms", "voice history: wheel scroll frame time, median", 1.5, true},
        {"filter_ms", "the filter's own work, worst of 12 keystrokes", 8},
        {"groups_ms", "the groups view built", 30},
        {"paste_ms", "a paste of the book's size parsed", 100},
        {"contacts_gets", "the contacts route built once: GET /contacts per visit", 1},
        {"paste_peak_mb", "import dialog, 100,000 lines: peak RSS above the dialog at rest, paste to snack (MB)", 250},
        {"paste_mb", "import dialog, 100,000 lines: PSS 1.5 s after the paste, above the dialog at rest (MB)", 250},
        {"paste_answer_ms", "import dialog, 100,000 lines: the paste to the next frame", 1000},
        {"paste_snack_ms", "import dialog, 100,000 lines: \"Import\" to \"Imported N contact(s).\"", 5000},
        {"paste_partial", "import dialog, 100,000 lines: all sent in one request (0 = yes)", 0},
        {"paste_after_close_heap_mb", "import dialog, 100,000 lines: heap in use 2 s after it closed, above before (MB)", 10},
        {"paste10_peak_mb", "import dialog, 10 MB: peak RSS above the dialog at rest, paste to snack (MB)", 250},
        {"paste10_mb", "import dialog, 10 MB: PSS 1.5 s after the paste, above the dialog at rest (MB)", 250},
        {"paste10_answer_ms", "import dialog, 10 MB: the paste to the next frame", 1000},
        {"paste10_partial", "import dialog, 10 MB: imported whole or refused with nothing sent (0 = yes)", 0},
        {"paste10_after_close_heap_mb", "import dialog, 10 MB: heap in use 2 s after it closed, above before (MB)", 10},
    };
    std::printf("\nmedians of %d run(s); reference ListView scroll frame %.2f ms (p90 %.2f)\n", runs, reference,
                median(figures["reference_scroll_p90_ms"]));
    int met = 0;
    for (const Goal &g : goals) {
        const auto it = figures.find(g.key);
        if (it == figures.end() || it->second.empty()) {
            std::printf("%-72s  missing          MISSED\n", g.what);
            continue;
        }
        const double v = median(it->second);
        const bool ok = g.ratioToReference ? (reference > 0 && v <= g.limit * reference) : v <= g.limit;
        met += ok ? 1 : 0;
        if (g.ratioToReference)
            std::printf("%-72s %9.2f ms = %.2fx reference (goal <= %.1fx)  %s\n", g.what, v, reference > 0 ? v / reference : 0,
                        g.limit, ok ? "met" : "MISSED");
        else
            std::printf("%-72s %9.2f (goal <= %g)  %s\n", g.what, v, g.limit, ok ? "met" : "MISSED");
    }
    // For reference: the rest of what the children measured.
    for (const char *key : {"contacts_scroll_p90_ms", "picker_scroll_p90_ms", "sms_scroll_p90_ms", "voice_scroll_p90_ms",
                            "sms_load_stall_ms", "voice_load_stall_ms", "sms_pss_mb", "voice_pss_mb",
                            "contacts_pss_with_standin_mb", "picker_pss_with_standin_mb", "contacts_heap_used_mb",
                            "contacts_heap_free_mb", "contacts_heap_mapped_mb", "picker_heap_used_mb",
                            "picker_heap_free_mb", "picker_heap_mapped_mb",
                            "contacts_keys_missed", "picker_keys_missed", "paste_stall_ms", "paste_import_stall_ms",
                            "paste10_stall_ms", "paste10_refused", "paste10_snack_ms", "paste10_imports",
                            "contacts_load_stall_cpu_ms", "window_rows_ms", "window_load_stall_cpu_ms",
                            "window_a11y_rows_ms", "window_a11y_load_stall_cpu_ms", "window_load_stall_queued_ms",
                            "window_load_stall_asleep_ms", "window_a11y_load_stall_queued_ms", "window_a11y_load_stall_asleep_ms", "window_pss_mb", "window_a11y_pss_mb",
                            "paste_after_close_pss_mb", "paste_after_close_free_mb", "paste10_after_close_pss_mb"})
        if (figures.count(key))
            std::printf("  %s=%.2f\n", key, median(figures[key]));
    std::printf("goals: %d of %zu met\n", met, goals.size());
    return met == int(goals.size()) ? 0 : 1;
}

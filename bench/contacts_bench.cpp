// Contacts benchmark: an address book of 100,000 contacts.
//
//   orvinta_contacts_bench [--count N] [--runs R]
//
// Prints, each as the median of R runs where it is a computation:
//   keystroke_ms  the list re-worked for one keystroke of the search (target <= 8)
//   groups_ms     the groups view built (target <= 30)
//   paste_ms      a paste of N lines parsed (target <= 100)
//   reply_to_rows_ms / extra_mb   from the reply of GET /contacts to the first rows drawn in the
//                 real window, and the memory it took over the empty screen (targets <= 1000, <= 150)
//   rows_made     the rows that exist after the first frame and after scrolling to the end
// A loopback server on 127.0.0.1 plays the service. Exit code 0 when every target is met.

#include "bench_probe.h"

#include "app/app_startup.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/storage/secure_store.h"
#include "core/storage/store.h"
#include "ui/contacts/contacts_logic.h"
#include "ui/contacts/contacts_screen.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(OrvintaPlugin)

namespace {

constexpr double kKeystrokeMs = 8, kGroupsMs = 30, kPasteMs = 100, kReplyMs = 1000, kExtraMb = 150;

const char *kFirst[] = {"Ada", "Ben", "Chidi", "Dana", "Emeka", "Fatima", "Grace", "Hugo", "Ines", "Jon", "Kofi",
                        "Lena", "Musa", "Nia", "Omar", "Priya", "Quinn", "Rosa", "Sami", "Tara", "Uche", "Vera"};
const char *kLast[] = {"Obi", "Carter", "Nwosu", "Fischer", "Kiptoo", "Raman", "Owusu", "Silva", "Moreau", "Haddad",
                       "Kowalski", "Tanaka", "Mensah", "Okafor", "Duarte", "Novak"};
const char *kTags[] = {"Clients", "Leads", "Partners", "VIP", "vip", "Newsletter", "Staff", "Suppliers",
                       "Lagos", "Accra", "Nairobi", "Events", "Gold", "Silver", "Trial", "Churned"};
const char *kSources[] = {"manual", "device", "import"};
const char *kConsent[] = {"opted_in", "opted_out", "pending"};

QByteArray makeBook(int n)
{
    QRandomGenerator rng(42);
    QJsonArray data;
    for (int i = 0; i < n; ++i) {
        QJsonArray tags;
        const int t = int(rng.bounded(4)); // 0 to 3 tags
        for (int k = 0; k < t; ++k)
            tags.append(QLatin1String(kTags[rng.bounded(int(std::size(kTags)))]));
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(kFirst[rng.bounded(int(std::size(kFirst)))]),
                                                          QLatin1String(kLast[rng.bounded(int(std::size(kLast)))]));
        data.append(QJsonObject{{"id", i + 1},
                                {"name", name},
                                {"phone", QStringLiteral("+234%1").arg(800000000 + qint64(rng.bounded(199999999)))},
                                {"email", QStringLiteral("c%1@example.com").arg(i)},
                                {"company", i % 5 == 0 ? QStringLiteral("Acme Ltd") : QString()},
                                {"notes", QString()},
                                {"tags", tags},
                                {"favorite", rng.bounded(10) == 0},
                                {"consent", QLatin1String(kConsent[rng.bounded(3)])},
                                {"source", QLatin1String(kSources[rng.bounded(3)])},
                                {"created_at", "2026-01-01T00:00:00.000Z"}});
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

qint64 rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Answers every request on loopback: /contacts with the book once released, the rest empty.
class FakeService : public QTcpServer
{
public:
    QByteArray book;
    bool released = false;
    QList<QPointer<QTcpSocket>> waiting;
    std::function<void()> onBookSent;

    FakeService()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    void release()
    {
        released = true;
        for (const auto &s : std::exchange(waiting, {}))
            if (s)
                send(s, book, true);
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
        buf.remove(0, end + 4 + bodyLen);
        const QByteArray path = head.split(' ').value(1);
        if (path.endsWith("/api/v1/contacts")) {
            if (released)
                send(s, book, true);
            else
                waiting << s;
        } else if (path.contains("/geo/country")) {
            send(s, R"({"dial":"+234"})", false);
        } else {
            send(s, R"({"data":[]})", false);
        }
    }
    void send(QTcpSocket *s, const QByteArray &body, bool isBook)
    {
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: keep-alive\r\n\r\n");
        s->write(body);
        if (isBook && onBookSent)
            onBookSent();
    }
    QHash<QTcpSocket *, QByteArray> pending;
};

QQuickItem *findItem(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QLatin1String(name));
}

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
    const int runs = std::max(1, opt("--runs", 5));

    const QByteArray bytes = makeBook(count);
    std::printf("book: %d contacts, %.1f MB of JSON\n", count, bytes.size() / 1e6);

    // ---- computations
    {
        QJsonArray data;
        const double decodeMs = timeMs([&] { data = QJsonDocument::fromJson(bytes).object().value(QLatin1String("data")).toArray(); });
        std::shared_ptr<contacts::Book> book;
        const double buildMs = timeMs([&] { book = std::make_shared<contacts::Book>(contacts::Book::fromReply(data)); });
        std::vector<contacts::Contact> list;
        const double recordsMs = timeMs([&] {
            contacts::TextPool pool; // as the book's load shares source and tag texts
            list.reserve(size_t(data.size()));
            for (const QJsonValue &v : data)
                list.push_back(contacts::fromJson(v.toObject(), pool));
        });
        const double indexMs = timeMs([&] { contacts::Book b(std::move(list)); });
        std::printf("decode_ms=%.1f book_ms=%.1f (records %.1f, orders and buckets %.1f)\n", decodeMs, buildMs, recordsMs, indexMs);
        // What one keystroke runs on the screen: the pipeline, then the rows' model takes the result.
        ContactListModel model;
        model.setBook(book);
        const QStringList typed{"a", "ad", "ada", "ada ", "ada o", "k", "ko", "kof", "5", "55", "555", "+2348"};
        std::vector<double> keystroke, pipelineOnly, groupsMs, paste;
        for (int r = 0; r < runs; ++r) {
            double worst = 0, worstPure = 0;
            for (const QString &q : typed) {
                const QString query = contacts::queryOf(q);
                worstPure = std::max(worstPure, timeMs([&] {
                    (void)contacts::visible(*book, contacts::All, false, query, contacts::Sort::Name);
                }));
                worst = std::max(worst, timeMs([&] {
                    model.showFlat(contacts::visible(*book, contacts::All, false, query, contacts::Sort::Name));
                }));
            }
            keystroke.push_back(worst);
            pipelineOnly.push_back(worstPure);
            groupsMs.push_back(timeMs([&] { model.showGroups(contacts::groups(*book, QString())); }));
        }
        QString pasteText;
        pasteText.reserve(count * 24);
        for (int i = 0; i < count; ++i)
            pasteText += (i % 2 ? QStringLiteral("Jane Doe %1, +1 (555) %2\n").arg(i).arg(1000000 + i)
                                : QStringLiteral("+44 7700 %1\n").arg(900000 + i));
        qsizetype kept = 0;
        for (int r = 0; r < runs; ++r)
            paste.push_back(timeMs([&] { kept = contacts::parsePaste(pasteText).size(); }));

        std::printf("keystroke_ms=%.2f (pipeline alone %.2f; worst of %lld keystrokes, median of %d runs; target <= %.0f)\n",
                    median(keystroke), median(pipelineOnly), static_cast<long long>(typed.size()), runs, kKeystrokeMs);
        std::printf("groups_ms=%.2f (target <= %.0f)\n", median(groupsMs), kGroupsMs);
        std::printf("paste_ms=%.2f (%lld of %d lines kept; target <= %.0f)\n", median(paste), static_cast<long long>(kept),
                    count, kPasteMs);
        if (median(keystroke) > kKeystrokeMs || median(groupsMs) > kGroupsMs || median(paste) > kPasteMs)
            qputenv("ORVINTA_BENCH_MISSED", "1");
    }

    // ---- the real window: reply to first rows, memory, lazy rows
    FakeService service;
    service.book = bytes;
    if (!service.listen(QHostAddress::LocalHost, 0)) {
        std::printf("error=cannot listen on 127.0.0.1\n");
        return 2;
    }
    MemorySecureStore secure;
    const QJsonObject user{{"name", "Ada Obi"},
                           {"email", "ada@example.com"},
                           {"phone", "+2348012345678"},
                           {"phone_verified", true},
                           {"addons", QJsonArray{QStringLiteral("sms"), QStringLiteral("email")}}};
    secure.values.insert(Store::kToken, QStringLiteral("bench-token"));
    secure.values.insert(Store::kUser, QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
    secure.values.insert(Store::kOnboardingSeen, QStringLiteral("1"));
    Store::setBackend(&secure);
    QCoro::waitFor(Store::boot());

    ProviderScope::Options o;
    o.apiRoot = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.serverPort()));
    o.initialLocation = QStringLiteral("/contacts");
    ProviderScope scope(o);
    QQmlApplicationEngine engine;
    startup::prepareEngine(engine);
    engine.load(startup::rootViewUrl());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::printf("error=the root view is not a window\n");
        return 2;
    }
    window->resize(1280, 800);
    window->show();
    scope.router()->go(QStringLiteral("/contacts"));

    qint64 emptyKb = 0, t0 = 0, t1 = 0;
    int madeFirst = 0, madeEnd = 0;
    double scrollFrameMs = 0;
    int exitCode = qEnvironmentVariableIsSet("ORVINTA_BENCH_MISSED") ? 1 : 0;
    service.onBookSent = [&] { t0 = bench::nowNs(); };
    auto rowsMade = [&](QQuickItem *list) {
        int n = 0;
        const auto kids = list->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *k : kids)
            n += k->isVisible() ? 1 : 0;
        return n;
    };

    // Empty screen settled (spinner up, the book held back): note the memory, then release it.
    QTimer::singleShot(1500, &app, [&] {
        emptyKb = rssKb();
        service.release();
    });
    QObject::connect(window, &QQuickWindow::afterAnimating, &app, [&] {
        if (t0 == 0 || t1 != 0)
            return;
        QQuickItem *list = findItem(window, "contactsRows");
        if (!list || !list->isVisible() || list->property("count").toInt() == 0 || rowsMade(list) == 0)
            return;
        // Rows exist and are laid out; the frame that draws them follows.
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&, list] {
            if (t1 != 0)
                return;
            t1 = bench::nowNs();
            madeFirst = rowsMade(list);
            QTimer::singleShot(300, &app, [&, list] {
                const qint64 afterKb = rssKb();
                const qint64 peakKb = bench::peakRssKb();
                // Scroll to the end in a few jumps and time the frames.
                auto *page = findItem(window, "contactsPage");
                std::vector<double> frames;
                for (int step = 1; step <= 20 && page; ++step) {
                    const double h = page->property("contentHeight").toDouble() - page->height();
                    const double ms = timeMs([&] {
                        page->setProperty("contentY", h * step / 20.0);
                        QCoreApplication::processEvents();
                        window->grabWindow(); // one full frame
                    });
                    frames.push_back(ms);
                }
                madeEnd = rowsMade(list);
                scrollFrameMs = median(frames);
                const double replyMs = double(t1 - t0) / 1e6;
                const double extraMb = double(afterKb - emptyKb) / 1024.0;
                std::printf("reply_to_rows_ms=%.1f (target <= %.0f)\n", replyMs, kReplyMs);
                std::printf("extra_mb=%.1f (resident after the first rows minus the empty screen; peak %.1f MB over it; target <= %.0f)\n",
                            extraMb, double(peakKb - emptyKb) / 1024.0, kExtraMb);
                std::printf("rows_made=%d at the top, %d at the end of %d rows (scroll jump with a full frame: median %.1f ms)\n",
                            madeFirst, madeEnd, list->property("count").toInt(), scrollFrameMs);
                if (replyMs > kReplyMs || extraMb > kExtraMb)
                    exitCode = 1;
                QCoreApplication::exit(exitCode);
            });
        }, Qt::SingleShotConnection);
    });
    QTimer::singleShot(60000, &app, [] {
        std::printf("error=no rows within 60 s\n");
        QCoreApplication::exit(2);
    });
    return app.exec();
}

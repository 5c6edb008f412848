/*
 * Formats server list records and turns a provider's JSON array into list rows for the history
 * screens. A subclass calls configure() with a provider and a row builder. Each provider change
 * then triggers rebuild(), which empties the rows, keeps the shown rows during a refetch, or
 * starts build() on a worker thread. Builds are numbered so that only the newest one's rows are
 * adopted. adopt() resets the row model only when the cards look different; otherwise it swaps in
 * the new details silently. phase() and refreshing() combine the provider's state with the
 * building and built flags.
 */
#include "widgets/history_kit/history_kit.h"

#include "core/providers/list_phase.h"

#include "core/detached.h"
#include "core/format/format.h"
#include "core/network/session_notifier.h"
#include "core/off_thread.h"
#include "core/provider_scope.h"
#include "core/sheets.h"

#include <QSet>
#include <cmath>

namespace history {

tone::Tone statusTone(const QString &status)
{
    static const QSet<QString> green{QStringLiteral("delivered"), QStringLiteral("sent"), QStringLiteral("completed"),
                                     QStringLiteral("ready"), QStringLiteral("done")};
    static const QSet<QString> amber{QStringLiteral("queued"), QStringLiteral("scheduled"), QStringLiteral("pending"),
                                     QStringLiteral("processing"), QStringLiteral("in_progress"),
                                     QStringLiteral("ringing"), QStringLiteral("claimed")};
    static const QSet<QString> rose{QStringLiteral("failed"), QStringLiteral("undelivered"), QStringLiteral("no_answer"),
                                    QStringLiteral("busy"), QStringLiteral("rejected"), QStringLiteral("cancelled")};
    // Matching ignores case: "Failed" and "FAILED" both land in the rose set and give Negative,
    // and a status in no set is Neutral.
    const QString key = status.toLower();
    if (green.contains(key))
        return tone::Positive;
    if (amber.contains(key))
        return tone::Caution;
    if (rose.contains(key))
        return tone::Negative;
    return tone::Neutral;
}

QString fmtWhen(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    const auto local = fmt::parseIso(SessionNotifier::jsonText(value));
    // Text that parseIso cannot read gives an empty string.
    if (!local)
        return {};
    return fmt::monthDayTime12(*local);
}

QString fmtDuration(const QJsonValue &value)
{
    qint64 seconds = 0;
    if (value.isDouble()) {
        // Beyond any real duration (or not finite) counts as unreadable.
        const double d = value.toDouble();
        // Fractions are truncated toward zero, so 75.9 becomes 75 and shows as "1m 15s"; the bound
        // keeps the cast inside qint64.
        seconds = std::isfinite(d) && std::abs(d) < 9.0e15 ? qint64(std::trunc(d)) : 0;
    } else if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        // Only whole numbers parse: "90" gives 90, while "1.5" or "abc" fails and falls through to
        // the dash.
        seconds = ok ? n : 0;
    }
    // Zero, negative and unreadable durations all show the dash.
    if (seconds < 1)
        return QStringLiteral("\u2014");
    if (seconds < 60)
        return QStringLiteral("%1s").arg(seconds);
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

QString _fmtSize(const QJsonValue &value)
{
    double bytes = 0;
    if (value.isDouble()) {
        bytes = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        bytes = ok ? d : 0;
    }
    if (!std::isfinite(bytes) || bytes <= 0)
        return QStringLiteral("\u2014");
    // Below 1024 the bytes are truncated, so 1023.7 shows as "1023 B".
    if (bytes < 1024)
        return QString::number(std::trunc(bytes), 'f', 0) + QStringLiteral(" B");
    if (bytes >= 1048576)
        return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    // Kilobytes are rounded to whole numbers: 2000 bytes is 1.95 KB and shows as "2 KB", while
    // 1048575 bytes rounds to "1024 KB".
    return QString::number(std::round(bytes / 1024.0), 'f', 0) + QStringLiteral(" KB");
}

QString textOr(const QJsonValue &value, const QString &fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    return SessionNotifier::jsonText(value);
}

int staggerDelay(int index, int stepMs, int capMs)
{
    if (index <= 0 || stepMs <= 0)
        return 0;
    // With the defaults the cap is reached at 420 / 35 = 12: index 5 waits 175 ms, and index 12 or
    // later waits 420 ms. Comparing before multiplying keeps a huge index from overflowing.
    return index >= capMs / stepMs ? capMs : index * stepMs;
}

QVariantMap Row::toVariant() const
{
    return {{QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), int(tone)},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("status"), status.value_or(QString())}};
}

bool Row::looksLike(const Row &o) const
{
    // An absent status and an empty one compare equal; the details are not compared.
    return icon == o.icon && tone == o.tone && title == o.title && subtitle == o.subtitle
           && status.value_or(QString()) == o.status.value_or(QString());
}

QVariantMap detailProps(const QList<DetailRow> &rows, const QString &icon, tone::Tone tone, const QString &title,
                        const std::optional<QString> &status)
{
    QVariantList lines;
    for (const DetailRow &r : rows)
        lines << QVariantMap{{QStringLiteral("label"), r.label},
                             {QStringLiteral("value"), r.value.isEmpty() ? QStringLiteral("\u2014") : r.value}};
    return {{QStringLiteral("icon"), icon},
            {QStringLiteral("tone"), int(tone)},
            {QStringLiteral("title"), title},
            {QStringLiteral("status"), status.value_or(QString())},
            {QStringLiteral("rows"), lines}};
}

QCoro::Task<> showHistoryDetail(Sheets *sheets, QList<DetailRow> rows, QString icon, tone::Tone tone, QString title,
                                std::optional<QString> status)
{
    if (!sheets)
        co_return;
    auto shown = sheets->show(Sheets::Sheet::HistoryDetail, detailProps(rows, icon, tone, title, status));
    co_await std::move(shown);
}

} // namespace history

// ---- HistoryPageState

HistoryPageState::HistoryPageState(QObject *parent) : QObject(parent), m_scope(ProviderScope::current()) {}

HistoryPageState::~HistoryPageState()
{
    m_watch.reset();
}

void HistoryPageState::configure(Config config)
{
    // Reconfiguring drops the old provider's connection and watch first, so a replaced provider no
    // longer triggers rebuilds.
    if (m_connection)
        disconnect(m_connection);
    m_watch.reset();
    m_config = std::move(config);
    if (m_config.provider) {
        m_connection = connect(m_config.provider, &AsyncProviderBase::changed, this, &HistoryPageState::rebuild);
        m_watch = m_config.provider->watch();
    }
    emit configured();
    rebuild();
}

void HistoryPageState::rebuild()
{
    AsyncProvider<QJsonArray> *p = m_config.provider;
    // Every rebuild takes a new number, which turns any build still running into a stale one.
    const quint64 seq = ++m_buildSeq;
    // No provider, a failure, no value yet or no builder each empty the list at once, without a
    // worker build.
    if (!p || p->status() == AsyncProviderBase::Failed || !p->value() || !m_config.rowBuilder) {
        m_building = false;
        adopt({});
        return;
    }
    // A refetch keeps the rows it has until its own value arrives.
    if (p->loading() && m_built) {
        m_building = false;
        emit phaseChanged();
        return;
    }
    m_building = true;
    emit phaseChanged();
    // The build gets the provider's current array together with its sequence number, which build()
    // checks when the rows come back.
    Detached(lcWidgets(), "history: rows", this).repeatable().start(&HistoryPageState::build, seq, *p->value());
}

namespace {
// Started from a plain function: clang-tidy 16 reads the constructor of a lambda holding a
// moved-in value as a reference parameter of the coroutine around it.
QCoro::Task<QList<history::Row>> buildRows(QJsonArray items, history::RowBuilder builder)
{
    // The builder runs on the worker thread, once per item and in order.
    return offThread([items = std::move(items), builder = std::move(builder)] {
        QList<history::Row> rows;
        rows.reserve(items.size());
        for (const QJsonValue &item : items)
            // A list item that is not an object is shown with every default.
            rows << builder(item.isObject() ? item.toObject() : QJsonObject{});
        return rows;
    });
}
} // namespace

QCoro::Task<> HistoryPageState::build(quint64 seq, QJsonArray items)
{
    QPointer<HistoryPageState> self(this);
    auto building = buildRows(std::move(items), m_config.rowBuilder);
    QList<history::Row> rows = co_await std::move(building);
    // A superseded build is dropped: if seq 3 started and then rebuild started seq 4, seq 3's rows
    // never reach the model.
    if (!self || seq != self->m_buildSeq)
        co_return;
    self->m_building = false;
    self->adopt(std::move(rows));
}

void HistoryPageState::adopt(QList<history::Row> rows)
{
    const QList<history::Row> &old = m_rows.rows();
    bool same = old.size() == rows.size();
    // Cards are compared pairwise by what they show; any difference in size or look means a full
    // reset.
    for (qsizetype i = 0; same && i < rows.size(); ++i)
        same = rows.at(i).looksLike(old.at(i));
    // A fetched empty list still counts as built, so the page can show its empty state instead of
    // Loading.
    m_built = !rows.isEmpty() || (m_config.provider && m_config.provider->value());
    m_rows.setRows(std::move(rows), same);
    if (!same)
        emit rowsChanged();
    emit phaseChanged();
}

QVariantList HistoryPageState::rows() const
{
    QVariantList out;
    out.reserve(m_rows.rows().size());
    for (const history::Row &r : m_rows.rows())
        out << r.toVariant();
    return out;
}

// ---- HistoryRowModel

int HistoryRowModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: child indexes have no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HistoryRowModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes give an empty value.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const history::Row &r = m_rows.at(index.row());
    switch (role) {
    case IconRole:
        return r.icon;
    case ToneRole:
        return int(r.tone);
    case TitleRole:
        return r.title;
    case SubtitleRole:
        return r.subtitle;
    case StatusRole:
        return r.status.value_or(QString());
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryRowModel::roleNames() const
{
    return {{IconRole, "icon"}, {ToneRole, "tone"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"},
            {StatusRole, "status"}};
}

void HistoryRowModel::setRows(QList<history::Row> rows, bool sameLook)
{
    if (sameLook) {
        m_rows = std::move(rows); // the details only
        return;
    }
    // A different look resets the whole model, so every card is rebuilt.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

listphase::Phase HistoryPageState::phase() const
{
    const listphase::Phase phase = listphase::of(m_config.provider, [this] { return m_rows.rows().isEmpty(); });
    // The rows of a fetched list are built off the view's thread first.
    return phase == listphase::Error || m_built ? phase : listphase::Loading;
}

bool HistoryPageState::refreshing() const
{
    if (!m_config.provider)
        return false;
    // A refetch runs until its rows are shown.
    return m_config.provider->value().has_value() && !listphase::retryingAfterFailure(*m_config.provider) && m_built
           && (m_config.provider->loading() || m_building);
}

void HistoryPageState::refresh()
{
    if (m_config.provider)
        m_config.provider->invalidate();
}

void HistoryPageState::openDetail(int index)
{
    Detached(lcWidgets(), "open detail", this).start(&HistoryPageState::openDetailAsync, index);
}

QCoro::Task<> HistoryPageState::openDetailAsync(int index)
{
    // Negative or out-of-range indexes and a missing scope open nothing.
    if (index < 0 || index >= m_rows.rows().size() || !m_scope)
        co_return;
    // The sheet shows the data of the row that opened it; it fetches nothing.
    const history::Row row = m_rows.rows().at(index);
    auto shown = history::showHistoryDetail(m_scope->sheets(), row.details, row.icon, row.tone, row.title, row.status);
    co_await std::move(shown);
}

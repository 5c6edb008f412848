#pragma once

#include "core/providers/async_provider.h"
#include "core/providers/list_phase.h"
#include "core/theme/tone.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QCoroTask>
#include <functional>
#include <optional>

class ProviderScope;
class Sheets;

// The shared pieces of the read-only server lists: formatters, the status tone rule, the row
// and detail data, and the page state every history screen configures.
namespace history {

// Positive, caution, negative or neutral for a status; the text is lower-cased only to choose.
// Not the recent voice campaigns' rule (voicecalls::campaignStatus): in a history list a call
// still ringing waits for its outcome, so "ringing" is caution (amber) beside "queued", and
// "Delivered" is "delivered".
tone::Tone statusTone(const QString &status);

// "Mar 5, 9:07 AM" in local time; "" when absent or unreadable.
QString fmtWhen(const QJsonValue &value);
// "—", "45s" or "1m 15s" (no hours).
QString fmtDuration(const QJsonValue &seconds);
// "—", "1023 B", "2 KB" or "1.0 MB".
QString _fmtSize(const QJsonValue &bytes);

// A record's value as text, `fallback` when the key is absent (or null).
QString textOr(const QJsonValue &value, const QString &fallback);

// Each row's entrance waits index × step, never longer than the cap: a long list's late rows
// (built as they scroll in) appear at once instead of seconds later.
constexpr int kStaggerStepMs = 35;
constexpr int kStaggerCapMs = 420;
int staggerDelay(int index, int stepMs = kStaggerStepMs, int capMs = kStaggerCapMs);

// The subtitle separator: two spaces, a middle dot, two spaces.
inline const QString kSeparator = QStringLiteral("  \u00B7  ");

struct DetailRow
{
    QString label;
    QString value;
};

// One list card and what its detail sheet shows.
struct Row
{
    QString icon;
    tone::Tone tone = tone::Indigo; // the icon tile's
    QString title;
    QString subtitle;
    std::optional<QString> status;
    QList<DetailRow> details;
    QVariantMap toVariant() const;
    // What the list card shows is the same (the details may differ).
    bool looksLike(const Row &other) const;
};

using RowBuilder = std::function<Row(const QJsonObject &item)>;

// The detail sheet's properties: {icon, tone, title, status, rows: [{label, value}]};
// an empty value shows as "—".
QVariantMap detailProps(const QList<DetailRow> &rows, const QString &icon, tone::Tone tone, const QString &title,
                        const std::optional<QString> &status);

// Opens the detail sheet; completes when it is closed.
QCoro::Task<> showHistoryDetail(Sheets *sheets, QList<DetailRow> rows, QString icon, tone::Tone tone, QString title,
                                std::optional<QString> status = std::nullopt);

} // namespace history

// The rows of a history list as the view reads them: roles icon, tone, title, subtitle, status.
class HistoryRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { IconRole = Qt::UserRole + 1, ToneRole, TitleRole, SubtitleRole, StatusRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<history::Row> &rows() const { return m_rows; }
    // Every row new, or (with `sameLook`) the same cards with new details: nothing redraws.
    void setRows(QList<history::Row> rows, bool sameLook);

private:
    QList<history::Row> m_rows;
};

// The state of one history page: the header texts, the empty state, the provider it watches and
// the row builder. A screen sets these through configure(); the view reads the rest.
class HistoryPageState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ title NOTIFY configured)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY configured)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY configured)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY configured)
    Q_PROPERTY(listphase::Phase phase READ phase NOTIFY phaseChanged)
    // The rows; rowsChanged only when they change, so a refetch that brings the same list
    // replays nothing.
    Q_PROPERTY(HistoryRowModel *rowModel READ rowModel CONSTANT)
    // A refresh runs (the provider fetches again while it still shows the old list).
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY phaseChanged)

public:
    struct Config
    {
        QString title;
        QString subtitle;
        AsyncProvider<QJsonArray> *provider = nullptr;
        history::RowBuilder rowBuilder;
        QString emptyText;
        QString emptyIcon;
    };

    explicit HistoryPageState(QObject *parent = nullptr);
    ~HistoryPageState() override;

    QString title() const { return m_config.title; }
    QString subtitle() const { return m_config.subtitle; }
    QString emptyText() const { return m_config.emptyText; }
    QString emptyIcon() const { return m_config.emptyIcon; }
    listphase::Phase phase() const;
    HistoryRowModel *rowModel() { return &m_rows; }
    // The rows as plain values ({icon, tone, title, subtitle, status}).
    QVariantList rows() const;
    bool refreshing() const;

    // Pull-to-refresh, the refresh button and F5: the provider fetches again; nothing waits.
    Q_INVOKABLE void refresh();
    // Opens the detail sheet of row `index`.
    Q_INVOKABLE void openDetail(int index);
    QCoro::Task<> openDetailAsync(int index);

signals:
    void configured();
    void phaseChanged();
    void rowsChanged();

protected:
    void configure(Config config);
    ProviderScope *scope() const { return m_scope; }

private:
    void rebuild();
    // The rows of a long list take long to build: they are built on a worker thread and handed
    // over in one step; only the newest build is taken.
    QCoro::Task<> build(quint64 seq, QJsonArray items);
    void adopt(QList<history::Row> rows);

    QPointer<ProviderScope> m_scope;
    Config m_config;
    AsyncProviderBase::Watch m_watch;
    QMetaObject::Connection m_connection;
    HistoryRowModel m_rows{this};
    quint64 m_buildSeq = 0;
    bool m_building = false; // rows for the provider's newest value are on their way
    bool m_built = false;    // rows for some value of the provider are shown
};

// The kit's rules for the views (QML singleton `HistoryKit`).
class HistoryKitHelpers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HistoryKit)
    QML_SINGLETON
public:
    explicit HistoryKitHelpers(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE int statusTone(const QString &status) const { return history::statusTone(status); }
    Q_INVOKABLE int staggerDelay(int index, int stepMs = history::kStaggerStepMs) const
    {
        return history::staggerDelay(index, stepMs);
    }
};

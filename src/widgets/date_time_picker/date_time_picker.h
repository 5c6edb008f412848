#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QCoroTask>
#include <optional>
#include <utility>

class Sheets;

// The one date and time picker of the app (Qt Quick 6.4 ships none).
//
//   DateTimePickerOptions o;
//   o.first = QDate::currentDate();            // earliest selectable day
//   o.last = o.first.addDays(365);             // latest selectable day
//   o.initial = QDateTime::currentDateTime().addSecs(3600); // day, hour and minute shown first
//   std::optional<QDateTime> at = co_await showDateTimePicker(o);
//   // a local time with seconds zero, or nothing when the dialog was dismissed
//
// The dialog shows a month grid (arrow keys move the day, Page Up/Down the month) and hour and
// minute spin boxes; "Done" answers, "Cancel" and Escape dismiss. Past times on a selectable
// day are allowed: the caller decides what to do with them.
struct DateTimePickerOptions
{
    QDate first;       // invalid: no lower bound
    QDate last;        // invalid: no upper bound
    QDateTime initial; // invalid: now

    // What the composers and reminders offer: any day from `today` to a year on.
    static DateTimePickerOptions aYearFrom(QDate today, QDateTime initial)
    {
        return {today, today.addDays(365), std::move(initial)};
    }
};

// `sheets` defaults to the current scope's.
QCoro::Task<std::optional<QDateTime>> showDateTimePicker(DateTimePickerOptions options, Sheets *sheets = nullptr);
// The sheet's answer ({date: "yyyy-MM-dd", hour, minute}) as a local time; nothing otherwise.
std::optional<QDateTime> dateTimeFromAnswer(const QVariant &answer);

// The dialog's state: the month on view, the chosen day, hour and minute.
class DateTimePickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // ISO dates ("yyyy-MM-dd") and "yyyy-MM-ddTHH:mm": plain texts, so no time zone is applied.
    Q_PROPERTY(QString first READ first WRITE setFirst NOTIFY changed)
    Q_PROPERTY(QString last READ last WRITE setLast NOTIFY changed)
    Q_PROPERTY(QString initial READ initial WRITE setInitial NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    // 42 cells from the Sunday before the 1st: {day, date, inMonth, selectable, selected, today}.
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(bool canPrev READ canPrev NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(QString selected READ selected NOTIFY changed)
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY changed)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY changed)
    // "Mar 7, 2026 · 9:05 AM"
    Q_PROPERTY(QString summary READ summary NOTIFY changed)

public:
    explicit DateTimePickerModel(QObject *parent = nullptr);

    QString first() const;
    void setFirst(const QString &iso);
    QString last() const;
    void setLast(const QString &iso);
    QString initial() const { return m_initialText; }
    void setInitial(const QString &isoDateTime);
    QString monthTitle() const;
    QVariantList days() const;
    bool canPrev() const;
    bool canNext() const;
    QString selected() const { return m_selected.toString(Qt::ISODate); }
    int hour() const { return m_hour; }
    void setHour(int h);
    int minute() const { return m_minute; }
    void setMinute(int m);
    QString summary() const;

    Q_INVOKABLE void prevMonth();
    Q_INVOKABLE void nextMonth();
    // Picks a day when it is selectable; the view follows it into its month.
    Q_INVOKABLE void select(const QString &isoDate);
    Q_INVOKABLE void moveSelection(int days);
    Q_INVOKABLE void moveMonth(int months);
    // {date, hour, minute}: what the sheet closes with.
    Q_INVOKABLE QVariantMap answer() const;

    bool selectable(const QDate &d) const;
    QDate selectedDate() const { return m_selected; }

signals:
    void changed();

private:
    QDate clamp(const QDate &d) const;

    QDate m_first;
    QDate m_last;
    QString m_initialText;
    QDate m_selected = QDate::currentDate();
    QDate m_view = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    int m_hour = 0;
    int m_minute = 0;
};

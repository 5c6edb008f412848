/*
 * Turns the picker sheet's answer into a local time and holds the dialog's state: the bounds, the
 * chosen day, the month on view, and the hour and minute. showDateTimePicker sends the bounds and
 * the first value to the sheet as plain texts, awaits the answer and checks it with
 * dateTimeFromAnswer. The model's setters clamp the chosen day into the bounds and move the view
 * to that day's month. Each change emits the single changed signal, so every property is re-read.
 * Keyboard moves go through select, so they obey the same bounds.
 */
#include "widgets/date_time_picker/date_time_picker.h"

#include "core/format/format.h"
#include "core/network/wire_time.h"
#include "core/provider_scope.h"
#include "core/sheets.h"

std::optional<QDateTime> dateTimeFromAnswer(const QVariant &answer)
{
    // An answer that is not a map gives an empty map, so the date fails to parse and the result is
    // nothing. Hour and minute must convert to ints within 0–23 and 0–59; for example, {date:
    // "2026-03-07", hour: 24, minute: 0} gives nothing.
    const QVariantMap m = answer.toMap();
    const QDate d = QDate::fromString(m.value(QStringLiteral("date")).toString(), Qt::ISODate);
    bool hourOk = false, minuteOk = false;
    const int h = m.value(QStringLiteral("hour")).toInt(&hourOk);
    const int min = m.value(QStringLiteral("minute")).toInt(&minuteOk);
    if (!d.isValid() || !hourOk || !minuteOk || h < 0 || h > 23 || min < 0 || min > 59)
        return std::nullopt;
    return pickedLocalTime(d, QTime(h, min, 0));
}

QCoro::Task<std::optional<QDateTime>> showDateTimePicker(DateTimePickerOptions options, Sheets *sheets)
{
    if (!sheets)
        sheets = ProviderScope::current()->sheets();
    // An invalid initial falls back to now. The text drops seconds and uses the same format
    // setInitial parses. An invalid bound becomes text that parses back as an invalid date, which
    // means no bound.
    const QDateTime initial = options.initial.isValid() ? options.initial : QDateTime::currentDateTime();
    QVariantMap props{{QStringLiteral("first"), options.first.toString(Qt::ISODate)},
                      {QStringLiteral("last"), options.last.toString(Qt::ISODate)},
                      {QStringLiteral("initial"), initial.toString(QStringLiteral("yyyy-MM-ddTHH:mm"))}};
    const QVariant answer = co_await sheets->show(Sheets::Sheet::DateTimePicker, props);
    co_return dateTimeFromAnswer(answer);
}

DateTimePickerModel::DateTimePickerModel(QObject *parent) : QObject(parent)
{
    // The hour and minute start from the current time, and the day and view start from today,
    // until setInitial replaces them.
    const QTime now = QTime::currentTime();
    m_hour = now.hour();
    m_minute = now.minute();
}

QString DateTimePickerModel::first() const
{
    return m_first.toString(Qt::ISODate);
}

void DateTimePickerModel::setFirst(const QString &iso)
{
    // The bound is stored before the clamp so the selected day is pulled inside it; only then does
    // the view follow that day's month. Unparsable text removes the bound.
    m_first = QDate::fromString(iso, Qt::ISODate);
    m_selected = clamp(m_selected);
    m_view = QDate(m_selected.year(), m_selected.month(), 1);
    emit changed();
}

QString DateTimePickerModel::last() const
{
    return m_last.toString(Qt::ISODate);
}

void DateTimePickerModel::setLast(const QString &iso)
{
    // The same order as setFirst: store the bound, clamp the day, then move the view.
    m_last = QDate::fromString(iso, Qt::ISODate);
    m_selected = clamp(m_selected);
    m_view = QDate(m_selected.year(), m_selected.month(), 1);
    emit changed();
}

void DateTimePickerModel::setInitial(const QString &isoDateTime)
{
    // Unparsable text is still kept as the property value but leaves the day, hour and minute
    // unchanged; changed fires either way.
    m_initialText = isoDateTime;
    const QDateTime t = QDateTime::fromString(isoDateTime, QStringLiteral("yyyy-MM-ddTHH:mm"));
    if (t.isValid()) {
        m_selected = clamp(t.date());
        m_view = QDate(m_selected.year(), m_selected.month(), 1);
        m_hour = t.time().hour();
        m_minute = t.time().minute();
    }
    emit changed();
}

QDate DateTimePickerModel::clamp(const QDate &d) const
{
    QDate out = d;
    if (m_first.isValid() && out < m_first)
        out = m_first;
    // If first is after last, this check runs second and wins, so the result is last.
    if (m_last.isValid() && out > m_last)
        out = m_last;
    return out;
}

bool DateTimePickerModel::selectable(const QDate &d) const
{
    // Unlike clamp, this rejects an invalid date, so select ignores unparsable text.
    return d.isValid() && (!m_first.isValid() || d >= m_first) && (!m_last.isValid() || d <= m_last);
}

QString DateTimePickerModel::monthTitle() const
{
    static const char *names[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};
    return QString::fromLatin1(names[m_view.month() - 1]) + QLatin1Char(' ') + QString::number(m_view.year());
}

QVariantList DateTimePickerModel::days() const
{
    QVariantList out;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0. A month starting
    // on a Wednesday (3) therefore steps back 3 days. The 42 cells are six weeks, which is enough
    // for any month.
    const QDate start = m_view.addDays(-(m_view.dayOfWeek() % 7)); // back to Sunday
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 42; ++i) {
        const QDate d = start.addDays(i);
        out << QVariantMap{{QStringLiteral("day"), d.day()},
                           {QStringLiteral("date"), d.toString(Qt::ISODate)},
                           {QStringLiteral("inMonth"), d.month() == m_view.month()},
                           {QStringLiteral("selectable"), selectable(d)},
                           {QStringLiteral("selected"), d == m_selected},
                           {QStringLiteral("today"), d == today}};
    }
    return out;
}

bool DateTimePickerModel::canPrev() const
{
    // Back is allowed while the view is after first's month. For example, with first 2026-03-15, a
    // view of 2026-04-01 may go back but 2026-03-01 may not.
    return !m_first.isValid() || m_view > QDate(m_first.year(), m_first.month(), 1);
}

bool DateTimePickerModel::canNext() const
{
    return !m_last.isValid() || m_view < QDate(m_last.year(), m_last.month(), 1);
}

void DateTimePickerModel::setHour(int h)
{
    // Out-of-range values are clamped, and changed fires only on a real change, so writing back
    // the same value is silent.
    h = qBound(0, h, 23);
    if (h != m_hour) {
        m_hour = h;
        emit changed();
    }
}

void DateTimePickerModel::setMinute(int m)
{
    m = qBound(0, m, 59);
    if (m != m_minute) {
        m_minute = m;
        emit changed();
    }
}

QString DateTimePickerModel::summary() const
{
    // Built as a local time, like pickedLocalTime in dateTimeFromAnswer.
    return fmt::monthDayYearTime12(QDateTime(m_selected, QTime(m_hour, m_minute), Qt::LocalTime));
}

void DateTimePickerModel::prevMonth()
{
    if (canPrev()) {
        m_view = m_view.addMonths(-1);
        emit changed();
    }
}

void DateTimePickerModel::nextMonth()
{
    if (canNext()) {
        m_view = m_view.addMonths(1);
        emit changed();
    }
}

void DateTimePickerModel::select(const QString &isoDate)
{
    const QDate d = QDate::fromString(isoDate, Qt::ISODate);
    if (!selectable(d))
        return;
    m_selected = d;
    m_view = QDate(d.year(), d.month(), 1);
    emit changed();
}

void DateTimePickerModel::moveSelection(int days)
{
    // The day is clamped before select, so a move past a bound stops on the bound day instead of
    // being ignored. For example, with first Mar 7 and Mar 8 selected, moving -7 selects Mar 7.
    select(clamp(m_selected.addDays(days)).toString(Qt::ISODate));
}

void DateTimePickerModel::moveMonth(int months)
{
    // QDate::addMonths keeps the day where it can, otherwise it uses the month's last day: Jan 31
    // plus one month gives the end of February.
    select(clamp(m_selected.addMonths(months)).toString(Qt::ISODate));
}

QVariantMap DateTimePickerModel::answer() const
{
    // These keys and ranges are exactly what dateTimeFromAnswer accepts.
    return {{QStringLiteral("date"), m_selected.toString(Qt::ISODate)},
            {QStringLiteral("hour"), m_hour},
            {QStringLiteral("minute"), m_minute}};
}

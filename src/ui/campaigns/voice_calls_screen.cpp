/*
 * Formats scheduled moments, cost lines and the zone name for the voice-call composer, and wires
 * the composer's parts together. The constructor hands every part the shared VoicePage and gives
 * the picker the composer's own recipient list. It relays list and schedule changes as this
 * object's signals, starts recipient detection, and defers the recent-campaigns fetch until the
 * event loop runs.
 */
#include "ui/campaigns/voice_calls_screen.h"

#include "core/format/format.h"
#include "core/provider_scope.h"
#include "core/router/router.h"

#include <QTimeZone>
#include <QTimer>

namespace voicecalls {

QString shortTime(const QDateTime &at)
{
    // The moment is converted to local time before formatting, so a UTC value shows in the user's
    // zone.
    return fmt::time12(at.toLocalTime());
}

QString shortDate(const QDateTime &at)
{
    return fmt::monthDay(at.toLocalTime());
}

QString longFormat(const QDateTime &at)
{
    // The year is taken from the local date so it agrees with the day shown, even near midnight
    // UTC.
    const QDate d = at.toLocalTime().date();
    return shortDate(at) + QStringLiteral(", ") + QString::number(d.year()) + QStringLiteral(" at ") + shortTime(at);
}

QString costLine(qsizetype n)
{
    // A zero or negative count shows a dash.
    if (n < 1)
        return QStringLiteral("—");
    // For example, 1 gives "1 call · billed per destination" and 3 gives "3 calls · billed per
    // destination".
    return QString::number(n) + QStringLiteral(" call") + (n == 1 ? QString() : QStringLiteral("s"))
           + QStringLiteral(" · billed per destination");
}

QString timezoneName()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The fallbacks go from an invalid zone to "Local", then from an empty display name to the
    // zone id, and finally to "Local" if that id is also empty.
    if (!zone.isValid())
        return QStringLiteral("Local");
    QString name = zone.displayName(QDateTime::currentDateTime(), QTimeZone::LongName);
    if (name.isEmpty())
        name = QString::fromUtf8(zone.id());
    return name.isEmpty() ? QStringLiteral("Local") : name;
}

} // namespace voicecalls

// Members are built in declaration order, so the page, picker, source and schedule all exist
// before m_submit receives pointers to them.
VoiceCallsScreenState::VoiceCallsScreenState(QObject *parent)
    : QObject(parent), m_page(ProviderScope::current()), m_picker(this), m_source(&m_page, this),
      m_schedule(&m_page, this), m_submit({&m_page, &m_picker, &m_source, &m_schedule}, this), m_recent(&m_page, this)
{
    // The picker works on the composer's own list; each add or remove redraws the page.
    m_picker.setRecipients(&m_list);
    m_picker.setShownCheck([page = &m_page] { return page->shown(); });
    connect(&m_list, &RecipientList::rowsChanged, this, &VoiceCallsScreenState::recipientsChanged);
    connect(&m_schedule, &VoiceScheduleState::scheduleChanged, this, &VoiceCallsScreenState::routeScheduleChanged);
    m_picker.startDetect();
    // The recent campaigns are fetched once, when the page is first drawn.
    QTimer::singleShot(0, &m_recent, &VoiceRecentCampaigns::start);
}

VoiceCallsScreenState::~VoiceCallsScreenState() = default;

void VoiceCallsScreenState::setRouteSchedule(bool on)
{
    m_schedule.setRouteSchedule(on);
}

void VoiceCallsScreenState::viewAll()
{
    // Navigation happens only while the page is still the current route.
    if (m_page.shown())
        m_page.scope()->router()->go(QStringLiteral("/dashboard"));
}

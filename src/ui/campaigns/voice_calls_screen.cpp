#include "ui/campaigns/voice_calls_screen.h"

#include "core/countries/detect_country.h"
#include "core/feedback.h"
#include "core/network/api_error.h"
#include "core/network/wire_time.h"
#include "core/provider_scope.h"
#include "core/router/router.h"
#include "core/sheets.h"
#include "ui/campaigns/campaign_pickers.h"
#include "ui/campaigns/voice_sources.h"
#include "widgets/calling_overlay/calling_screen.h"
#include "widgets/kit/country_picker.h"
#include "widgets/tts_picker/tts_voices.h"

#include <QTextBoundaryFinder>
#include <QTimeZone>
#include <cmath>

namespace voicecalls {

namespace {
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString month(const QDate &d)
{
    return QString::fromLatin1(kMonths[std::clamp(d.month(), 1, 12) - 1]);
}
} // namespace

QString shortTime(const QDateTime &at)
{
    const QTime t = at.toLocalTime().time();
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString shortDate(const QDateTime &at)
{
    const QDate d = at.toLocalTime().date();
    return month(d) + QLatin1Char(' ') + QString::number(d.day());
}

QString longFormat(const QDateTime &at)
{
    const QDate d = at.toLocalTime().date();
    return shortDate(at) + QStringLiteral(", ") + QString::number(d.year()) + QStringLiteral(" at ") + shortTime(at);
}

QString costLine(qsizetype n)
{
    if (n < 1)
        return QStringLiteral("—");
    return QString::number(n) + QStringLiteral(" call") + (n == 1 ? QString() : QStringLiteral("s"))
           + QStringLiteral(" · billed per destination");
}

QVariantMap campaignStatus(const QString &status)
{
    auto pill = [](const char *color, const QString &label) {
        return QVariantMap{{QStringLiteral("color"), QString::fromLatin1(color)}, {QStringLiteral("label"), label}};
    };
    if (status == QLatin1String("completed"))
        return pill("#10B981", QStringLiteral("Completed"));
    if (status == QLatin1String("scheduled") || status == QLatin1String("queued"))
        return pill("#F59E0B", QStringLiteral("Scheduled"));
    if (status == QLatin1String("ringing") || status == QLatin1String("in_progress"))
        return pill("#6366F1", QStringLiteral("In progress"));
    if (status == QLatin1String("failed") || status == QLatin1String("no_answer"))
        return pill("#F43F5E", QStringLiteral("Failed"));
    return pill("#64748B", status.isEmpty() ? QStringLiteral("Pending") : status);
}

QVariantMap campaignCard(const QJsonObject &r)
{
    const QJsonValue title = r.value(QStringLiteral("title"));
    QVariantMap card = campaignStatus(campaigns::text(r.value(QStringLiteral("status"))));
    card.insert(QStringLiteral("title"), title.isUndefined() || title.isNull() ? QStringLiteral("Voice Call")
                                                                               : campaigns::text(title));
    card.insert(QStringLiteral("to"), campaigns::text(r.value(QStringLiteral("to"))));
    const QJsonValue audio = r.value(QStringLiteral("is_audio"));
    card.insert(QStringLiteral("audio"), audio.isBool() && audio.toBool());
    return card;
}

QString timezoneName()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return QStringLiteral("Local");
    QString name = zone.displayName(QDateTime::currentDateTime(), QTimeZone::LongName);
    if (name.isEmpty())
        name = QString::fromUtf8(zone.id());
    return name.isEmpty() ? QStringLiteral("Local") : name;
}

} // namespace voicecalls

namespace {
std::function<QDateTime()> &clockHook()
{
    static std::function<QDateTime()> hook;
    return hook;
}

template<typename Fn>
void detach(QPointer<VoiceCallsScreenState> self, Fn fn)
{
    // Every detached step of the composer ends here, whatever it threw.
    [](QPointer<VoiceCallsScreenState> s, Fn f) -> QCoro::Task<> {
        try {
            if (s)
                co_await f(s.data());
        } catch (...) {
        }
    }(std::move(self), std::move(fn));
}
} // namespace

void VoiceCallsScreenState::setClock(std::function<QDateTime()> clock)
{
    clockHook() = std::move(clock);
}

QDateTime VoiceCallsScreenState::now()
{
    return clockHook() ? clockHook()() : QDateTime::currentDateTime();
}

VoiceCallsScreenState::VoiceCallsScreenState(QObject *parent)
    : QObject(parent), m_scope(ProviderScope::current()), m_page(m_scope),
      m_country(countryByCode(QStringLiteral("US")).value_or(Country{QStringLiteral("US"), QStringLiteral("United States"), QStringLiteral("1")}))
{
    if (m_scope)
        connect(m_scope->session(), &SessionNotifier::changed, this, [this] {
            emit callerChanged();
            emit summaryChanged();
        });
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->detectCountryAsync(); });
    // The recent campaigns are fetched once, when the page is first drawn.
    QTimer::singleShot(0, this, &VoiceCallsScreenState::startRecent);
}

VoiceCallsScreenState::~VoiceCallsScreenState() = default;

bool VoiceCallsScreenState::shown() const
{
    return m_scope && m_page.shown();
}

void VoiceCallsScreenState::setRouteSchedule(bool on)
{
    if (on == m_routeSchedule)
        return;
    m_routeSchedule = on;
    emit changed();
    emit summaryChanged();
}

void VoiceCallsScreenState::snack(const QString &text)
{
    if (m_scope)
        m_scope->feedback()->snack(text);
}

void VoiceCallsScreenState::setBanner(std::optional<QString> text, bool ok)
{
    m_banner = std::move(text);
    m_bannerOk = ok;
    emit changed();
}

void VoiceCallsScreenState::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    emit changed();
}

// ---- recipients ----

QVariantList VoiceCallsScreenState::recipientRows() const
{
    QVariantList rows;
    for (const Recipient &r : m_recipients) {
        const QString name = r.name.trimmed();
        QString initial = QStringLiteral("#");
        if (!name.isEmpty()) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
            const qsizetype end = graphemes.toNextBoundary();
            initial = name.left(end > 0 ? end : 1).toUpper();
        }
        rows << QVariantMap{{QStringLiteral("name"), name},
                            {QStringLiteral("initial"), initial},
                            {QStringLiteral("phone"), r.phone},
                            {QStringLiteral("title"), name.isEmpty() ? r.phone : name},
                            {QStringLiteral("subtitle"), name.isEmpty() ? QString() : r.phone}};
    }
    return rows;
}

QString VoiceCallsScreenState::editPhone(const QString &text)
{
    const QString formatted = voicesources::formatPhone(text, m_country.nsn());
    if (formatted != m_phone) {
        m_phone = formatted;
        emit phoneChanged();
    }
    return formatted;
}

bool VoiceCallsScreenState::numberReady() const
{
    return voicesources::numberReady(m_phone, m_country.nsn());
}

QString VoiceCallsScreenState::composeE164() const
{
    return voicesources::composeE164(m_phone, m_country.dial);
}

void VoiceCallsScreenState::setCountry(const Country &c, bool byUser)
{
    m_country = c;
    if (byUser)
        m_userPicked = true;
    emit phoneChanged();
}

void VoiceCallsScreenState::addCurrent()
{
    if (!numberReady())
        return;
    const QString phone = composeE164();
    const bool known = std::any_of(m_recipients.cbegin(), m_recipients.cend(),
                                   [&](const Recipient &r) { return r.phone == phone; });
    if (!known) {
        m_recipients << Recipient{QString(), phone};
        if (m_scope) {
            // Saved as a contact on the side; its outcome is not shown.
            [](QPointer<SessionNotifier> session, QList<Recipient> entry) -> QCoro::Task<> {
                try {
                    if (session)
                        co_await session->importContacts(entry);
                } catch (...) {
                }
            }(QPointer<SessionNotifier>(m_scope->session()), QList<Recipient>{Recipient{QString(), phone}});
        }
    }
    m_phone.clear();
    emit phoneChanged();
    emit recipientsChanged();
    emit summaryChanged();
}

void VoiceCallsScreenState::addPicked(const std::optional<QList<Recipient>> &picked)
{
    if (!picked)
        return;
    for (const Recipient &r : *picked) {
        if (r.phone.isEmpty())
            continue;
        const bool known = std::any_of(m_recipients.cbegin(), m_recipients.cend(),
                                       [&](const Recipient &e) { return e.phone == r.phone; });
        if (!known)
            m_recipients << r;
    }
    emit recipientsChanged();
    emit summaryChanged();
}

void VoiceCallsScreenState::remove(int index)
{
    if (index < 0 || index >= m_recipients.size())
        return;
    m_recipients.removeAt(index);
    emit recipientsChanged();
    emit summaryChanged();
}

void VoiceCallsScreenState::pick()
{
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickAsync(QStringLiteral("saved")); });
}

void VoiceCallsScreenState::phonebook()
{
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickAsync(QStringLiteral("device")); });
}

QCoro::Task<> VoiceCallsScreenState::pickAsync(QString source)
{
    QPointer<VoiceCallsScreenState> self(this);
    const auto picked = co_await voicesources::pickContacts(m_scope, source);
    if (!self || !self->shown())
        co_return;
    addPicked(picked);
}

void VoiceCallsScreenState::pickGroup()
{
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickGroupAsync(); });
}

QCoro::Task<> VoiceCallsScreenState::pickGroupAsync()
{
    QPointer<VoiceCallsScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    if (!scope)
        co_return;
    QJsonArray groups;
    try {
        groups = co_await scope->session()->contactGroups();
    } catch (...) {
        co_return; // no message
    }
    if (!self || !self->shown())
        co_return;
    if (groups.isEmpty()) {
        snack(QStringLiteral("You haven’t created any contact groups yet."));
        co_return;
    }
    const auto group = co_await voicesources::pickGroup(scope, groups);
    if (!group || !self || !self->shown())
        co_return;
    QList<Recipient> members;
    try {
        members = co_await scope->session()->contactsInGroup(group->value(QStringLiteral("id")));
    } catch (...) {
        co_return;
    }
    if (!self || !self->shown())
        co_return;
    addPicked(members);
    if (!members.isEmpty()) {
        const QJsonValue name = group->value(QStringLiteral("name"));
        snack(QStringLiteral("Added ") + QString::number(members.size()) + QStringLiteral(" contact(s) from “")
              + (name.isUndefined() || name.isNull() ? QStringLiteral("Group") : campaigns::text(name))
              + QStringLiteral("”."));
    }
}

void VoiceCallsScreenState::pickCountry()
{
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickCountryAsync(); });
}

QCoro::Task<> VoiceCallsScreenState::pickCountryAsync()
{
    QPointer<VoiceCallsScreenState> self(this);
    if (!m_scope)
        co_return;
    const QVariant chosen = co_await showCountryPicker(m_scope->sheets());
    if (!self || !self->shown())
        co_return;
    if (const auto c = Country::fromVariant(chosen))
        setCountry(*c, true);
}

QCoro::Task<> VoiceCallsScreenState::detectCountryAsync()
{
    QPointer<VoiceCallsScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    const auto found = co_await detectCountry();
    if (!found)
        co_return;
    if (self && self->shown() && !self->m_userPicked)
        self->setCountry(*found, false);
    if (scope) {
        [](QPointer<SessionNotifier> session, QString code) -> QCoro::Task<> {
            try {
                if (session)
                    co_await session->reportCountry(code);
            } catch (...) {
            }
        }(QPointer<SessionNotifier>(scope->session()), found->code);
    }
}

// ---- message source ----

void VoiceCallsScreenState::setSpeech(const QString &s)
{
    if (s == m_speech)
        return;
    m_speech = s;
    emit changed();
}

void VoiceCallsScreenState::setVoice(const QString &v)
{
    if (v == m_voice)
        return;
    m_voice = v;
    emit changed();
}

int VoiceCallsScreenState::voiceIndex() const
{
    const auto &list = ttsVoices();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == m_voice)
            return int(i);
    return -1;
}

QVariantList VoiceCallsScreenState::voices() const
{
    QVariantList out;
    for (const auto &v : ttsVoices())
        out << QVariantMap{{QStringLiteral("id"), v.id}, {QStringLiteral("label"), v.label}};
    return out;
}

void VoiceCallsScreenState::setRecord(bool on)
{
    if (on == m_record)
        return;
    m_record = on;
    emit changed();
    emit summaryChanged();
}

void VoiceCallsScreenState::setFrequency(const QString &f)
{
    if (f == m_frequency)
        return;
    m_frequency = f;
    emit changed();
    emit summaryChanged();
}

void VoiceCallsScreenState::setSource(int tab)
{
    m_sourceTab = tab;
    m_speak = tab == 2;
    emit changed();
    emit summaryChanged();
}

void VoiceCallsScreenState::startRecording()
{
    // The desktop has no microphone hook.
    snack(QStringLiteral("Recording needs microphone access in a supported browser."));
}

void VoiceCallsScreenState::selectSource(int index)
{
    if (index < 0 || index > 3)
        return;
    setSource(index);
    switch (index) {
    case 0:
        startRecording();
        break;
    case 3:
        detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickFromLibrary(); });
        break;
    default:
        break; // importing audio: the file hook hands back nothing here
    }
}

QCoro::Task<> VoiceCallsScreenState::pickFromLibrary()
{
    QPointer<VoiceCallsScreenState> self(this);
    const auto message = co_await voicesources::pickTtsMessage(m_scope);
    if (!message || !self || !self->shown())
        co_return;
    const QJsonValue isAudio = message->value(QStringLiteral("is_audio"));
    const QString url = campaigns::text(message->value(QStringLiteral("audio_url")));
    if (isAudio.isBool() && isAudio.toBool() && !url.isEmpty()) {
        m_audioUrl = url;
        m_clipUrl = url;
        const QJsonValue name = message->value(QStringLiteral("name"));
        m_clipName = name.isUndefined() || name.isNull() ? QStringLiteral("Saved clip") : campaigns::text(name);
        setSource(0);
        co_return;
    }
    m_speech = campaigns::text(message->value(QStringLiteral("text")));
    const QJsonValue voice = message->value(QStringLiteral("voice"));
    if (!voice.isUndefined() && !voice.isNull())
        m_voice = campaigns::text(voice);
    setSource(2);
}

void VoiceCallsScreenState::clearAudio()
{
    m_audioUrl.reset();
    m_clipUrl.reset();
    m_clipName.reset();
    emit changed();
    emit summaryChanged();
}

void VoiceCallsScreenState::changeClip()
{
    clearAudio();
    selectSource(0);
}

QString VoiceCallsScreenState::bodyKind() const
{
    if (recording())
        return QStringLiteral("recording");
    if (m_speak || m_sourceTab == 2)
        return QStringLiteral("speech");
    if (m_clipUrl)
        return QStringLiteral("clip");
    return {};
}

void VoiceCallsScreenState::draftWithAi()
{
    if (m_drafting)
        return;
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->draftAsync(); });
}

QCoro::Task<> VoiceCallsScreenState::draftAsync()
{
    if (m_drafting || !m_scope)
        co_return;
    QPointer<VoiceCallsScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    const QVariantMap props;
    const QVariant answer =
        co_await scope->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceDraftDialog.qml"), props, Sheets::Dialog);
    const QString prompt = answer.toString().trimmed();
    if (prompt.isEmpty() || !self || !self->shown())
        co_return;
    m_drafting = true;
    emit changed();
    std::optional<QString> text;
    try {
        text = co_await scope->session()->aiDraftSms(prompt, QStringLiteral("natural"));
    } catch (...) {
    }
    if (!self || !self->shown())
        co_return;
    if (!text)
        snack(QStringLiteral("AI draft failed. Check the OpenAI key."));
    else if (!text->isEmpty())
        m_speech = *text;
    m_drafting = false;
    emit changed();
}

// ---- summary, schedule, settings ----

QVariantList VoiceCallsScreenState::summary() const
{
    auto row = [](const char *icon, const char *label, const QString &value) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("value"), value}};
    };
    const QString message = m_speak ? QStringLiteral("Text-to-Speech")
                                    : m_audioUrl ? QStringLiteral("Recorded Audio") : QStringLiteral("Not set");
    return {row("groups", "Recipients", QString::number(m_recipients.size())),
            row("headset", "Message", message),
            row("timer", "Max duration", QStringLiteral("Up to 1 min / call")),
            row("payments", "Est. cost", voicecalls::costLine(m_recipients.size())),
            row("calendar_today", "Schedule",
                m_scheduledAt ? voicecalls::longFormat(*m_scheduledAt) : QStringLiteral("Send now"))};
}

QVariantList VoiceCallsScreenState::grid() const
{
    auto card = [](const char *caption, const char *icon, const char *color, const QString &value, const char *action) {
        return QVariantMap{{QStringLiteral("caption"), QString::fromLatin1(caption)},
                           {QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("color"), QString::fromLatin1(color)},
                           {QStringLiteral("value"), value},
                           {QStringLiteral("action"), QString::fromLatin1(action)}};
    };
    const bool configured = !callerId().isEmpty() || m_record;
    return {card("Schedule Date", "calendar_today", "#6366F1",
                 m_scheduledAt ? voicecalls::shortDate(*m_scheduledAt) : QStringLiteral("Send now"), "dateTime"),
            card("Time", "schedule", "#8B5CF6",
                 m_scheduledAt ? voicecalls::shortTime(*m_scheduledAt) : QStringLiteral("Immediate"), "dateTime"),
            card("Call Settings", "settings", "#F97316",
                 configured ? QStringLiteral("Configured") : QStringLiteral("Caller ID, recording…"), "settings"),
            card("Repeat", "repeat", "#22D3EE", m_frequency, "frequency")};
}

QString VoiceCallsScreenState::submitLabel() const
{
    return !schedule() && !m_scheduledAt ? QStringLiteral("Call Now") : QStringLiteral("Schedule Voice Call");
}

QString VoiceCallsScreenState::callerId() const
{
    if (!m_scope)
        return {};
    const auto user = m_scope->session()->state().user();
    return user ? campaigns::text(user->value(QStringLiteral("caller_id"))) : QString();
}

void VoiceCallsScreenState::pickDateTime()
{
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickDateTimeAsync(); });
}

QCoro::Task<> VoiceCallsScreenState::pickDateTimeAsync()
{
    QPointer<VoiceCallsScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    const QDateTime start = now();
    const QDateTime initial = m_scheduledAt.value_or(start.addSecs(3600));
    // A moment left on an earlier day opens on the first selectable day, at its hour and minute.
    const QDateTime opening = initial.date() < start.date() ? QDateTime(start.date(), initial.time(), Qt::LocalTime) : initial;
    const auto picked = co_await campaigns::pickMoment(scope, start.date(), start.date().addDays(365), opening);
    if (!picked || !self || !self->shown())
        co_return;
    m_scheduledAt = pickedLocalTime(picked->date(), QTime(picked->time().hour(), picked->time().minute()));
    m_scheduleOn = true;
    emit changed();
    emit summaryChanged();
}

void VoiceCallsScreenState::openCallSettings()
{
    if (!m_scope)
        return;
    QPointer<VoiceCallsScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    [](QPointer<VoiceCallsScreenState> self, QPointer<ProviderScope> scope) -> QCoro::Task<> {
        try {
            const QVariantMap props{{QStringLiteral("composer"), QVariant::fromValue<QObject *>(self.data())},
                                    {QStringLiteral("callerId"), self->callerId()}};
            co_await scope->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceCallSettingsSheet.qml"), props);
        } catch (...) {
        }
        if (self) {
            emit self->changed();
            emit self->summaryChanged();
        }
    }(self, scope);
}

void VoiceCallsScreenState::goSettings()
{
    if (m_scope && shown())
        m_scope->router()->go(QStringLiteral("/settings"));
}

void VoiceCallsScreenState::viewAll()
{
    if (m_scope && shown())
        m_scope->router()->go(QStringLiteral("/dashboard"));
}

void VoiceCallsScreenState::pickFrequency()
{
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->pickFrequencyAsync(); });
}

QCoro::Task<> VoiceCallsScreenState::pickFrequencyAsync()
{
    QPointer<VoiceCallsScreenState> self(this);
    if (!m_scope)
        co_return;
    const QVariantMap props{{QStringLiteral("current"), m_frequency}};
    const QVariant choice =
        co_await m_scope->sheets()->show(QStringLiteral("qrc:/Orvinta/ui/campaigns/VoiceFrequencySheet.qml"), props);
    if (!self || !self->shown())
        co_return;
    static const QStringList kChoices{QStringLiteral("One-time"), QStringLiteral("Daily"), QStringLiteral("Weekly")};
    if (kChoices.contains(choice.toString()))
        setFrequency(choice.toString());
}

// ---- submit ----

void VoiceCallsScreenState::submit()
{
    if (m_busy)
        return;
    detach(QPointer<VoiceCallsScreenState>(this), [](VoiceCallsScreenState *s) { return s->submitAsync(); });
}

QCoro::Task<> VoiceCallsScreenState::submitAsync()
{
    if (m_busy || !m_scope)
        co_return;
    if (!m_phone.trimmed().isEmpty() && numberReady())
        addCurrent();
    QStringList phones;
    for (const Recipient &r : m_recipients)
        phones << r.phone;
    if (phones.isEmpty()) {
        setBanner(QStringLiteral("Add at least one recipient."), false);
        co_return;
    }
    if (!m_speak && !m_audioUrl) {
        setBanner(QStringLiteral("Record or import an audio clip first."), false);
        co_return;
    }
    if (m_speak && m_speech.trimmed().isEmpty()) {
        setBanner(QStringLiteral("Enter what the call should say."), false);
        co_return;
    }
    if (schedule() && !m_scheduledAt) {
        setBanner(QStringLiteral("Pick a date & time to schedule."), false);
        co_return;
    }

    QPointer<VoiceCallsScreenState> self(this);
    QPointer<ProviderScope> scope = m_scope;
    m_busy = true;
    m_banner.reset();
    emit changed();
    const QString message = m_speak ? m_speech.trimmed() : QString();
    const std::optional<QString> clip = m_speak ? std::nullopt : m_audioUrl;
    const QString voice = m_voice;
    const bool record = m_record;

    std::optional<QString> banner;
    bool ok = false;
    try {
        if (schedule()) {
            const QDateTime at = *m_scheduledAt;
            const QJsonObject reply = co_await scope->session()->scheduleVoice(phones, message, voice, record, at, clip);
            const QJsonValue count = reply.value(QStringLiteral("recipients"));
            ok = true;
            banner = (count.isUndefined() || count.isNull() ? QString::number(phones.size()) : campaigns::text(count))
                     + QStringLiteral(" call(s) scheduled for ") + voicecalls::longFormat(at) + QStringLiteral(".");
        } else {
            const QJsonObject reply = co_await scope->session()->voiceCall(phones, message, voice, record, clip);
            const QJsonValue bulk = reply.value(QStringLiteral("bulk"));
            const QJsonValue id = reply.value(QStringLiteral("id"));
            if (bulk.isBool() && bulk.toBool()) {
                const QJsonValue placed = reply.value(QStringLiteral("placed"));
                ok = placed.isDouble() && placed.toDouble() > 0;
                banner = QStringLiteral("Placed ") + (placed.isUndefined() || placed.isNull() ? QStringLiteral("0") : campaigns::text(placed))
                         + QStringLiteral("/") + campaigns::text(reply.value(QStringLiteral("recipients"))) + QStringLiteral(" calls.");
            } else if (!id.isDouble() || !self || !self->shown()) {
                const QString status = campaigns::text(reply.value(QStringLiteral("status")));
                const QJsonValue recorded = reply.value(QStringLiteral("recorded"));
                ok = status == QLatin1String("ringing") || status == QLatin1String("completed");
                banner = QStringLiteral("Call ") + status
                         + (recorded.isBool() && recorded.toBool() ? QStringLiteral(" · recording on") : QString())
                         + QStringLiteral(".");
            } else {
                const double d = id.toDouble();
                self->setBusy(false);
                if (d >= 0 && d < 9007199254740992.0 && d == std::floor(d)) {
                    const QString caller = self->callerId();
                    // Named first: GCC 12 destroys temporaries inside a co_await expression twice.
                    std::optional<QString> callerId;
                    if (!caller.isEmpty())
                        callerId = caller;
                    QString to = phones.first();
                    auto call = showCallingScreen(scope, qint64(d), std::move(callerId), std::move(to));
                    co_await std::move(call);
                }
                ok = true;
                banner.reset();
            }
        }
    } catch (const ApiError &e) {
        ok = false;
        if (campaigns::bodyKey(e.body(), QStringLiteral("code")) == QLatin1String("plan_upgrade_required"))
            banner = QStringLiteral("Your plan doesn’t include voice calls — upgrade on the Plans tab.");
        else if (const QString m = campaigns::bodyKey(e.body(), QStringLiteral("message")); !m.isEmpty())
            banner = m;
        else
            banner = QStringLiteral("Something went wrong.");
    } catch (...) {
        banner.reset(); // not a request failure: the banner stays empty
    }
    // Nothing is written once the composer is gone or no longer shown.
    if (!self || !self->shown())
        co_return;
    self->m_banner = banner;
    self->m_bannerOk = ok;
    self->m_busy = false;
    emit self->changed();
}

// ---- recent campaigns ----

void VoiceCallsScreenState::startRecent()
{
    if (m_recentStarted || !m_scope)
        return;
    m_recentStarted = true;
    [](QPointer<VoiceCallsScreenState> self, QPointer<ProviderScope> scope) -> QCoro::Task<> {
        QJsonArray list;
        try {
            if (scope)
                list = co_await scope->session()->recentVoice();
        } catch (...) {
            list = {};
        }
        if (!self)
            co_return;
        self->m_recent = list;
        emit self->recentChanged();
    }(QPointer<VoiceCallsScreenState>(this), m_scope);
}

QString VoiceCallsScreenState::recentPhase() const
{
    if (!m_recent)
        return QStringLiteral("loading");
    return m_recent->isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QVariantList VoiceCallsScreenState::recentCards() const
{
    QVariantList out;
    if (m_recent)
        for (const QJsonValue &v : *m_recent)
            out << voicecalls::campaignCard(v.toObject());
    return out;
}

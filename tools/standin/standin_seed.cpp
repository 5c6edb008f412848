// The accounts and data present at start, with times relative to the start.
#include "standin_service.h"

namespace standin {

namespace {
// Builds one contact record in the JSON shape the demo account's list uses. Names and company pass
// through UTF-8 decoding, while phone, email, consent and source are taken as Latin-1. The
// creation time comes from the caller already formatted, so every contact shares the caller's
// clock. Tags become a JSON array; an empty list gives an empty array, not a missing key.
QJsonObject contact(qint64 id, const char *name, const char *phone, const char *email, const char *company,
                    QStringList tags, bool favorite, const char *consent, const char *source, const QString &at)
{
    // "notes" is always an empty string here, so each seeded contact carries the key even though
    // no caller supplies a value.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("phone"), QLatin1String(phone)},
                       {QStringLiteral("email"), QLatin1String(email)},
                       {QStringLiteral("company"), QString::fromUtf8(company)},
                       {QStringLiteral("notes"), QString()},
                       {QStringLiteral("tags"), QJsonArray::fromStringList(tags)},
                       {QStringLiteral("favorite"), favorite},
                       {QStringLiteral("consent"), QLatin1String(consent)},
                       {QStringLiteral("source"), QLatin1String(source)},
                       {QStringLiteral("created_at"), at}};
}
} // namespace

// Fills the empty store with two accounts. The account with id 1 is pushed first and the one with
// id 2 second, so any lookup by position sees them in that order.
void Service::seed()
{
    // The account is built on the heap and only moved into m_accounts after it is complete. The
    // heap object does not move with the pointer, so the reference passed to seedDemo stays valid.
    auto demo = std::make_unique<Account>();
    // The id must be set before seedDemo runs, because seedDemo stamps a.id onto the sessions it
    // creates.
    demo->id = 1;
    demo->name = QStringLiteral("Ada Mensah");
    demo->email = QLatin1String(demoEmail);
    // Both seeded accounts take the same password from m_demoPassword.
    demo->password = m_demoPassword;
    demo->phone = QStringLiteral("+15551234567");
    demo->phoneVerified = true;
    demo->emailVerified = true;
    demo->planKey = QStringLiteral("pro");
    demo->addons = {QStringLiteral("sms"), QStringLiteral("email")};
    // Cash, credits and points are plain integers; the invoices in seedDemo pair "$25.00" with
    // 2500, which suggests cash is also kept in minor units.
    demo->cash = 4250;
    demo->smsCredit = 320;
    demo->voiceCredit = 1500;
    demo->rewardPoints = 120;
    demo->dailyLimit = QJsonValue(5000);
    demo->lowBalance = QJsonValue(500);
    demo->referralCode = QStringLiteral("ADA2026");
    // Fills every list of the demo account and adds its sessions to m_sessions; it runs before the
    // push so the account is complete once it is stored.
    seedDemo(*demo);
    m_accounts.push_back(std::move(demo));

    // Signs in only after its e-mail code, to try that path.
    auto pending = std::make_unique<Account>();
    pending->id = 2;
    pending->name = QStringLiteral("Kofi Boateng");
    pending->email = QLatin1String(unverifiedEmail);
    pending->password = m_demoPassword;
    pending->referralCode = QStringLiteral("KOFI2026");
    // Unlike the demo account, whose renewal seedDemo sets 18 days ahead, this one renews 30 days
    // after start.
    pending->renewsAt = now().addDays(30);
    pending->smsCredit = 10;
    // Every counter starts at zero, with the same four keys seedDemo gives the demo account.
    pending->stats = QJsonObject{{QStringLiteral("voice_calls"), 0}, {QStringLiteral("sms_sent"), 0},
                                 {QStringLiteral("emails_sent"), 0}, {QStringLiteral("tts_used"), 0}};
    // The brand name is copied from the account name, so it reads the same until one of them is
    // changed; "is_custom" false sets it apart from the demo account's custom branding.
    pending->branding = QJsonObject{{QStringLiteral("brand_name"), pending->name}, {QStringLiteral("is_custom"), false},
                                    {QStringLiteral("default_from"), QStringLiteral("campaigns@mail.orvinta.test")}};
    m_accounts.push_back(std::move(pending));
}

// Gives the demo account a full set of history, schedules, billing and settings, with every time
// placed relative to one captured instant.
void Service::seedDemo(Account &a)
{
    // now() is read once, so all relative times below agree with each other even if building the
    // lists takes a while.
    const QDateTime t = now();
    // ago(m) formats the instant m minutes before t; for example, ago(60 * 24 * 40) is 40 days
    // back. ahead(m) is the same moved forward.
    auto ago = [&](qint64 minutes) { return iso(t.addSecs(-60 * minutes)); };
    auto ahead = [&](qint64 minutes) { return iso(t.addSecs(60 * minutes)); };
    // The demo plan renews 18 days after start; the pending account gets 30.
    a.renewsAt = t.addDays(18);

    // Several entries differ on purpose. 107 has the same digits as 102 but spaced differently,
    // under a shorter name. 109 repeats 101's number exactly. 108 has no name. 105 has opted out
    // and has no email. Contacts are listed oldest first, from 40 days back down to 20 hours back.
    a.contacts = QJsonArray{
        contact(101, "Grace Owusu", "+233201234567", "grace@owusu.example", "Owusu Farms", {"Clients", "VIP"}, true, "opted_in", "manual", ago(60 * 24 * 40)),
        contact(102, "Daniel Carter", "+15557654321", "dan@carter.example", "Carter & Co", {"Leads"}, false, "opted_in", "import", ago(60 * 24 * 30)),
        contact(103, "Amara Nwosu", "+2348031234567", "amara@nwosu.example", "", {"Clients"}, false, "pending", "device", ago(60 * 24 * 21)),
        contact(104, "Lena Fischer", "+4915112345678", "lena@fischer.example", "Fischer GmbH", {"Partners"}, true, "opted_in", "manual", ago(60 * 24 * 14)),
        contact(105, "Samuel Kiptoo", "+254712345678", "", "", {}, false, "opted_out", "device", ago(60 * 24 * 9)),
        contact(106, "Priya Raman", "+919812345678", "priya@raman.example", "Raman Textiles", {"Leads", "VIP"}, false, "opted_in", "import", ago(60 * 24 * 6)),
        contact(107, "Dan Carter", "+1 555 765 4321", "", "", {"Leads"}, false, "pending", "device", ago(60 * 24 * 3)),
        contact(108, "", "+15550001111", "", "", {}, false, "pending", "import", ago(60 * 24 * 2)),
        contact(109, "Grace O.", "+233201234567", "", "", {}, false, "opted_in", "import", ago(60 * 20)),
    };
    // Group membership is stored as contact ids, which must match the ids above. Group 203 is left
    // empty, so code reading the group must cope with an empty array.
    a.groups = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 201}, {QStringLiteral("name"), QStringLiteral("Newsletter")}, {QStringLiteral("contact_ids"), QJsonArray{101, 102, 104, 106, 107}}},
        QJsonObject{{QStringLiteral("id"), 202}, {QStringLiteral("name"), QStringLiteral("Clinic patients")}, {QStringLiteral("contact_ids"), QJsonArray{103, 105}}},
        QJsonObject{{QStringLiteral("id"), 203}, {QStringLiteral("name"), QStringLiteral("Event RSVPs")}, {QStringLiteral("contact_ids"), QJsonArray{}}},
    };

    // All messages share one body. Cost equals the segment count unless the status is "failed".
    // For example, 303 has two delivered segments and costs 2, while 304 failed and costs 0.
    auto sms = [&](qint64 id, const char *to, int segments, qint64 minutes, const char *status) {
        // The comparison with QByteArray("failed") compares the text of status, not the pointer.
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("to"), QLatin1String(to)},
                           {QStringLiteral("body"), QStringLiteral("Our spring sale starts Friday — 20% off for members.")},
                           {QStringLiteral("segments"), segments}, {QStringLiteral("cost_minor"), status == QByteArray("failed") ? 0 : segments},
                           {QStringLiteral("created_at"), ago(minutes)}, {QStringLiteral("status"), QLatin1String(status)}};
    };
    // Statuses cover delivered, sent, failed, undelivered and queued, and times range from 45
    // minutes to 4 days back.
    a.smsHistory = QJsonArray{sms(301, "+233201234567", 1, 45, "delivered"), sms(302, "+15557654321", 1, 46, "sent"),
                              sms(303, "+2348031234567", 2, 60 * 5, "delivered"), sms(304, "+254712345678", 1, 60 * 26, "failed"),
                              sms(305, "+919812345678", 1, 60 * 24 * 3, "undelivered"), sms(306, "+4915112345678", 1, 60 * 24 * 4, "queued")};

    // Email records keep only subject, recipient, time and status; no body is stored.
    auto mail = [&](qint64 id, const char *subject, const char *to, qint64 minutes, const char *status) {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("subject"), QString::fromUtf8(subject)},
                           {QStringLiteral("to"), QLatin1String(to)}, {QStringLiteral("created_at"), ago(minutes)},
                           {QStringLiteral("status"), QLatin1String(status)}};
    };
    // 401 and 402 are one newsletter sent to two addresses at the same minute, each with its own
    // status.
    a.emailHistory = QJsonArray{mail(401, "April newsletter", "grace@owusu.example", 90, "delivered"),
                                mail(402, "April newsletter", "dan@carter.example", 90, "sent"),
                                mail(403, "Your invoice is ready", "lena@fischer.example", 60 * 30, "delivered"),
                                mail(404, "We miss you!", "old@address.example", 60 * 24 * 5, "failed")};

    // "to" is free text: a single number, or a summary such as "4 recipients" for 502. Any reader
    // must not assume it parses as a phone number.
    auto voice = [&](qint64 id, const char *title, const char *to, bool audio, const char *status, qint64 minutes) {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("to"), QLatin1String(to)}, {QStringLiteral("is_audio"), audio},
                           {QStringLiteral("status"), QLatin1String(status)}, {QStringLiteral("created_at"), ago(minutes)}};
    };
    // Outcomes include completed, no_answer, busy and failed; only 502 is marked as audio.
    a.voiceCampaigns = QJsonArray{voice(501, "Appointment reminder", "+233201234567", false, "completed", 30),
                                  voice(502, "Spring sale announcement", "4 recipients", true, "completed", 60 * 8),
                                  voice(503, "Payment follow-up", "+15557654321", false, "no_answer", 60 * 24),
                                  voice(504, "Delivery update", "+2348031234567", false, "busy", 60 * 24 * 2),
                                  voice(505, "Welcome call", "+4915112345678", false, "failed", 60 * 24 * 6)};

    // Three jobs lie in the future with status "scheduled". 604 lies a day in the past and is
    // "cancelled", so a past time here goes with a non-pending status. Only the voice job 602
    // names a single "to" number.
    a.scheduled = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 601}, {QStringLiteral("channel"), QStringLiteral("sms")}, {QStringLiteral("title"), QStringLiteral("Weekend opening hours")},
                    {QStringLiteral("recipients"), 42}, {QStringLiteral("scheduled_at"), ahead(60 * 20)}, {QStringLiteral("status"), QStringLiteral("scheduled")}},
        QJsonObject{{QStringLiteral("id"), 602}, {QStringLiteral("channel"), QStringLiteral("voice")}, {QStringLiteral("title"), QStringLiteral("Clinic reminder")},
                    {QStringLiteral("to"), QStringLiteral("+254712345678")}, {QStringLiteral("recipients"), 1}, {QStringLiteral("scheduled_at"), ahead(60 * 26)}, {QStringLiteral("status"), QStringLiteral("scheduled")}},
        QJsonObject{{QStringLiteral("id"), 603}, {QStringLiteral("channel"), QStringLiteral("email")}, {QStringLiteral("title"), QStringLiteral("May newsletter")},
                    {QStringLiteral("recipients"), 4}, {QStringLiteral("scheduled_at"), ahead(60 * 24 * 5)}, {QStringLiteral("status"), QStringLiteral("scheduled")}},
        QJsonObject{{QStringLiteral("id"), 604}, {QStringLiteral("channel"), QStringLiteral("sms")}, {QStringLiteral("title"), QStringLiteral("Flash sale")},
                    {QStringLiteral("recipients"), 12}, {QStringLiteral("scheduled_at"), ago(60 * 24)}, {QStringLiteral("status"), QStringLiteral("cancelled")}},
    };

    // The amount is always given as a positive number; whether it adds or subtracts is carried by
    // "direction", which comes from the credit flag.
    auto act = [&](qint64 id, const char *type, const char *sub, bool credit, qint64 amount, qint64 minutes) {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("sub"), QLatin1String(sub)},
                           {QStringLiteral("direction"), credit ? QStringLiteral("credit") : QStringLiteral("debit")},
                           {QStringLiteral("amount"), amount}, {QStringLiteral("at"), ago(minutes)}};
    };
    // Entries run from 30 minutes to 20 days back and mix usage, top-ups, rewards, purchases,
    // grants, refunds and commissions across cash, credit and points.
    a.activity = QJsonArray{act(701, "usage", "voice_credit", false, 5, 30), act(702, "usage", "sms_credit", false, 2, 46),
                            act(703, "topup", "cash", true, 2500, 60 * 3), act(704, "reward", "reward_points", true, 50, 60 * 24),
                            act(705, "purchase", "cash", false, 1000, 60 * 24 * 2), act(706, "grant", "voice_credit", true, 2500, 60 * 24 * 12),
                            act(707, "refund", "cash", true, 300, 60 * 24 * 15), act(708, "commission", "cash", true, 150, 60 * 24 * 20)};

    // A read notice gets a read time five minutes after its creation; an unread one gets JSON
    // null, so the key is present either way.
    auto note = [&](qint64 id, const char *type, const char *text, qint64 minutes, bool read) {
        // The text sits under payload.message rather than at the top level.
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("type"), QLatin1String(type)},
                           {QStringLiteral("payload"), QJsonObject{{QStringLiteral("message"), QString::fromUtf8(text)}}},
                           {QStringLiteral("read_at"), read ? QJsonValue(ago(minutes - 5)) : QJsonValue(QJsonValue::Null)},
                           {QStringLiteral("created_at"), ago(minutes)}};
    };
    // Only 804 is read: created 190 minutes back and read 185 minutes back. It was created 10
    // minutes before the cash top-up 703.
    a.notifications = QJsonArray{note(801, "low_balance", "Your voice credit is below $20.00.", 20, false),
                                 note(802, "reward", "You earned 50 reward points for your referral.", 60 * 24, false),
                                 note(803, "campaign", "Your SMS campaign \"Spring sale\" was delivered to 5 of 6 recipients.", 60 * 26, false),
                                 note(804, "payment", "Top-up of $25.00 received.", 60 * 3 + 10, true)};

    // The age is derived from the id, 60 * 24 * (id % 7) minutes. This gives 901 → 5 days, 902 → 6
    // days, 903 → 0 (now) and 904 → 1 day.
    auto tts = [&](qint64 id, const char *name, const char *text, const char *voiceId, bool audio) {
        QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("name"), QString::fromUtf8(name)}, {QStringLiteral("text"), QString::fromUtf8(text)},
                      {QStringLiteral("voice"), QLatin1String(voiceId)}, {QStringLiteral("language"), QStringLiteral("en")},
                      {QStringLiteral("is_audio"), audio}, {QStringLiteral("created_at"), ago(60 * 24 * (id % 7))}};
        // Only audio entries get an audio_url, built from the id. Text entries lack the key
        // entirely.
        if (audio)
            o.insert(QStringLiteral("audio_url"), QStringLiteral("http://127.0.0.1/media/clip-%1.mp3").arg(id));
        // The object is returned by value, so the later insert is kept.
        return o;
    };
    // 904 is audio with empty text. Its URL, clip-904.mp3, is the same one audio clip 1201 uses
    // below.
    a.tts = QJsonArray{tts(901, "Appointment reminder", "Hello, this is a reminder of your appointment tomorrow at 10 AM. Reply or call to reschedule.", "Telnyx.NaturalHD.andersen_johan", false),
                       tts(902, "Store opening", "Our new store opens this Saturday at 9 AM. Join us for coffee and early-bird offers!", "AWS.Polly.Amy-Neural", false),
                       tts(903, "Payment reminder", "This is a friendly reminder that your invoice is due on Friday.", "Azure.en-US-JennyNeural", false),
                       tts(904, "Welcome jingle", "", "AWS.Polly.Matthew-Neural", true)};

    // The first two reminders are in the future and "pending". 1003 is a day past and "sent",
    // matching the way the schedule list pairs past times with a finished status.
    a.reminders = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1001}, {QStringLiteral("channel"), QStringLiteral("sms")}, {QStringLiteral("message"), QStringLiteral("Team meeting at 3 PM")},
                    {QStringLiteral("remind_at_utc"), ahead(90)}, {QStringLiteral("to_number"), QStringLiteral("+15551234567")}, {QStringLiteral("status"), QStringLiteral("pending")}},
        QJsonObject{{QStringLiteral("id"), 1002}, {QStringLiteral("channel"), QStringLiteral("voice")}, {QStringLiteral("message"), QStringLiteral("Call the supplier about the order")},
                    {QStringLiteral("remind_at_utc"), ahead(60 * 24 * 2)}, {QStringLiteral("to_number"), QStringLiteral("+15551234567")}, {QStringLiteral("status"), QStringLiteral("pending")}},
        QJsonObject{{QStringLiteral("id"), 1003}, {QStringLiteral("channel"), QStringLiteral("whatsapp")}, {QStringLiteral("message"), QStringLiteral("Send the weekly report")},
                    {QStringLiteral("remind_at_utc"), ago(60 * 24)}, {QStringLiteral("to_number"), QStringLiteral("+233201234567")}, {QStringLiteral("status"), QStringLiteral("sent")}},
    };

    // Each transcription status has its own shape. "done" (1101) carries detail with a transcript
    // and a summary object holding action_items. "processing" (1102) carries ready_at. "failed"
    // (1103) has neither.
    a.recordings = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1101}, {QStringLiteral("to"), QStringLiteral("+233201234567")}, {QStringLiteral("transcription_status"), QStringLiteral("done")},
                    {QStringLiteral("duration_sec"), 74}, {QStringLiteral("created_at"), ago(30)},
                    {QStringLiteral("detail"), QJsonObject{
                         {QStringLiteral("transcript"), QStringLiteral("Agent: Hello Grace, this is Ada from Orvinta calling about tomorrow's delivery.\n"
                                                                      "Grace: Hi Ada. Can it come after 2 PM?\n"
                                                                      "Agent: Of course, I'll move it to 2:30 PM and send you a text.\n"
                                                                      "Grace: Perfect, thank you.")},
                         {QStringLiteral("summary"), QJsonObject{{QStringLiteral("summary"), QStringLiteral("Grace asked to move tomorrow's delivery to the afternoon; it was moved to 2:30 PM.")},
                                                                 {QStringLiteral("action_items"), QJsonArray{QStringLiteral("Reschedule the delivery to 2:30 PM"), QStringLiteral("Text Grace the new time")}}}}}}},
        QJsonObject{{QStringLiteral("id"), 1102}, {QStringLiteral("to"), QStringLiteral("+15557654321")}, {QStringLiteral("transcription_status"), QStringLiteral("processing")},
                    {QStringLiteral("duration_sec"), 38}, {QStringLiteral("created_at"), ago(3)}, {QStringLiteral("ready_at"), ahead(60 * 24 * 365)}},
        QJsonObject{{QStringLiteral("id"), 1103}, {QStringLiteral("to"), QStringLiteral("+254712345678")}, {QStringLiteral("transcription_status"), QStringLiteral("failed")},
                    {QStringLiteral("duration_sec"), 5}, {QStringLiteral("created_at"), ago(60 * 24 * 2)}},
    };

    // Sizes are in bytes and durations in seconds. 1201's URL is the one tts entry 904 points to.
    a.audioClips = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1201}, {QStringLiteral("name"), QStringLiteral("Welcome jingle")}, {QStringLiteral("source"), QStringLiteral("upload")},
                    {QStringLiteral("duration_sec"), 12}, {QStringLiteral("size_bytes"), 196608}, {QStringLiteral("created_at"), ago(60 * 24 * 10)},
                    {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/media/clip-904.mp3")}},
        QJsonObject{{QStringLiteral("id"), 1202}, {QStringLiteral("name"), QStringLiteral("Holiday greeting")}, {QStringLiteral("source"), QStringLiteral("recorded")},
                    {QStringLiteral("duration_sec"), 31}, {QStringLiteral("size_bytes"), 498000}, {QStringLiteral("created_at"), ago(60 * 24 * 4)},
                    {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/media/clip-1202.mp3")}},
    };

    // The invoice keeps both a display string and a minor-unit integer, which must agree by hand,
    // as in "$25.00" with 2500. days counts back whole days from t.
    auto invoice = [&](qint64 id, const char *no, const char *desc, const char *amount, qint64 minor, const char *status, qint64 days) {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("invoice_no"), QLatin1String(no)}, {QStringLiteral("description"), QLatin1String(desc)},
                           {QStringLiteral("amount"), QLatin1String(amount)}, {QStringLiteral("amount_minor"), minor},
                           {QStringLiteral("status"), QLatin1String(status)}, {QStringLiteral("date"), ago(60 * 24 * days)}};
    };
    // 1301 uses 0 days, so it is dated at start. Statuses cover success, pending, refunded and
    // failed.
    a.invoices = QJsonArray{invoice(1301, "INV-2026-0042", "Wallet top-up", "$25.00", 2500, "success", 0),
                            invoice(1302, "INV-2026-0038", "Pro plan (monthly)", "$25.00", 2500, "success", 12),
                            invoice(1303, "INV-2026-0031", "Bulk SMS add-on (monthly)", "$5.00", 500, "pending", 20),
                            invoice(1304, "INV-2026-0027", "Wallet top-up", "$10.00", 1000, "refunded", 33),
                            invoice(1305, "INV-2026-0019", "Bulk Email add-on (monthly)", "$5.00", 500, "failed", 41)};

    // Devices are plain records, separate from the sessions below; names overlap with the session
    // names but nothing links them by id.
    a.devices = QJsonArray{
        QJsonObject{{QStringLiteral("id"), 1401}, {QStringLiteral("platform"), QStringLiteral("android")}, {QStringLiteral("name"), QStringLiteral("Pixel 8")}, {QStringLiteral("last_seen_at"), ago(60 * 2)}},
        QJsonObject{{QStringLiteral("id"), 1402}, {QStringLiteral("platform"), QStringLiteral("ios")}, {QStringLiteral("name"), QStringLiteral("iPhone 15")}, {QStringLiteral("last_seen_at"), ago(60 * 24 * 3)}},
        QJsonObject{{QStringLiteral("id"), 1403}, {QStringLiteral("platform"), QStringLiteral("web")}, {QStringLiteral("name"), QStringLiteral("Chrome on Windows")}, {QStringLiteral("last_seen_at"), ago(60 * 24 * 9)}},
    };

    // Sessions on other devices; their tokens are random and never handed out.
    for (const auto &[name, minutes] : {std::pair{"Pixel 8 · Android app", 60 * 2}, std::pair{"Chrome on Windows", 60 * 24 * 9}}) {
        // Each pass builds a fresh Session; push_back adds it to m_sessions, which holds sessions
        // for every account.
        Session s;
        // newToken is called once per session, so the two sessions get separate tokens.
        s.token = newToken();
        // a.id was set by the caller before this call; otherwise these sessions would belong to
        // the wrong account.
        s.accountId = a.id;
        s.name = QString::fromUtf8(name);
        // Unlike the JSON records, lastUsedAt is kept as a QDateTime, not a formatted string. The
        // pairs above give 2 hours and 9 days back.
        s.lastUsedAt = t.addSecs(-60 * minutes);
        m_sessions.push_back(s);
    }

    // Every field is filled and "is_custom" is true, in contrast to the pending account's minimal
    // branding. logo_url is present but empty.
    a.branding = QJsonObject{{QStringLiteral("brand_name"), QStringLiteral("Mensah Bakery")},
                             {QStringLiteral("reply_to"), QStringLiteral("hello@mensahbakery.example")},
                             {QStringLiteral("contact_phone"), QStringLiteral("+1 555 123 4567")},
                             {QStringLiteral("contact_address"), QStringLiteral("12 Market Street, Springfield")},
                             {QStringLiteral("website"), QStringLiteral("https://mensahbakery.example")},
                             {QStringLiteral("logo_url"), QString()},
                             {QStringLiteral("primary_color"), QStringLiteral("#6366F1")},
                             {QStringLiteral("accent_color"), QStringLiteral("#F97316")},
                             {QStringLiteral("footer_note"), QStringLiteral("You receive this because you shop with us.")},
                             {QStringLiteral("signature"), QStringLiteral("Warm regards,\nAda")},
                             {QStringLiteral("default_from"), QStringLiteral("campaigns@mail.orvinta.test")},
                             {QStringLiteral("is_custom"), true}};

    // The totals are fixed numbers and are not summed from the history lists above; the lists hold
    // far fewer entries.
    a.stats = QJsonObject{{QStringLiteral("voice_calls"), 1284}, {QStringLiteral("sms_sent"), 5630},
                          {QStringLiteral("emails_sent"), 912}, {QStringLiteral("tts_used"), 37}};
    // The calendar starts unconnected.
    a.calendarConnected = false;
}

} // namespace standin

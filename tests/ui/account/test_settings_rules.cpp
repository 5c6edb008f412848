// The account page's rules as tables: initials, limit amounts, caller-ID texts, rows and
// calendar texts.
#include "ui/account/settings_rules.h"

#include "support/json_text.h"
#include "support/local_zone.h"

#include <QTest>

using settings::MinorAmount;
// Checks the account page's pure rule functions in settings against data tables, with no window.
// Each _data slot lists rows, and its paired slot feeds one row at a time to a settings function
// and compares the result column by column. Users and records are written as single-quoted JSON
// text that userOf turns into an object, or into nothing when the text is not an object.
// MinorAmount is declared a metatype so it can serve as a column type.
Q_DECLARE_METATYPE(MinorAmount)

namespace {
// Parses the text with jsonValue and keeps it only when it is an object, so the row "null" gives
// std::nullopt, which is the "no record" case. Slots that call value() or * on the result need
// every one of their rows to be an object.
std::optional<QJsonObject> userOf(const char *json)
{
    const QJsonValue v = jsonValue(QString::fromUtf8(json));
    return v.isObject() ? std::optional(v.toObject()) : std::nullopt;
}
} // namespace

// m_utc is held for the test object's whole life. deviceRow makes no LocalZone of its own, so its
// day-only subtitles are read under this one; a 23:10 UTC sighting would fall on the next day in a
// zone ahead of UTC.
class SettingsRulesTest : public QObject
{
    Q_OBJECT
    const LocalZone m_utc{"UTC"};

private slots:
    // A name counts as missing, shown as "You" with initial Y, when the record is absent, lacks
    // the key or holds null. A present name is shown untouched, blanks included. Initials take the
    // first letters of the first and last blank-separated words, upper-cased, so "Mary Ann Evans"
    // gives M and E. A name with no words, whether empty or all blanks, gives "?" rather than Y.
    void initials_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("initials");
        QTest::newRow("no record") << QByteArray("null") << "You" << "Y";
        QTest::newRow("no name") << QByteArray("{'email':'a@b.c'}") << "You" << "Y";
        QTest::newRow("null name") << QByteArray("{'name':null}") << "You" << "Y";
        // The JSON escape \t reaches the parser as a tab, so tabs count as blanks between words
        // too.
        QTest::newRow("blanks around and between") << QByteArray("{'name':'  ada \\t  lovelace  '}")
                                                   << "  ada \t  lovelace  " << "AL";
        QTest::newRow("one word") << QByteArray("{'name':'grace'}") << "grace" << "G";
        QTest::newRow("three words: first and last") << QByteArray("{'name':'Mary Ann Evans'}") << "Mary Ann Evans"
                                                     << "ME";
        QTest::newRow("all blank") << QByteArray("{'name':'   '}") << "   " << "?";
        QTest::newRow("empty") << QByteArray("{'name':''}") << "" << "?";
    }
    // Runs the two steps in the page's order: displayName picks the text to show, then initials
    // works on that shown text, which is how a missing name yields Y from "You".
    void initials()
    {
        QFETCH(QByteArray, user);
        const QString name = settings::displayName(userOf(user.constData()));
        QTEST(name, "shown");
        QTEST(settings::initials(name), "initials");
    }

    // Text becomes a whole count of hundredths. It is trimmed, read as a decimal with an optional
    // sign, exponent and leading or trailing point, multiplied by 100 and rounded half away from
    // zero. Only a point separates decimals, so "10,50" fails, and the words Infinity and NaN are
    // not numbers.
    void toMinor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MinorAmount>("amount");
        auto amount = [](qint64 minor) { return MinorAmount{MinorAmount::Amount, minor}; };
        QTest::newRow("blank") << "" << MinorAmount{MinorAmount::Blank};
        QTest::newRow("white space") << "   " << MinorAmount{MinorAmount::Blank};
        QTest::newRow("abc") << "abc" << MinorAmount{MinorAmount::NotANumber};
        QTest::newRow("decimal comma") << "10,50" << MinorAmount{MinorAmount::NotANumber};
        QTest::newRow("two points") << "1.2.3" << MinorAmount{MinorAmount::NotANumber};
        QTest::newRow("infinity word") << "Infinity" << MinorAmount{MinorAmount::NotANumber};
        QTest::newRow("nan word") << "NaN" << MinorAmount{MinorAmount::NotANumber};
        QTest::newRow("sign alone") << "-" << MinorAmount{MinorAmount::NotANumber};
        QTest::newRow("10") << "10" << amount(1000);
        QTest::newRow("10.5") << "10.5" << amount(1050);
        // 0.125 is exact in binary, so 12.5 is a true half and rounds to 13; -0.125 goes to -13,
        // away from zero.
        QTest::newRow("0.125 rounds up") << "0.125" << amount(13);
        QTest::newRow("-0.125 rounds away from zero") << "-0.125" << amount(-13);
        QTest::newRow("1e3") << "1e3" << amount(100000);
        // The double nearest 1.005 lies slightly below it, so times 100 it falls under 100.5 and
        // rounds to 100.
        QTest::newRow("1.005 lies below the half") << "1.005" << amount(100);
        QTest::newRow("trimmed") << " 7 " << amount(700);
        QTest::newRow("plus sign") << "+2.5" << amount(250);
        QTest::newRow("leading point") << ".5" << amount(50);
        QTest::newRow("trailing point") << "5." << amount(500);
        QTest::newRow("zero passes") << "0" << amount(0);
        // 1e-400 underflows to 0 as a double and passes as zero, while 1e400 overflows to infinity
        // and is TooLarge.
        QTest::newRow("tiny is zero") << "1e-400" << amount(0);
        QTest::newRow("1e400 is infinite") << "1e400" << MinorAmount{MinorAmount::TooLarge};
        QTest::newRow("-1e400") << "-1e400" << MinorAmount{MinorAmount::TooLarge};
        // 1e20 in minor units is 1e22, past the qint64 maximum of about 9.2e18.
        QTest::newRow("beyond an exact integer") << "1e20" << MinorAmount{MinorAmount::TooLarge};
    }
    // kind and minor are compared one by one. For the rows that are not Amount, the expected minor
    // is whatever MinorAmount{kind} leaves in it, and _toMinor must leave the same.
    void toMinor()
    {
        QFETCH(QString, text);
        QFETCH(MinorAmount, amount);
        const MinorAmount got = settings::_toMinor(text);
        QCOMPARE(int(got.kind), int(amount.kind));
        QCOMPARE(got.minor, amount.minor);
    }

    // An integer count of hundredths is printed with two decimals: 1500 gives 15.00 and 5 gives
    // 0.05. A missing key, null or a JSON string all give an empty text, so "'1500'" is not read
    // as a number.
    void limitText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1500") << "1500" << "15.00";
        QTest::newRow("5") << "5" << "0.05";
        QTest::newRow("0") << "0" << "0.00";
        QTest::newRow("absent") << "" << "";
        QTest::newRow("null") << "null" << "";
        QTest::newRow("a text is no limit") << "'1500'" << "";
    }
    void limitText()
    {
        QFETCH(QString, value);
        // An empty row stands for a key absent from the record. It becomes Undefined, the value a
        // QJsonObject lookup gives for a missing key, and jsonValue is used only for real JSON
        // text.
        const QJsonValue v = value.isEmpty() ? QJsonValue(QJsonValue::Undefined) : jsonValue(value);
        QTEST(settings::limitText(v), "text");
    }

    // There are three states. The state is Shared unless own_caller_id is exactly true, Verified
    // when a non-empty caller_id string exists, and Unverified otherwise, naming the phone, or
    // "your number" when there is no phone. The Shared text shows the fixed shared number, never
    // the user's caller_id.
    void callerIdTexts_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<settings::CallerIdState>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("shared") << QByteArray("{'own_caller_id':false,'caller_id':'+15550001'}") << settings::Shared
                                << "Your calls show our shared number (+1 (555) 010-2040). Upgrade to a paid plan to "
                                   "use your own number as caller ID.";
        QTest::newRow("own flag not exactly true") << QByteArray("{'own_caller_id':'true'}") << settings::Shared
                                                   << "Your calls show our shared number (+1 (555) 010-2040). Upgrade "
                                                      "to a paid plan to use your own number as caller ID.";
        QTest::newRow("verified") << QByteArray("{'own_caller_id':true,'caller_id':'+15550001'}") << settings::Verified
                                  << "Calls show your verified number: +15550001";
        QTest::newRow("not verified") << QByteArray("{'own_caller_id':true,'phone':'+2348012345678'}")
                                      << settings::Unverified
                                      << "Verify +2348012345678 to use it as your caller ID on outbound calls. "
                                         "(Included in your plan.)";
        QTest::newRow("empty caller id counts as none")
            << QByteArray("{'own_caller_id':true,'caller_id':'','phone':'+1555'}") << settings::Unverified
            << "Verify +1555 to use it as your caller ID on outbound calls. (Included in your plan.)";
        QTest::newRow("no phone") << QByteArray("{'own_caller_id':true,'caller_id':null}") << settings::Unverified
                                  << "Verify your number to use it as your caller ID on outbound calls. (Included in "
                                     "your plan.)";
    }
    void callerIdTexts()
    {
        QFETCH(QByteArray, user);
        // Dereferences without checking, so every row of this table must be a JSON object.
        const QJsonObject u = *userOf(user.constData());
        // Only string values pass; null, missing keys and other types become nullopt, as in the
        // "no phone" row.
        auto text = [&](const char *key) {
            const QJsonValue v = u.value(QLatin1String(key));
            return v.isString() ? std::optional(v.toString()) : std::nullopt;
        };
        // The flag is compared with JSON true, so the string 'true' counts as false and that row
        // stays Shared.
        const auto view = settings::callerIdView(u.value(QStringLiteral("own_caller_id")) == QJsonValue(true),
                                                 text("caller_id"), text("phone"));
        QTEST(view.state, "state");
        QTEST(view.text, "text");
    }

    // The verification method picks both the button label and the prompt: "sms" texts a code, and
    // "call" phones it.
    void callerIdMethodTexts()
    {
        QCOMPARE(settings::callerIdSendLabel(QStringLiteral("sms")), QStringLiteral("Send code"));
        QCOMPARE(settings::callerIdSendLabel(QStringLiteral("call")), QStringLiteral("Call me with the code"));
        QCOMPARE(settings::callerIdPrompt(QStringLiteral("sms")), QStringLiteral("Enter the code we texted you."));
        QCOMPARE(settings::callerIdPrompt(QStringLiteral("call")), QStringLiteral("Enter the code from the call."));
    }

    // The subtitle is "last used M/D HH:MM" in the local zone, or "never used" when the time is
    // missing or unreadable. The title falls back to "Session", and current is true only for JSON
    // true. In the next-day row, 20:30 UTC plus nine hours gives 05:30 of the following day and
    // year, so month and day both change.
    void sessionRow_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("current");
        QTest::newRow("current, morning") << QByteArray("{'name':'Chrome','current':true,'last_used_at':'2026-03-05T09:07:00Z'}")
                                          << QByteArray("UTC") << "Chrome" << "last used 3/5 09:07" << true;
        QTest::newRow("local time, next day") << QByteArray("{'name':'App','last_used_at':'2026-12-31T20:30:00.000Z'}")
                                              << QByteArray("Asia/Tokyo") << "App" << "last used 1/1 05:30" << false;
        QTest::newRow("no time, no name") << QByteArray("{}") << QByteArray("UTC") << "Session" << "never used" << false;
        QTest::newRow("unreadable time") << QByteArray("{'name':'X','last_used_at':'yesterday'}") << QByteArray("UTC")
                                         << "X" << "never used" << false;
        QTest::newRow("current only when true") << QByteArray("{'name':'Y','current':'true'}") << QByteArray("UTC")
                                                << "Y" << "never used" << false;
    }
    void sessionRow()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, zone);
        // Kept until the end of the slot so that its zone covers the sessionRow call; the UTC rows
        // depend on it as much as the Tokyo one does.
        const LocalZone local(zone.constData());
        const QVariantMap row = settings::sessionRow(userOf(record.constData()).value());
        QTEST(row.value("title").toString(), "title");
        QTEST(row.value("subtitle").toString(), "subtitle");
        QTEST(row.value("current").toBool(), "current");
    }

    // The platform picks the icon (android, ios or web, else devices_other) and becomes the title
    // with its first letter upper-cased. A missing platform gives "Device", while an empty one
    // stays empty. The subtitle shows only the day of last_seen_at, or "registered" when that key
    // is absent.
    void deviceRow_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("android") << QByteArray("{'id':1,'platform':'android','last_seen_at':'2026-03-05T23:10:00Z'}")
                                 << "Android" << "android" << "last seen 3/5";
        QTest::newRow("ios") << QByteArray("{'id':2,'platform':'ios'}") << "Ios" << "phone_iphone" << "registered";
        QTest::newRow("web") << QByteArray("{'id':3,'platform':'web','last_seen_at':'2026-11-09T10:00:00Z'}") << "Web"
                             << "language" << "last seen 11/9";
        QTest::newRow("other platform") << QByteArray("{'id':4,'platform':'windows'}") << "Windows" << "devices_other"
                                        << "registered";
        QTest::newRow("no platform") << QByteArray("{'id':5}") << "Device" << "devices_other" << "registered";
        QTest::newRow("empty platform") << QByteArray("{'id':6,'platform':''}") << "" << "devices_other"
                                        << "registered";
    }
    void deviceRow()
    {
        QFETCH(QByteArray, record);
        const QVariantMap row = settings::deviceRow(userOf(record.constData()).value());
        QTEST(row.value("title").toString(), "title");
        QTEST(row.value("icon").toString(), "icon");
        QTEST(row.value("subtitle").toString(), "subtitle");
    }

    // Only a JSON true for connected counts; the string 'true', the number 1, a missing key and no
    // record all read as not connected. The sync count is put in as given, zero included.
    void calendarTexts()
    {
        QVERIFY(settings::calendarConnected(userOf("{'connected':true}")));
        QVERIFY(!settings::calendarConnected(userOf("{'connected':'true'}")));
        QVERIFY(!settings::calendarConnected(userOf("{'connected':1}")));
        QVERIFY(!settings::calendarConnected(userOf("{}")));
        QVERIFY(!settings::calendarConnected(std::nullopt)); // loading or failed
        QCOMPARE(settings::syncMessage(0), QStringLiteral("Synced \u2014 created 0 reminder(s)."));
        QCOMPARE(settings::syncMessage(3), QStringLiteral("Synced \u2014 created 3 reminder(s)."));
    }
};

// Runs under a plain core application, since no slot here makes a window.
QTEST_GUILESS_MAIN(SettingsRulesTest)
#include "test_settings_rules.moc"

#pragma once

#include "core/detached.h"

#include "core/countries/countries.h"
#include "core/network/session_notifier.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QCoroTask>
#include <functional>
#include <optional>

class ProviderScope;

// The chip of one recipient: the first grapheme cluster of the trimmed name, upper-cased, or "#".
QString recipientInitial(const QString &name);

// The host's list of recipients. The host owns it; the picker appends and removes in place.
class RecipientList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // [{name, phone, title, subtitle, initial}] in list order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
public:
    using QObject::QObject;
    QList<Recipient> &items() { return m_items; }
    const QList<Recipient> &items() const { return m_items; }
    QVariantList rows() const;
    int count() const { return int(m_items.size()); }
    QStringList phones() const;
    bool containsPhone(const QString &phone) const;
    // After an edit of items().
    void touch() { emit rowsChanged(); }
    // Appends an entry as given (hosts restoring a list, previews); no duplicate check.
    Q_INVOKABLE void append(const QString &name, const QString &phone)
    {
        m_items.append(Recipient{name, phone});
        emit rowsChanged();
    }

signals:
    void rowsChanged();

private:
    QList<Recipient> m_items;
};

// The recipient picker's state: the phone bar (country, formatter, readiness, add), the
// "More sources" menu and the chip grid over the host's list. `changed` is the host's
// onChanged: emitted after every add or remove, also when an add appended nothing.
// A composer that builds the picker into its own page (the voice composer) creates it in C++,
// hands it its list, tells it when the page counts as shown and starts the detection itself.
class RecipientPickerState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(RecipientList *recipients READ recipients WRITE setRecipients NOTIFY recipientsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString countryFlag READ countryFlag NOTIFY countryChanged)
    Q_PROPERTY(QString countryDial READ countryDial NOTIFY countryChanged)
    Q_PROPERTY(QString countryName READ countryName NOTIFY countryChanged)

public:
    explicit RecipientPickerState(QObject *parent = nullptr);

    void classBegin() override {}
    // A picker made by a view starts the country detection once.
    void componentComplete() override { startDetect(); }
    void startDetect() { Detached(lcWidgets(), "picker: detect", this).repeatable().start(&RecipientPickerState::detect); }

    RecipientList *recipients() const { return m_recipients; }
    void setRecipients(RecipientList *list);
    QString phone() const { return m_phone; }
    // Every edit goes through the formatter; read `phone` back and put the caret at its end.
    void setPhone(const QString &text);
    bool ready() const { return _numberReady(); }
    const Country &country() const { return m_country; }
    // A country chosen by the user; detection no longer changes it.
    void pickCountry(const Country &c);
    QString countryFlag() const { return m_country.flag(); }
    QString countryDial() const { return m_country.dial; }
    QString countryName() const { return m_country.name; }
    bool userPicked() const { return m_userPicked; }
    // After each awaited step the picker goes on only while this holds (and it is alive);
    // unset, being alive is enough.
    void setShownCheck(std::function<bool()> shown) { m_shown = std::move(shown); }

    Q_INVOKABLE void addCurrent();
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void pickCountry() { Detached(lcWidgets(), "picker: country", this).start(&RecipientPickerState::pickCountryFromSheet); }
    Q_INVOKABLE void phonebook() { Detached(lcWidgets(), "picker: contacts", this).start(&RecipientPickerState::addFromSheet, QStringLiteral("device")); }
    Q_INVOKABLE void pickList() { Detached(lcWidgets(), "picker: contacts", this).start(&RecipientPickerState::addFromSheet, QStringLiteral("saved")); }
    Q_INVOKABLE void pickGroup() { pickGroupAsync(); }

    QCoro::Task<> detect();
    QCoro::Task<> pickCountryFromSheet();
    QCoro::Task<> addFromSheet(QString source);
    QCoro::Task<> pickGroupAsync();

private:
    QCoro::Task<> pickGroupSteps();

signals:
    void recipientsChanged();
    void phoneChanged();
    void readyChanged();
    void countryChanged();
    void changed();

private:
    friend struct TestAccess;

    bool _numberReady() const;
    QString _composeE164() const;
    void _addPicked(const std::optional<QList<Recipient>> &list);
    void setCountry(const Country &c);
    void updateReady();
    void _changed();
    bool shown() const { return !m_shown || m_shown(); }

    ProviderScope *m_scope;
    QPointer<RecipientList> m_recipients;
    QString m_phone;
    Country m_country;
    bool m_userPicked = false;
    bool m_ready = false;
    std::function<bool()> m_shown;
};

// The name a group goes by in its sheet row and its snack: "Group" when it has none.
QString groupName(const QJsonObject &group);
// The group sheet's rows {name, count} for a list of ContactGroup items.
QVariantList groupRows(const QJsonArray &groups);

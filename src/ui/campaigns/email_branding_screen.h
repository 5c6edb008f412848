/*
 * Declares the branding helpers and the QML-facing state of the e-mail branding editor. The seven
 * text fields share one array, `m_fields`, that is indexed 0 to 6. Their named getters and
 * setters, `apply` and `saveBody` all use that same order. Every edited or derived value notifies
 * through `fieldsChanged`, while loading, failure and saving notify through `stateChanged`;
 * `canSave` combines the last three.
 */
#pragma once

#include "core/detached.h"

#include "core/network/json_body.h"
#include "ui/campaigns/campaign_support.h"

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QCoroTask>

class ProviderScope;

namespace branding {
// This equals swatch 0. It is the start value of `m_primary` and the fallback colour used when
// `m_primary` is not a colour text.
inline const QString kDefaultPrimary = QStringLiteral("#6366F1");
// This equals swatch 6, the start value of `m_accent`, and its drawing fallback.
inline const QString kDefaultAccent = QStringLiteral("#F97316");
// The nine swatches, in their order.
const QStringList &swatches();
// "#" followed by six (or eight, ARGB) hexadecimal digits, every "#" ignored.
bool isColourText(const QString &text);
// The colour of a colour text; `fallback` for a text that is not one.
QColor colourOf(const QString &text, const QColor &fallback);
// The index of the swatch equal to `colour` ignoring letter case, or -1.
int swatchIndex(const QString &colour);
// The save body, keys in the service's order; texts trimmed except the logo and the colours.
JsonBody saveBody(const QStringList &fields, const QString &logoUrl, const QString &primary, const QString &accent);
} // namespace branding

// The e-mail branding editor: loads the branding once, edits it, saves it back as a whole.
class EmailBrandingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString brandName READ brandName WRITE setBrandName NOTIFY fieldsChanged)
    Q_PROPERTY(QString replyTo READ replyTo WRITE setReplyTo NOTIFY fieldsChanged)
    Q_PROPERTY(QString contactPhone READ contactPhone WRITE setContactPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString contactAddress READ contactAddress WRITE setContactAddress NOTIFY fieldsChanged)
    Q_PROPERTY(QString website READ website WRITE setWebsite NOTIFY fieldsChanged)
    Q_PROPERTY(QString footerNote READ footerNote WRITE setFooterNote NOTIFY fieldsChanged)
    Q_PROPERTY(QString signature READ signature WRITE setSignature NOTIFY fieldsChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY fieldsChanged)
    // The logo address is loaded only when it is http or https.
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY fieldsChanged)
    Q_PROPERTY(QString primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY fieldsChanged)
    Q_PROPERTY(QString accentColor READ accentColor WRITE setAccentColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY fieldsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY fieldsChanged)
    Q_PROPERTY(int primaryIndex READ primaryIndex NOTIFY fieldsChanged)
    Q_PROPERTY(int accentIndex READ accentIndex NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList swatches READ swatches CONSTANT)
    Q_PROPERTY(QString previewName READ previewName NOTIFY fieldsChanged)
    Q_PROPERTY(QString replyToLabel READ replyToLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString logoButtonText READ logoButtonText NOTIFY fieldsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    Q_PROPERTY(bool uploading READ uploading CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)

public:
    explicit EmailBrandingScreenState(QObject *parent = nullptr);
    ~EmailBrandingScreenState() override;

    // Slot 0 brand name, 1 reply-to, 2 phone, 3 address, 4 website, 5 footer note, 6 signature.
    QString brandName() const { return m_fields[0]; }
    QString replyTo() const { return m_fields[1]; }
    QString contactPhone() const { return m_fields[2]; }
    QString contactAddress() const { return m_fields[3]; }
    QString website() const { return m_fields[4]; }
    QString footerNote() const { return m_fields[5]; }
    QString signature() const { return m_fields[6]; }
    // Every setter goes through `setField`, which emits only when the text really changes.
    void setBrandName(const QString &v) { setField(0, v); }
    void setReplyTo(const QString &v) { setField(1, v); }
    void setContactPhone(const QString &v) { setField(2, v); }
    void setContactAddress(const QString &v) { setField(3, v); }
    void setWebsite(const QString &v) { setField(4, v); }
    void setFooterNote(const QString &v) { setField(5, v); }
    void setSignature(const QString &v) { setField(6, v); }
    QString logoUrl() const { return m_logoUrl; }
    QString logoSource() const;
    // These are the raw texts as loaded or picked, in any form. The `QColor` getters below are
    // what get drawn.
    QString primaryColor() const { return m_primary; }
    QString accentColor() const { return m_accent; }
    void setPrimaryColor(const QString &c);
    void setAccentColor(const QString &c);
    QColor primary() const;
    QColor accent() const;
    // A loaded colour that is not one of the nine swatches, such as "#123456", gives -1, so no
    // swatch is shown as selected.
    int primaryIndex() const { return branding::swatchIndex(m_primary); }
    int accentIndex() const { return branding::swatchIndex(m_accent); }
    QStringList swatches() const { return branding::swatches(); }
    QString previewName() const;
    QString replyToLabel() const;
    QString logoButtonText() const;
    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    bool saving() const { return m_saving; }
    // This is fixed at false, which is why the property is declared CONSTANT.
    bool uploading() const { return false; }
    // Editing stays possible while loading, but saving is blocked until a load has ended without
    // failure and no save is running.
    bool canSave() const { return !m_loading && !m_loadFailed && !m_saving; }

    Q_INVOKABLE void removeLogo();
    Q_INVOKABLE void uploadLogo();
    Q_INVOKABLE void save();

    // The constructor already calls `load`. `saveAsync` is the awaitable form of `save`.
    QCoro::Task<> load();
    QCoro::Task<> saveAsync();
    // Finished when the first load has ended.
    bool loaded() const { return !m_loading; }

signals:
    // This single signal covers all fields, the logo, both colours and every display value derived
    // from them, so QML rereads all of them on any edit.
    void fieldsChanged();
    // This signal covers `loading`, `loadFailed`, `saving` and `canSave`.
    void stateChanged();

private:
    void setField(int index, const QString &value);
    void apply(const QJsonObject &record);
    QCoro::Task<> loadSteps();
    QCoro::Task<> saveSteps();
    QCoro::Task<> pickLogo();
    void setSaving(bool on);

    // This becomes null if the scope is destroyed, and every use checks it first.
    QPointer<ProviderScope> m_scope;
    // This is the page of the current route, used to drop late results once the page is no longer
    // current and to pop only when it is on top.
    RoutePage m_page;
    QString m_fields[7];
    QString m_logoUrl;
    QString m_primary = branding::kDefaultPrimary;
    QString m_accent = branding::kDefaultAccent;
    QString m_defaultFrom;
    // This starts true, so `canSave` is false until the first load ends, whether it succeeded or
    // failed.
    bool m_loading = true;
    bool m_loadFailed = false;
    bool m_saving = false;
};

/*
 * Adapts the kit's rules for QML. Values arriving from QML are first turned into JSON, with a JS
 * object unwrapped from its QJSValue, and handed to kit_logic; its structs come back as variant
 * maps. Two accessibility helpers set up an item's attached Accessible object and post alerts.
 */
#include "widgets/kit/kit_helpers.h"

#include "widgets/kit/kit_logic.h"

#include <QAccessible>
#include <QMetaType>
#include <QtQml/qqml.h>
#include <QJsonArray>
#include <QJsonObject>
#include <QJSValue>
#include <QJsonValue>

namespace {
// A JS object passed from QML arrives wrapped as a QJSValue.
QJsonValue jsonOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return QJsonValue::fromVariant(v.value<QJSValue>().toVariant());
    return QJsonValue::fromVariant(v);
}
} // namespace

int KitHelpers::wideMinWidth() const
{
    return kit::kWideMinWidth;
}

QVariantList KitHelpers::navItems() const
{
    QVariantList out;
    for (const kit::NavItem &n : kit::navItems())
        out << QVariantMap{{QStringLiteral("label"), n.label},
                           {QStringLiteral("icon"), n.icon},
                           {QStringLiteral("activeIcon"), n.activeIcon},
                           {QStringLiteral("route"), n.route}};
    return out;
}

QString KitHelpers::initials(const QString &name) const
{
    return kit::initials(name);
}

bool KitHelpers::isImageAddress(const QString &url) const
{
    return kit::isImageAddress(url);
}

std::optional<QJsonObject> KitHelpers::planOf(const QVariant &plan)
{
    const QJsonValue v = jsonOf(plan);
    // Anything that is not a JSON object, such as undefined, null or a string, counts as no plan,
    // so planName gives "Free" and isHighest gives false.
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

bool KitHelpers::isHighest(const QVariant &plan) const
{
    return kit::isHighest(planOf(plan));
}

QString KitHelpers::promoFor(const QVariant &plan) const
{
    // Only the Addons promo yields "addons"; every other plan, including a missing one, gives
    // "premium".
    return kit::promoFor(planOf(plan)) == kit::Promo::Addons ? QStringLiteral("addons") : QStringLiteral("premium");
}

QString KitHelpers::planName(const QVariant &plan) const
{
    return kit::planName(planOf(plan));
}

bool KitHelpers::isWide(qreal windowWidth) const
{
    return kit::isWide(windowWidth);
}

QString KitHelpers::litLabel(int index, qreal windowWidth) const
{
    return kit::litLabel(index, windowWidth);
}

QVariantList KitHelpers::quickActions(const QVariant &addons) const
{
    QStringList keys;
    const QJsonValue v = jsonOf(addons);
    // A value that is not an array yields an empty array, and entries that are not strings are
    // skipped, so bad input shows only the actions that need no add-on.
    for (const QJsonValue &k : v.toArray())
        if (k.isString())
            keys << k.toString();
    return kit::toVariant(kit::quickActions(keys));
}

void KitHelpers::setAccessibleDialogName(QQuickItem *item, const QString &name) const
{
    if (!item)
        return;
    // The item's `Accessible` object, made as QML makes it for an item that names one.
    static const QMetaObject *type = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    // The attached type is looked up once by name; if it is not registered the lookup gives null
    // and the call does nothing. Passing true creates the attached object when the item has none
    // yet.
    QObject *accessible = type ? qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, type), true) : nullptr;
    if (!accessible)
        return;
    accessible->setProperty("role", int(QAccessible::Dialog));
    accessible->setProperty("name", name);
}

void KitHelpers::announce(QQuickItem *item) const
{
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

#pragma once

#include "core/theme/gradient.h"
#include "core/theme/tone.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The rules of the visual kit and the page frame, free of any view so they are tested by tables.
namespace kit {

// Avatar initials: "?" for no words, the first character of one word, else first and last word's.
QString initials(const QString &name);

// The plan counts as the top plan only when `is_highest` is the JSON boolean true.
bool isHighest(const std::optional<QJsonObject> &plan);

enum class Promo { Premium, Addons };
Promo promoFor(const std::optional<QJsonObject> &plan);

// The plan's name, or "Free" without a plan or a name.
QString planName(const std::optional<QJsonObject> &plan);

// An address is loaded as a picture only when it is http or https.
bool isImageAddress(const QString &url);

// The frame's layouts.
constexpr int kWideMinWidth = 900;
bool isWide(qreal windowWidth);

// Destinations: 0 Home, 1 Wallet, 2 Plans, 3 Contacts, -1 none.
struct NavItem
{
    QString label;
    QString icon;
    QString activeIcon;
    QString route;
};
const QList<NavItem> &navItems();
// What the frame lights for a destination: the label of the lit rail tile or bar tab, or empty.
// The rail lights "Account & security" for -1; the bar has no Plans tab.
QString litLabel(int index, qreal windowWidth);
// The order of the bar's five slots.
const QStringList &barSlots();

struct QuickAction
{
    QString icon;
    QString title;
    QString subtitle;
    QString route;
    gradient::Gradient gradient = gradient::Brand;
};
// The shown quick actions for the user's add-on keys, compared exactly.
QList<QuickAction> quickActions(const QStringList &addons);

// The menu drawer's items in list order: section labels, entries and the version line.
struct MenuItem
{
    enum Kind { Section, Entry, Version } kind = Entry;
    QString label;
    QString icon;
    tone::Tone tone = tone::Indigo;
    QString route;  // for entries that navigate
    QString action; // "help", "privacy", "terms", "about", "rate" for the others
    bool lit = false;
};
QList<MenuItem> menuItems(const QStringList &addons, bool highest, const QString &path);

struct Document
{
    QString title;
    QString text;
};
// "help", "privacy", "terms" or "about".
Document document(const QString &key);

QVariantList toVariant(const QList<QuickAction> &actions);
QVariantList toVariant(const QList<MenuItem> &items);

} // namespace kit

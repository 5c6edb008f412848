#pragma once

#include <QObject>
#include <QQuickItem>
#include <QJsonObject>
#include <QVariant>
#include <optional>
#include <QtQml/qqmlregistration.h>

// The kit's rules for the views (QML singleton `Kit`); the rules themselves live in kit_logic.
class KitHelpers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Kit)
    QML_SINGLETON
    Q_PROPERTY(int wideMinWidth READ wideMinWidth CONSTANT)
    Q_PROPERTY(QVariantList navItems READ navItems CONSTANT)

public:
    explicit KitHelpers(QObject *parent = nullptr) : QObject(parent) {}

    int wideMinWidth() const;
    QVariantList navItems() const;

    Q_INVOKABLE QString initials(const QString &name) const;
    Q_INVOKABLE bool isImageAddress(const QString &url) const;
    // `plan` as QML sees the user record's plan (a map, or undefined).
    Q_INVOKABLE bool isHighest(const QVariant &plan) const;
    Q_INVOKABLE QString promoFor(const QVariant &plan) const; // "premium" or "addons"
    Q_INVOKABLE QString planName(const QVariant &plan) const;
    Q_INVOKABLE bool isWide(qreal windowWidth) const;
    Q_INVOKABLE QString litLabel(int index, qreal windowWidth) const;
    Q_INVOKABLE QVariantList quickActions(const QVariant &addons) const;
    // The quadratic ease-in-out curve at t (0..1), for loops driven by a LoopClock.
    Q_INVOKABLE qreal easeInOutQuad(qreal t) const { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

    static std::optional<QJsonObject> planOf(const QVariant &plan);

    // Makes `item` (a popup's own item, which QML cannot attach to) a dialog named `name`.
    Q_INVOKABLE void setAccessibleDialogName(QQuickItem *item, const QString &name) const;
    // Tells assistive technologies that `item` (a snack, a banner) has just come up.
    Q_INVOKABLE void announce(QQuickItem *item) const;
};

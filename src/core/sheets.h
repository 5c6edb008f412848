#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QCoroTask>
#include <functional>

// Modal bottom sheets and dialogs that return a value. A controller awaits show(); the root view
// draws the sheet and reports how it closed. Tests set `autoAnswer` to reply without a window.
class Sheets : public QObject
{
    Q_OBJECT
public:
    // FullWindow: a view over the whole window that only its own content can close.
    enum Kind { BottomSheet, Dialog, FullWindow };
    Q_ENUM(Kind)

    explicit Sheets(QObject *parent = nullptr) : QObject(parent) {}

    // Completes with the value the sheet closed with; an undefined QVariant when dismissed.
    QCoro::Task<QVariant> show(QString url, QVariantMap props = {}, Kind kind = BottomSheet);
    // From QML: the sheet `id` closed with `result`.
    Q_INVOKABLE void finish(int id, const QVariant &result);
    // From QML: fire-and-forget opening (nobody awaits the value).
    Q_INVOKABLE int open(const QString &url, const QVariantMap &props = {}, int kind = BottomSheet);
    // Closes every open sheet, as if dismissed.
    Q_INVOKABLE void closeAll();

    int openCount() const { return int(m_open.size()); }

    // Tests: answers each show() at once with what it returns, without any view.
    std::function<QVariant(const QString &url, const QVariantMap &props)> autoAnswer;
    QStringList shownUrls;

signals:
    void showRequested(int id, const QString &url, const QVariantMap &props, int kind);
    void closeRequested(int id);
    void finished(int id, const QVariant &result);

private:
    int m_next = 1;
    QList<int> m_open;
};

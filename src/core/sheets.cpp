#include "core/sheets.h"

#include <QCoroSignal>

int Sheets::open(const QString &url, const QVariantMap &props, int kind)
{
    const int id = m_next++;
    shownUrls << url;
    m_open << id;
    if (autoAnswer) {
        const QVariant answer = autoAnswer(url, props);
        m_open.removeAll(id);
        emit finished(id, answer);
        return id;
    }
    emit showRequested(id, url, props, kind);
    return id;
}

QCoro::Task<QVariant> Sheets::show(QString url, QVariantMap props, Kind kind)
{
    if (autoAnswer) {
        shownUrls << url;
        co_return autoAnswer(url, props);
    }
    const int id = open(url, props, kind);
    while (true) {
        const auto [closedId, result] = co_await qCoro(this, &Sheets::finished);
        if (closedId == id)
            co_return result;
    }
}

void Sheets::finish(int id, const QVariant &result)
{
    if (!m_open.removeAll(id))
        return; // closed already
    emit closeRequested(id);
    emit finished(id, result);
}

void Sheets::closeAll()
{
    const auto open = m_open;
    for (int id : open)
        finish(id, QVariant());
}

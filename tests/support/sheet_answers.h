#pragma once

#include "core/sheets.h"

#include <QList>
#include <QObject>
#include <functional>

// State tests only: answers every sheet at once, without a view, and keeps what was shown. A
// road through a sheet is tested in the root window instead (this skips its opening and closing).
class SheetAnswers : public QObject
{
public:
    using Answer = std::function<QVariant(Sheets::Sheet sheet, const QVariantMap &props)>;

    explicit SheetAnswers(Sheets *sheets) : QObject(sheets)
    {
        setObjectName(QStringLiteral("sheetAnswers"));
        connect(sheets, &Sheets::showRequested, this,
                [this, sheets](int id, Sheets::Sheet sheet, const QUrl &, const QVariantMap &props, Sheets::Kind) {
                    shown << sheet;
                    sheets->finish(id, answer ? answer(sheet, props) : QVariant());
                });
    }

    Answer answer;
    QList<Sheets::Sheet> shown;
};

// The answers of a scope's sheets, made on first use; they live as long as the sheets.
inline SheetAnswers &sheetAnswers(Sheets *sheets)
{
    auto *found = sheets->findChild<QObject *>(QStringLiteral("sheetAnswers"), Qt::FindDirectChildrenOnly);
    return found ? *static_cast<SheetAnswers *>(found) : *new SheetAnswers(sheets);
}

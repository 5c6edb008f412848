/*
 * Keeps the import dialog's text area light: a paste that would take the text past kAreaChars
 * characters or kAreaLines lines is held here instead, with a short preview and a line count. Once
 * held, the area is read-only and later pastes add to the end. A paste beyond kMaxChars is refused
 * with a note; takeText moves the held text out.
 */
#include "paste_import.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {
QString tooLarge()
{
    return QStringLiteral("This paste is too large to import at once (at most 6 MB). Paste it in parts.");
}
} // namespace

PasteImportState::PasteImportState(QObject *parent) : QObject(parent) {}

bool PasteImportState::paste(const QString &current, int from, int to, bool selection)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // selection reads the primary selection instead of the clipboard; no clipboard gives an empty
    // paste.
    const QString pasted = clipboard ? clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard) : QString();
    return pasteText(current, from, to, pasted);
}

bool PasteImportState::pasteText(const QString &current, int from, int to, const QString &pasted)
{
    // A held text is read-only in the area: a paste adds to its end.
    const QString &base = m_held ? m_text : current;
    if (m_held)
        from = to = int(base.size());
    from = std::clamp(from, 0, int(base.size()));
    to = std::clamp(to, from, int(base.size()));
    // The length after the paste replaces from..to: 100 chars, 10 selected, 30 pasted gives 120.
    const qsizetype size = base.size() - (to - from) + pasted.size();
    if (size > kMaxChars) {
        m_refused = true;
        m_note = tooLarge();
        emit changed();
        return true;
    }
    const bool wasRefused = m_refused;
    m_refused = false;
    // false lets the area insert a small paste itself; true means the paste was handled here.
    if (!m_held && size <= kAreaChars
        && base.count(QLatin1Char('\n')) + pasted.count(QLatin1Char('\n')) < kAreaLines) {
        if (wasRefused) {
            m_note.clear();
            emit changed();
        }
        return false;
    }
    QString text;
    text.reserve(size);
    text.append(QStringView(base).left(from)).append(pasted).append(QStringView(base).mid(to));
    m_text = std::move(text);
    m_held = true;
    // The first lines, each cut short where a long one would cost the area what a long text does.
    m_preview.clear();
    qsizetype at = 0;
    int shown = 0;
    for (; shown < kPreviewLines && at < m_text.size(); ++shown) {
        const qsizetype nl = m_text.indexOf(QLatin1Char('\n'), at);
        const qsizetype end = nl < 0 ? m_text.size() : nl;
        if (shown)
            m_preview += QLatin1Char('\n');
        m_preview += QStringView(m_text).mid(at, std::min(end - at, kPreviewLineChars));
        if (end - at > kPreviewLineChars)
            m_preview += QChar(0x2026);
        at = end + 1;
    }
    // A trailing newline adds no line: "a\nb\n" and "a\nb" both count 2.
    const qsizetype total = m_text.count(QLatin1Char('\n')) + (m_text.endsWith(QLatin1Char('\n')) ? 0 : 1);
    m_note = total > shown ? QStringLiteral("%1 lines pasted; the first %2 are shown.").arg(QLocale().toString(total)).arg(shown)
                           : QStringLiteral("%1 line(s) pasted.").arg(QLocale().toString(total));
    emit changed();
    return true;
}

QString PasteImportState::takeText()
{
    return std::exchange(m_text, {});
}

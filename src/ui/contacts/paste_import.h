#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The paste import's text while its dialog is open. A text area lays out and draws every line it
// holds, which a phone book of 100,000 lines makes gigabytes: a paste that would make the text
// long is held here instead, and the area shows its first lines, read-only. A paste beyond what
// one import takes is refused before anything is read from it.
class PasteImportState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool held READ held NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool refused READ refused NOTIFY changed)

public:
    // Beyond these the text area's own text would cost the window too much.
    static constexpr qsizetype kAreaChars = 65536;
    static constexpr qsizetype kAreaLines = 1000;
    // The lines the area shows of a held text, and the characters of each.
    static constexpr int kPreviewLines = 100;
    static constexpr qsizetype kPreviewLineChars = 200;
    // The most one import takes (100,000 lines of up to 60 characters).
    static constexpr qsizetype kMaxChars = 6'000'000;

    explicit PasteImportState(QObject *parent = nullptr);

    bool held() const { return m_held; }
    QString preview() const { return m_preview; }
    QString note() const { return m_note; }
    bool refused() const { return m_refused; }

    // A paste of the clipboard (or, with `selection`, the X11 selection) into the area's text
    // `current` over [from, to). False when the area can take it itself; true when it was held or
    // refused here.
    Q_INVOKABLE bool paste(const QString &current, int from, int to, bool selection = false);
    // The same for a given text (a drop, or a test).
    bool pasteText(const QString &current, int from, int to, const QString &pasted);
    // The held text, for "Import" (the dialog closes with this object when a text is held).
    QString takeText();

signals:
    void changed();

private:
    bool m_held = false;
    bool m_refused = false;
    QString m_text;
    QString m_preview;
    QString m_note;
};

#pragma once

#include <QObject>

// The toolkit's buttons react to Space alone; on the desktop Enter and Return press the focused
// button too. This filter hands a focused button Enter or Return as a Space press, so every button
// kind (ours and the toolkit's: chips, tiles, menu rows, switches) reacts exactly as it does to
// Space. A held key presses once: its repeats are dropped, for Space as well, so holding a key
// cannot start a request again. Only a focused button is served: a field keeps its own Enter.
class ButtonKeys : public QObject
{
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

#pragma once

#include "FramelessDialog.h"

#include <QKeySequence>
#include <QVector>

class QLabel;

namespace vqd {

// The keys of the tuner, with what each does, in the interface's language:
// the window's shortcuts and the keys the pages' controls take.
class ShortcutsDlg : public FramelessDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString keys;    // as the platform writes them
        QString meaning; // translated
    };

    explicit ShortcutsDlg(QWidget* parent = nullptr);

    // The rows as shown, for the dialog and its test.
    static QVector<Row> rows();

protected:
    void retranslate() override;

private:
    QVector<QLabel*> m_keys;
    QVector<QLabel*> m_meanings;
};

} // namespace vqd

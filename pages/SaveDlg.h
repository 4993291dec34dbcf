#pragma once

#include "FramelessDialog.h"

#include <QByteArray>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vqd {

class ParameterImage;

// Asks for the name under which the current program goes into preset slot n.
// The edit never holds more than the processor keeps (13 GBK bytes): every
// keystroke beyond that is cut off at once, and a count below it shows the
// bytes used. Accepted with a name that is not
// blank; name() and nameField() hold it then.
class SaveDlg : public FramelessDialog
{
    Q_OBJECT
public:
    SaveDlg(const ParameterImage& image, int slot, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_edit; }
    // The accepted name, trimmed.
    QString name() const { return m_name; }
    // The accepted name as the 16-byte field of a group header: GBK, zero-padded.
    QByteArray nameField() const { return m_field; }

    static constexpr int DesignWidth = 328;
    static constexpr int DesignHeight = 220;

public slots:
    void on_QB_CloseDlg_clicked() override;
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void SLOT_CheckEditLimit(QString str);

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_slot;
    void updateCount();

    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_count = nullptr;
    QPushButton* m_skip;
    QPushButton* m_next;
    QString m_name;
    QByteArray m_field;
};

} // namespace vqd

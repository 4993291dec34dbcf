/*
 * Shows a firmware upgrade's progress in a modal dialog whose frame close button is hidden.
 * setTotalSteps() sets the bar's range. SLOT_SetHexPersent() turns a step position into the bar
 * value and a percentage text, and SLOT_SetHexProcess() shows any text as the progress. Escape is
 * swallowed and close events are ignored until finish() sets m_closing and accepts.
 */
#include "UpgradeProcessDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vqd {

UpgradeProcessDlg::UpgradeProcessDlg(QWidget* parent) : FramelessDialog(parent)
{
    setObjectName(QStringLiteral("UpgradeProcessDlg"));
    setDesignSize(420, 150);
    setModal(true);
    if (auto* close = findChild<QPushButton*>(QStringLiteral("QB_CloseDlg")))
        close->hide();

    m_text = new QLabel(body());
    m_text->setObjectName(QStringLiteral("QLabel_UpgradeText"));
    m_text->setAlignment(Qt::AlignCenter);
    place(m_text, 20, 56, 380, 22);

    m_bar = new QProgressBar(body());
    m_bar->setObjectName(QStringLiteral("QUpgrade_Bar"));
    m_bar->setTextVisible(false);
    // The range stays 0..1 until setTotalSteps() sets the real count.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    place(m_bar, 20, 96, 380, 14);

    retranslate();
}

void UpgradeProcessDlg::retranslate()
{
    setTitle(tr("固件升级中，请勿关闭"));
    // The default text is set only while the label is empty, so a language change does not wipe
    // the shown progress.
    if (m_text->text().isEmpty())
        m_text->setText(tr("固件升级中，请勿关闭！"));
}

QString UpgradeProcessDlg::text() const
{
    return m_text->text();
}

void UpgradeProcessDlg::setTotalSteps(int total)
{
    // A total of zero or below is raised to 1, which keeps the division below safe.
    m_total = qMax(1, total);
    m_bar->setRange(0, m_total);
}

void UpgradeProcessDlg::SLOT_SetHexPersent(int mPos)
{
    // Positions past the total are clamped. With a total of 200 and mPos 50, the bar shows 50 and
    // the text shows 25.00%.
    const int shown = qMin(mPos, m_total);
    // Positions 0 and 1 update only the text, and the bar keeps its value.
    if (shown > 1)
        m_bar->setValue(shown);
    const double percent = m_total > 0 ? shown * 100.0 / m_total : 0.0;
    m_text->setText(tr("固件升级中，当前进度：%1").arg(QString::number(percent, 'f', 2) + QLatin1Char('%')));
}

void UpgradeProcessDlg::SLOT_SetHexProcess(const QString& str)
{
    m_text->setText(tr("固件升级中，当前进度：%1").arg(str));
}

void UpgradeProcessDlg::finish()
{
    // The flag is set before accept(), so closeEvent() no longer refuses to close.
    m_closing = true;
    accept();
}

// Neither Escape nor the window manager's close may end it while the processor is being written.
void UpgradeProcessDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    FramelessDialog::keyPressEvent(event);
}

void UpgradeProcessDlg::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        // An ignored close keeps the dialog open while the upgrade runs.
        event->ignore();
        return;
    }
    FramelessDialog::closeEvent(event);
}

} // namespace vqd

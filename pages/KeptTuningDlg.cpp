/*
 * Builds the dialog's fixed layout: a wrapping message, a read-only list of differences, and keep
 * and send buttons tied to reject and accept. retranslate() fills every text from the situation
 * given at construction. It chooses the title, message and button labels for each Situation, adds
 * the note about the preset slots when withSlots is set, and lists the differences under a header.
 */
#include "KeptTuningDlg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vqd {

KeptTuningDlg::KeptTuningDlg(Situation situation, int slot, bool withSlots, const QStringList& differences,
                             QWidget* parent)
    : FramelessDialog(parent), m_situation(situation), m_slot(slot), m_withSlots(withSlots),
      m_differences(differences)
{
    setObjectName(QStringLiteral("KeptTuningDlg"));
    setDesignSize(DesignWidth, DesignHeight);

    m_text = new QLabel(body());
    m_text->setObjectName(QStringLiteral("QLabel_KeptTuning"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_text, 20, 44, 480, 72);

    m_list = new QPlainTextEdit(body());
    m_list->setObjectName(QStringLiteral("QText_Differences"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    place(m_list, 20, 120, 480, 196);

    m_keep = new QPushButton(body());
    m_keep->setObjectName(QStringLiteral("QB_skip"));
    m_keep->setCursor(Qt::PointingHandCursor);
    place(m_keep, 40, 332, 210, 28);
    // Keep is reject, so any other way of closing the dialog also keeps the processor's tuning.
    connect(m_keep, &QPushButton::clicked, this, &QDialog::reject);

    m_send = new QPushButton(body());
    m_send->setObjectName(QStringLiteral("QB_next"));
    m_send->setCursor(Qt::PointingHandCursor);
    place(m_send, 270, 332, 210, 28);
    connect(m_send, &QPushButton::clicked, this, &QDialog::accept);
    // Nothing is sent by a stray Return: the choice is made with a button.
    m_send->setAutoDefault(false);
    m_keep->setAutoDefault(false);
    // The focus starts on the keep button, the choice that sends nothing.
    m_keep->setFocus();

    retranslate();
}

void KeptTuningDlg::retranslate()
{
    m_list->setAccessibleName(tr("不同之处"));
    QString text;
    switch (m_situation) {
    case Situation::OfflineChanges:
        setTitle(tr("调音不一致"));
        text = tr("未连接时在本软件中修改的调音与处理器中的调音不同。要把本软件的调音发送到处理器，"
                  "还是保留处理器的调音？");
        m_send->setText(tr("发送本软件的调音"));
        m_keep->setText(tr("保留处理器的调音"));
        break;
    case Situation::CutOffMuted:
        setTitle(tr("上次发送被中断"));
        text = tr("上次发送时USB连接断开：处理器已静音，只写入了部分调音数据。本软件仍保存着完整的调音，"
                  "可以再次发送。");
        m_send->setText(tr("再次发送"));
        m_keep->setText(tr("保持处理器现状"));
        break;
    case Situation::CutOffSlot:
        setTitle(tr("上次保存被中断"));
        text = tr("上次保存到预设%1时USB连接断开：该预设只写入了一部分。本软件仍保存着完整的调音，"
                  "可以再次保存。")
                   .arg(m_slot);
        m_send->setText(tr("再次保存"));
        m_keep->setText(tr("保持处理器现状"));
        break;
    }
    // The note about the six presets is added in every situation, including CutOffSlot, whenever
    // withSlots is set. A text ending in the ideographic full stop (U+3002) gets no space before
    // it; any other ending gets one space.
    if (m_withSlots)
        // Sentences in Chinese and Japanese follow one another without a space.
        text +=
            (text.endsWith(QChar(0x3002)) ? QString() : QStringLiteral(" ")) + tr("发送时也会写入六个预设。");
    m_text->setText(text);
    const QString header = tr("不同之处（处理器 -> 本软件）：");
    // With no differences the view still shows the header, followed by a single "none" line.
    m_list->setPlainText(m_differences.isEmpty()
                             ? header + QLatin1Char('\n') + tr("（无）")
                             : header + QLatin1Char('\n') + m_differences.join(QLatin1Char('\n')));
}

} // namespace vqd

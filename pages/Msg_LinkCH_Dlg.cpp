/*
 * Asks which side of a linked pair has its channel EQ and volume copied to the other, and returns
 * that direction, or nothing when cancelled. ask() first serves answers queued by setNextAnswer,
 * one per call and in order. It shows the modal dialog only when the queue is empty, and
 * clearNextAnswers drops any answers left over.
 */
#include "Msg_LinkCH_Dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace vqd {

// The queue is static, so queued answers outlive any dialog and are shared by every caller of
// ask().
QQueue<std::optional<OutputConfiguration::LinkDirection>> Msg_LinkCH_Dlg::s_nextAnswers;

Msg_LinkCH_Dlg::Msg_LinkCH_Dlg(QWidget* parent) : FramelessDialog(parent)
{
    setObjectName(QStringLiteral("Msg_LinkCH_Dlg"));
    setDesignSize(340, 190);

    m_prompt = new QLabel(body());
    m_prompt->setObjectName(QStringLiteral("label_Prompt"));
    place(m_prompt, 30, 44, 280, 24);

    m_leftToRight = new QRadioButton(body());
    m_leftToRight->setObjectName(QStringLiteral("QRB_LeftToRight"));
    // Left to right is preselected; the two radio buttons share a parent and so exclude each
    // other.
    m_leftToRight->setChecked(true);
    place(m_leftToRight, 40, 76, 270, 24);
    m_rightToLeft = new QRadioButton(body());
    m_rightToLeft->setObjectName(QStringLiteral("QRB_RightToLeft"));
    place(m_rightToLeft, 40, 106, 270, 24);

    m_cancel = new QPushButton(body());
    m_cancel->setObjectName(QStringLiteral("QB_skip"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    place(m_cancel, 80, 146, 80, 26);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ok = new QPushButton(body());
    m_ok->setObjectName(QStringLiteral("QB_next"));
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setDefault(true);
    place(m_ok, 180, 146, 80, 26);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    retranslate();
}

void Msg_LinkCH_Dlg::retranslate()
{
    setTitle(tr("联调"));
    m_prompt->setText(tr("请选择联调方式"));
    m_leftToRight->setText(tr("通道EQ/音量从左到右复制"));
    m_rightToLeft->setText(tr("通道EQ/音量从右到左复制"));
    m_ok->setText(tr("确定"));
    m_cancel->setText(tr("取消"));
}

OutputConfiguration::LinkDirection Msg_LinkCH_Dlg::direction() const
{
    // Anything but a checked right-to-left button reads as left to right.
    return m_rightToLeft->isChecked() ? OutputConfiguration::LinkDirection::RightToLeft
                                      : OutputConfiguration::LinkDirection::LeftToRight;
}

std::optional<OutputConfiguration::LinkDirection> Msg_LinkCH_Dlg::ask(QWidget* parent)
{
    if (!s_nextAnswers.isEmpty())
        return s_nextAnswers.dequeue();
    Msg_LinkCH_Dlg dialog(parent);
    // Cancel, or any other rejection, gives no direction.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.direction();
}

void Msg_LinkCH_Dlg::setNextAnswer(std::optional<OutputConfiguration::LinkDirection> answer)
{
    s_nextAnswers.enqueue(answer);
}

void Msg_LinkCH_Dlg::clearNextAnswers()
{
    s_nextAnswers.clear();
}

} // namespace vqd

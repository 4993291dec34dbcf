/*
 * Asks for the name a preset slot is saved under, in a frameless dialog with a numbered label, a
 * line edit, a byte count and cancel and confirm buttons. Every change to the edit goes through
 * SLOT_CheckEditLimit, which cuts the text to the processor's byte limit and refreshes the count.
 * Confirming trims the name, refuses it if it is blank or too long, and keeps both the text and
 * its GBK bytes zero-padded to the field size before accepting. Return, keypad Enter and the
 * confirm button all run the same handler.
 */
#include "SaveDlg.h"

#include "GroupNameText.h"
#include "ImageLayout.h"
#include "Language.h"
#include "MessageKinds.h"
#include "ParameterImage.h"
#include "PresetNames.h"
#include "QMsgBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCodec>

namespace vqd {

SaveDlg::SaveDlg(const ParameterImage& image, int slot, QWidget* parent)
    : FramelessDialog(parent), m_slot(slot)
{
    setObjectName(QStringLiteral("SaveDlg"));
    setDesignSize(DesignWidth, DesignHeight);

    m_label = new QLabel(body());
    m_label->setObjectName(QStringLiteral("QLabel_Name"));
    place(m_label, 30, 56, 268, 24);

    m_edit = new QLineEdit(body());
    m_edit->setObjectName(QStringLiteral("QEdit_Name"));
    place(m_edit, 30, 88, 268, 24);
    // Connected before the slot's name is put in at the end of the constructor, so that text is
    // cut and counted too.
    connect(m_edit, &QLineEdit::textChanged, this, &SaveDlg::SLOT_CheckEditLimit);

    // The processor keeps bytes, not characters: the count shows how many are left.
    m_count = new QLabel(body());
    m_count->setObjectName(QStringLiteral("QLabel_NameBytes"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_count, 30, 114, 268, 20);

    m_skip = new QPushButton(body());
    m_skip->setObjectName(QStringLiteral("QB_skip"));
    m_skip->setCursor(Qt::PointingHandCursor);
    place(m_skip, 64, 156, 80, 28);
    connect(m_skip, &QPushButton::clicked, this, &SaveDlg::on_QB_skip_clicked);

    m_next = new QPushButton(body());
    m_next->setObjectName(QStringLiteral("QB_next"));
    m_next->setCursor(Qt::PointingHandCursor);
    place(m_next, 184, 156, 80, 28);
    connect(m_next, &QPushButton::clicked, this, &SaveDlg::on_QB_next_clicked);
    // Return is a dialog-wide shortcut; keypad Enter comes through keyPressEvent instead.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, &SaveDlg::on_QB_next_clicked);

    retranslate();
    // The slot's name as the user reads it, without the slot buttons' line break.
    const QString shown = PresetNames::display(image.groupName(slot), Language::instance().code());
    // left() counts characters, and a GBK character takes at least one byte, so this only drops
    // text that could never fit. The byte cut itself happens in the textChanged handler.
    m_edit->setText(shown.left(layout::NameMaxBytes));
    // With the whole name selected, the first key typed replaces it.
    m_edit->selectAll();
    m_edit->setFocus();
}

void SaveDlg::retranslate()
{
    setTitle(tr("请输入场景名"));
    // The same "number" text serves as both the label and the window title; the buddy ties the
    // label to the edit.
    const QString number = tr("序号") + QString::number(m_slot) + tr("：");
    m_label->setText(number);
    m_label->setBuddy(m_edit);
    setWindowTitle(number);
    m_next->setText(tr("确定"));
    m_skip->setText(tr("取消"));
    m_edit->setToolTip(tr("处理器保存的名称最多13字节：一个汉字占2字节，一个字母或数字占1字节。"));
    updateCount();
}

void SaveDlg::updateCount()
{
    // Counts the untrimmed text, so leading or trailing spaces use bytes here even though
    // confirming trims them away.
    const int used = QTextCodec::codecForName("GBK")->fromUnicode(m_edit->text()).size();
    m_count->setText(tr("%1/%2 字节").arg(used).arg(layout::NameMaxBytes));
}

void SaveDlg::SLOT_CheckEditLimit(QString str)
{
    // If the text is over the limit, the setText below fires textChanged again. The cut text
    // already fits, so the second pass takes the else branch and updates the count.
    const QString cut = groupname::cutToBytes(str, layout::NameMaxBytes);
    if (cut != str)
        m_edit->setText(cut); // comes back here with the cut text
    else
        updateCount();
}

void SaveDlg::on_QB_next_clicked()
{
    const QString name = m_edit->text().trimmed();
    if (name.isEmpty()) {
        QMsgBox::ask(msgbox::Tip, msgbox::Notice, tr("名称不能为空"), msgbox::CloseAfterMs, this);
        return;
    }
    // Checked again on the trimmed text, which is what gets stored.
    const QByteArray encoded = QTextCodec::codecForName("GBK")->fromUnicode(name);
    if (encoded.size() > layout::NameMaxBytes) {
        QMsgBox::ask(msgbox::Error, msgbox::Notice, tr("字符长度错误"), msgbox::CloseAfterMs, this);
        return;
    }
    m_name = name;
    // leftJustified only pads and never truncates. With a 16-byte field, for example, a 5-byte
    // name gets 11 zero bytes.
    m_field = encoded.leftJustified(layout::NameFieldSize, '\0');
    accept();
}

void SaveDlg::on_QB_skip_clicked()
{
    reject();
}

// Closing from the title bar cancels, just as the cancel button does.
void SaveDlg::on_QB_CloseDlg_clicked()
{
    reject();
}

void SaveDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad confirms the name as Return does.
    if (event->key() == Qt::Key_Enter) {
        // Accepting the event and returning keeps Enter from reaching the base dialog's key
        // handling.
        event->accept();
        on_QB_next_clicked();
        return;
    }
    FramelessDialog::keyPressEvent(event);
}

} // namespace vqd

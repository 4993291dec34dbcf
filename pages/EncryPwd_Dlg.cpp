#include "EncryPwd_Dlg.h"

#include "DataLock.h"
#include "Language.h"
#include "LinkView.h"
#include "MainWindowRef.h"
#include "MessageKinds.h"
#include "PageContext.h"
#include "QMsgBox.h"
#include "ScaleFactor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

#include <atomic>

namespace vqd {

namespace {
// Set by the two key-status slots; nothing reads it.
std::atomic<bool> keyStatus{false};
} // namespace

EncryPwd_Dlg::EncryPwd_Dlg(PageContext& context, QWidget* parent)
    : FramelessDialog(parent), m_context(context), m_locked(context.dataLock.isLocked())
{
    setObjectName(QStringLiteral("EncryPwd_Dlg"));
    setDesignSize(320, 150);

    m_label = new QLabel(body());
    m_label->setObjectName(QStringLiteral("Qlabel_PWD_Text"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_label, 16, 56, 74, 26);

    m_edit = new QLineEdit(body());
    m_edit->setObjectName(QStringLiteral("QEdit_Encry"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(6);
    m_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]+$")), m_edit));
    place(m_edit, 96, 56, 200, 26);

    m_skip = new QPushButton(body());
    m_skip->setObjectName(QStringLiteral("QB_skip"));
    m_skip->setCursor(Qt::PointingHandCursor);
    const int skipWidth = Language::instance().code() == Language::Japanese ? 85 : 80;
    place(m_skip, 216 - skipWidth - 10, 106, skipWidth, 28);
    connect(m_skip, &QPushButton::clicked, this, &EncryPwd_Dlg::on_QB_skip_clicked);

    m_next = new QPushButton(body());
    m_next->setObjectName(QStringLiteral("QB_next"));
    m_next->setCursor(Qt::PointingHandCursor);
    m_next->setDefault(true);
    place(m_next, 216, 106, 80, 28);
    connect(m_next, &QPushButton::clicked, this, &EncryPwd_Dlg::on_QB_next_clicked);
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, &EncryPwd_Dlg::on_QB_next_clicked);

    retranslate();
    m_edit->setFocus();
}

void EncryPwd_Dlg::retranslate()
{
    const QString title = m_locked ? tr("解密") : tr("加密");
    setTitle(title);
    setWindowTitle(title);
    m_label->setText(tr("密码："));
    m_label->setBuddy(m_edit);
    m_next->setText(tr("确定"));
    m_skip->setText(m_locked ? tr("清空数据") : tr("取消"));
}

void EncryPwd_Dlg::tell(int type, const QString& text)
{
    QMsgBox::ask(type, msgbox::Notice, text, msgbox::CloseAfterMs, this);
}

void EncryPwd_Dlg::on_QB_next_clicked()
{
    const QByteArray password = m_edit->text().toLatin1();
    if (password.isEmpty()) {
        tell(msgbox::Tip, tr("密码不能为空"));
        return;
    }
    if (password.size() != DataLock::PasswordLength) {
        tell(msgbox::Tip, tr("请输入六位密码"));
        return;
    }
    DataLock& lock = m_context.dataLock;
    if (m_locked) {
        if (!lock.unlock(password)) {
            tell(msgbox::Error, tr("密码错误"));
            return;
        }
    } else {
        lock.lock(password);
    }
    accept();
}

void EncryPwd_Dlg::on_QB_skip_clicked()
{
    if (!m_locked) {
        reject();
        return;
    }
    // No password is asked here, so the box says plainly what is lost.
    const int answer =
        QMsgBox::ask(msgbox::Warning, msgbox::CancelOk,
                     tr("清空数据会将全部12路输出恢复为其扬声器类型的默认设置"
                        "（均衡、分频、增益、延时、相位和混音全部丢失），并解除加密。\n确定清空吗？"),
                     0, this);
    if (answer != QMsgBox::Next)
        return;
    m_context.window.snapshotBefore(PresetHost::Replacing::DataClear);
    m_context.dataLock.clearData(m_context.selection, m_context.pending, m_context.link.isConnected());
    accept();
}

void EncryPwd_Dlg::on_QB_CloseDlg_clicked()
{
    reject();
}

void EncryPwd_Dlg::UpdateKeyStatus_TRUE()
{
    keyStatus = true;
}

void EncryPwd_Dlg::UpdateKeyStatus_FALSE()
{
    keyStatus = false;
}

} // namespace vqd

/*
 * Builds the password dialog for the shared DataLock and lays it out once, for whatever state the
 * lock is in when the dialog is made. While unlocked it shows two password rows and locks the data
 * with the password when both entries match. While locked it shows one row that unlocks, plus a
 * separate button that clears the data after a warning box. Every path that succeeds ends in
 * accept(), while Cancel and the close button reject. The OK button and the Return key run the
 * same checks.
 */
#include "EncryPwd_Dlg.h"

#include "DataLock.h"
#include "LinkView.h"
#include "MainWindowRef.h"
#include "MessageKinds.h"
#include "PageContext.h"
#include "QMsgBox.h"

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

// Designed geometry (dialog coordinates, scale 1).
constexpr int DesignWidth = 380;
constexpr int Margin = 20;
constexpr int LabelWidth = 124;
// FieldX = 20 + 124 + 6 = 150 and FieldWidth = 380 − 20 − 150 = 210, so each field ends at the
// same right margin as the rule text.
constexpr int FieldX = Margin + LabelWidth + 6;
constexpr int FieldWidth = DesignWidth - Margin - FieldX;
constexpr int RowHeight = 26;
constexpr int RuleY = 46, FirstRowY = 84, RowStep = 36;
constexpr int ButtonWidth = 80, ButtonHeight = 28, ButtonGap = 10;

// Used by both password rows: the echo is masked, input is capped at DataLock::PasswordLength
// characters, and the validator admits only ASCII letters and digits.
QLineEdit* passwordField(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(DataLock::PasswordLength);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]+$")), edit));
    return edit;
}
} // namespace

EncryPwd_Dlg::EncryPwd_Dlg(PageContext& context, QWidget* parent)
    : FramelessDialog(parent), m_context(context), m_locked(context.dataLock.isLocked())
{
    setObjectName(QStringLiteral("EncryPwd_Dlg"));
    // Locking asks twice: a mistyped password would lock the data with one nobody knows.
    const int rows = m_locked ? 1 : 2;
    // Locked: rows = 1, so the buttons sit at 84 + 36 + 8 = 128. Unlocked: rows = 2, so they sit
    // at 164. The design height adds the button height and an 18-pixel bottom margin.
    const int buttonY = FirstRowY + rows * RowStep + 8;
    setDesignSize(DesignWidth, buttonY + ButtonHeight + 18);

    // The rule is there before the first try, not only in the box a wrong try brings.
    m_rule = new QLabel(body());
    m_rule->setObjectName(QStringLiteral("QLabel_PWD_Rule"));
    m_rule->setWordWrap(true);
    place(m_rule, Margin, RuleY, DesignWidth - 2 * Margin, 30);

    m_label = new QLabel(body());
    m_label->setObjectName(QStringLiteral("Qlabel_PWD_Text"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_label, Margin, FirstRowY, LabelWidth, RowHeight);
    m_edit = passwordField(body(), QStringLiteral("QEdit_Encry"));
    place(m_edit, FieldX, FirstRowY, FieldWidth, RowHeight);

    if (!m_locked) {
        m_repeatLabel = new QLabel(body());
        m_repeatLabel->setObjectName(QStringLiteral("Qlabel_PWD_Again"));
        m_repeatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(m_repeatLabel, Margin, FirstRowY + RowStep, LabelWidth, RowHeight);
        m_repeat = passwordField(body(), QStringLiteral("QEdit_Encry_Again"));
        place(m_repeat, FieldX, FirstRowY + RowStep, FieldWidth, RowHeight);
    }

    // nextX = 380 − 20 − 80 = 280, which puts OK at the right margin and Cancel 10 pixels to its
    // left, at 190.
    const int nextX = DesignWidth - Margin - ButtonWidth;
    m_skip = new QPushButton(body());
    m_skip->setObjectName(QStringLiteral("QB_skip"));
    m_skip->setCursor(Qt::PointingHandCursor);
    place(m_skip, nextX - ButtonGap - ButtonWidth, buttonY, ButtonWidth, ButtonHeight);
    connect(m_skip, &QPushButton::clicked, this, &EncryPwd_Dlg::on_QB_skip_clicked);

    m_next = new QPushButton(body());
    m_next->setObjectName(QStringLiteral("QB_next"));
    m_next->setCursor(Qt::PointingHandCursor);
    m_next->setDefault(true);
    place(m_next, nextX, buttonY, ButtonWidth, ButtonHeight);
    connect(m_next, &QPushButton::clicked, this, &EncryPwd_Dlg::on_QB_next_clicked);

    if (m_locked) {
        // At the far side from Cancel and OK, and last in the Tab order: a
        // click or key meant for them cannot land here.
        m_clear = new QPushButton(body());
        m_clear->setObjectName(QStringLiteral("QB_clear"));
        m_clear->setCursor(Qt::PointingHandCursor);
        m_clear->setAutoDefault(false);
        place(m_clear, Margin, buttonY, 110, ButtonHeight);
        connect(m_clear, &QPushButton::clicked, this, &EncryPwd_Dlg::on_QB_clear_clicked);
    }

    // Return goes through the same handler as OK, so the key cannot skip the empty, length or
    // match checks.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, &EncryPwd_Dlg::on_QB_next_clicked);

    retranslate();
    m_edit->setFocus();
}

void EncryPwd_Dlg::retranslate()
{
    // The title and the rows follow m_locked as fixed at construction; retranslate only changes
    // text.
    const QString title = m_locked ? tr("解密") : tr("加密");
    setTitle(title);
    setWindowTitle(title);
    m_rule->setText(tr("密码为6位字母或数字，区分大小写。"));
    m_label->setText(tr("密码："));
    m_label->setBuddy(m_edit);
    if (m_repeat) {
        m_repeatLabel->setText(tr("确认密码："));
        m_repeatLabel->setBuddy(m_repeat);
    }
    m_next->setText(tr("确定"));
    m_skip->setText(tr("取消"));
    if (m_clear)
        m_clear->setText(tr("清空数据…"));
}

void EncryPwd_Dlg::tell(int type, const QString& text)
{
    QMsgBox::ask(type, msgbox::Notice, text, msgbox::CloseAfterMs, this);
}

// The checks run in order: empty, wrong length, then either unlock or match-and-lock. Each failure
// shows a notice and returns with the dialog still open, so only a successful unlock or lock
// reaches accept().
void EncryPwd_Dlg::on_QB_next_clicked()
{
    const QByteArray password = m_edit->text().toLatin1();
    if (password.isEmpty()) {
        tell(msgbox::Tip, tr("密码不能为空"));
        return;
    }
    // Empty input is caught first, so it gets its own message rather than the length one. For
    // example, "abc" has length 3, which is not PasswordLength, so it is refused here.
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
        // On a mismatch only the repeat field is emptied; the first entry stays, and focus goes
        // back to the repeat field.
        if (m_repeat->text().toLatin1() != password) {
            tell(msgbox::Tip, tr("两次输入的密码不一致，请再次输入。"));
            m_repeat->clear();
            m_repeat->setFocus();
            return;
        }
        lock.lock(password);
    }
    accept();
}

void EncryPwd_Dlg::on_QB_skip_clicked()
{
    reject();
}

void EncryPwd_Dlg::on_QB_clear_clicked()
{
    // The clear button is built only in the locked state; this return covers any other call.
    if (!m_locked)
        return;
    // No password is asked here, so the box says plainly what is lost.
    const int answer =
        QMsgBox::ask(msgbox::Warning, msgbox::CancelClearData,
                     tr("清空数据会将全部12路输出恢复为其扬声器类型的默认设置"
                        "（均衡、分频、增益、延时、相位和混音全部丢失），并解除加密。\n确定清空吗？"),
                     0, this);
    // Any answer other than Next, including closing the box, leaves the data untouched.
    if (answer != QMsgBox::Next)
        return;
    // The snapshot is taken before clearData, so it sees the data as it was before the clear.
    m_context.window.snapshotBefore(PresetHost::Replacing::DataClear);
    m_context.dataLock.clearData(m_context.selection, m_context.pending, m_context.link.isConnected());
    accept();
}

void EncryPwd_Dlg::on_QB_CloseDlg_clicked()
{
    reject();
}

// Both key-status slots only write the file-local flag.
void EncryPwd_Dlg::UpdateKeyStatus_TRUE()
{
    keyStatus = true;
}

void EncryPwd_Dlg::UpdateKeyStatus_FALSE()
{
    keyStatus = false;
}

} // namespace vqd

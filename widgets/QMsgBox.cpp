/*
 * Builds a frameless modal message box and records which button closed it. A type number picks the
 * title and icon, and a layout number picks the visible buttons. build creates the widgets once
 * and the setters restyle them, so retranslate only has to rerun setType and setButtonLayout. exec
 * records the box in static state, then either takes a queued answer without showing anything or
 * runs the dialog. The button slots, the auto-close timer and Enter all set m_choice or leave it
 * as it is, then end in done, accept or reject.
 */
#include "QMsgBox.h"

#include "ScaleFactor.h"
#include "Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqd {

// Shared by every box: answers queued for coming exec calls, the last box's contents, and the
// count of boxes passed to exec.
QQueue<int> QMsgBox::s_nextAnswers;
QMsgBox::Record QMsgBox::s_last;
int QMsgBox::s_shown = 0;

namespace {
// Sizes at scale 1, turned into pixels through ScaleFactor::px; dragZone is the height from the
// top that drags the box.
constexpr int designWidth = 420;
constexpr int titleHeight = 34;
constexpr int dragZone = 25;
constexpr int iconSize = 40;
} // namespace

QMsgBox::QMsgBox(QWidget* parent) : QDialog(parent)
{
    build();
}

QMsgBox::QMsgBox(int type, int layout, const QString& text, QWidget* parent) : QDialog(parent)
{
    build();
    setType(type);
    setButtonLayout(layout);
    setText(text);
}

void QMsgBox::build()
{
    setObjectName(QStringLiteral("QMsgBox"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    setModal(true);

    const auto px = [](int designed) { return ScaleFactor::px(designed); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("QMsgBox_Frame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(frame);

    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(px(1), px(1), px(1), px(1));
    column->setSpacing(0);

    auto* titleBar = new QWidget(frame);
    titleBar->setObjectName(QStringLiteral("QMsgBox_TitleBar"));
    titleBar->setAttribute(Qt::WA_StyledBackground);
    titleBar->setFixedHeight(px(titleHeight));
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(px(14), 0, px(8), 0);
    m_title = new QLabel(titleBar);
    m_title->setObjectName(QStringLiteral("QWidget_Title_Label"));
    m_close = new QPushButton(titleBar);
    m_close->setObjectName(QStringLiteral("QB_CloseDlg"));
    m_close->setFixedSize(px(20), px(20));
    // Escape closes the box from the keyboard, so the button needs no focus.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAccessibleName(tr("关闭对话框"));
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    titleRow->addWidget(m_close);
    column->addWidget(titleBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(px(24), px(20), px(24), px(12));
    body->setSpacing(px(16));
    m_icon = new QLabel(frame);
    m_icon->setObjectName(QStringLiteral("QLabel_Msg_Icon"));
    m_icon->setFixedSize(px(iconSize), px(iconSize));
    m_icon->setAlignment(Qt::AlignCenter);
    body->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(px(6));
    // The text column takes what the fixed width leaves: at scale 1, 420 − 48 − 40 − 16 = 316
    // pixels, so long text wraps instead of widening the box.
    const int textWidth = px(designWidth) - px(24) * 2 - px(iconSize) - px(16);
    m_text = new QLabel(frame);
    m_text->setObjectName(QStringLiteral("QLabel_Msg_Text"));
    m_text->setWordWrap(true);
    m_text->setFixedWidth(textWidth);
    m_text->setMinimumHeight(px(iconSize));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_info = new QLabel(frame);
    m_info->setObjectName(QStringLiteral("QLabel_Msg_Info"));
    m_info->setWordWrap(true);
    m_info->setFixedWidth(textWidth);
    m_info->hide();
    texts->addWidget(m_text);
    texts->addWidget(m_info);
    texts->addStretch(1);
    body->addLayout(texts, 1);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(px(24), px(4), px(16), px(16));
    buttons->setSpacing(px(10));
    buttons->addStretch(1);
    const auto makeButton = [&](const char* name) {
        auto* b = new QPushButton(frame);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(px(84), px(28));
        b->setCursor(Qt::PointingHandCursor);
        // A button that is not auto-default ignores Enter when focused, so the key reaches
        // keyPressEvent, which alone decides the answer.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_cancel = makeButton("QB_cancel");
    m_skip = makeButton("QB_skip");
    m_next = makeButton("QB_next");
    column->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QMsgBox::on_QB_CloseDlg_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &QMsgBox::on_QB_cancel_clicked);
    connect(m_skip, &QPushButton::clicked, this, &QMsgBox::on_QB_skip_clicked);
    connect(m_next, &QPushButton::clicked, this, &QMsgBox::on_QB_next_clicked);

    m_autoCloseTimer.setSingleShot(true);
    // Expiry takes the close path, so an auto-closed box keeps the Skip that exec stored.
    connect(&m_autoCloseTimer, &QTimer::timeout, this, &QMsgBox::on_QB_CloseDlg_clicked);

    setFixedWidth(px(designWidth));
    // Applies the member defaults, so a box from the one-argument constructor already shows the
    // Tip title and icon and the Notice buttons.
    setType(m_type);
    setButtonLayout(m_layout);
}

QString QMsgBox::titleForType(int type)
{
    // Unknown numbers fall to the warning title, matching iconForType's fallback to the warning
    // icon.
    switch (type) {
    case msgbox::Tip:
        return tr("提示");
    case msgbox::Error:
        return tr("错误");
    case msgbox::UpgradeFailed:
        return tr("固件更新失败");
    case msgbox::UpgradeSucceeded:
        return tr("固件更新成功");
    case msgbox::UsbDisconnected:
        return tr("USB连接已断开");
    case msgbox::ConnectionFailed:
        return tr("连接失败");
    default:
        return tr("警告");
    }
}

QString QMsgBox::iconForType(int type)
{
    switch (type) {
    case msgbox::Tip:
        return QStringLiteral("MsgBox/Info_ico");
    case msgbox::Error:
        return QStringLiteral("MsgBox/Error_ico");
    case msgbox::UpgradeFailed:
        return QStringLiteral("MsgBox/Upgrade_fail");
    case msgbox::UpgradeSucceeded:
        return QStringLiteral("MsgBox/Upgrade_success");
    case msgbox::UsbDisconnected:
    case msgbox::ConnectionFailed:
        return QStringLiteral("MsgBox/CloseUSB");
    default:
        return QStringLiteral("MsgBox/Warn_ico");
    }
}

void QMsgBox::setType(int type)
{
    m_type = type;
    m_title->setText(titleForType(type));
    setWindowTitle(m_title->text());
    m_icon->setPixmap(Theme::pixmap(iconForType(type)));
}

void QMsgBox::setButtonLayout(int layout)
{
    m_layout = layout;
    struct Captions
    {
        const char* cancel;
        const char* skip;
        const char* next;
    };
    // A caption slot left null hides its button. Captions are only marked for translation here and
    // translated at use, so a language change can rebuild them.
    Captions c{nullptr, nullptr, nullptr};
    switch (layout) {
    case msgbox::Ok:
        c = {nullptr, nullptr, QT_TR_NOOP("确定")};
        break;
    case msgbox::CancelOk:
        c = {QT_TR_NOOP("取消"), nullptr, QT_TR_NOOP("确定")};
        break;
    case msgbox::NoYes:
        c = {QT_TR_NOOP("否"), nullptr, QT_TR_NOOP("是")};
        break;
    case msgbox::CancelSkipContinue:
        c = {QT_TR_NOOP("取消"), QT_TR_NOOP("跳过"), QT_TR_NOOP("继续")};
        break;
    case msgbox::IgnoreRestore:
        c = {nullptr, QT_TR_NOOP("忽略"), QT_TR_NOOP("恢复出厂")};
        break;
    case msgbox::ClearCancelConfirm:
        c = {QT_TR_NOOP("清空"), QT_TR_NOOP("取消 "), QT_TR_NOOP("确认")};
        break;
    case msgbox::CancelRetry:
        c = {QT_TR_NOOP("取消"), nullptr, QT_TR_NOOP("重试")};
        break;
    case msgbox::CancelClearData:
        c = {QT_TR_NOOP("取消"), nullptr, QT_TR_NOOP("清空数据")};
        break;
    case msgbox::EnglishOk:
        c = {nullptr, nullptr, QT_TR_NOOP("OK")};
        break;
    default: // Notice and unknown layouts: a plain acknowledgement
        c = {nullptr, nullptr, QT_TR_NOOP("确定")};
        break;
    }
    const auto setUp = [](QPushButton* b, const char* caption) {
        b->setVisible(caption != nullptr);
        if (caption)
            b->setText(tr(caption));
    };
    setUp(m_cancel, c.cancel);
    setUp(m_skip, c.skip);
    setUp(m_next, c.next);
}

void QMsgBox::setText(const QString& text)
{
    m_text->setText(text);
    // adjustSize refits the height to the wrapped text, since the width is fixed.
    adjustSize();
}

QString QMsgBox::text() const
{
    return m_text->text();
}

void QMsgBox::setInformativeText(const QString& text)
{
    m_info->setText(text);
    m_info->setVisible(!text.isEmpty());
    adjustSize();
}

QString QMsgBox::informativeText() const
{
    return m_info->text();
}

void QMsgBox::setAutoClose(int ms)
{
    // Negative times count as 0, which means never. While the box is hidden only the time is
    // stored and showEvent starts the timer; while it is shown the timer restarts at once.
    m_autoCloseMs = std::max(0, ms);
    if (isVisible() && m_autoCloseMs > 0)
        m_autoCloseTimer.start(m_autoCloseMs);
}

void QMsgBox::retranslate()
{
    m_close->setAccessibleName(tr("关闭对话框"));
    setType(m_type);
    setButtonLayout(m_layout);
}

void QMsgBox::changeEvent(QEvent* event)
{
    // A language change retitles the box and recaptions its buttons and close button; the message
    // text stays as the caller set it.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void QMsgBox::record() const
{
    // Captures the translated title and all texts as they are when exec is called.
    s_last = Record{m_type, m_layout, m_title->text(), m_text->text(), m_info->text(), m_autoCloseMs};
    ++s_shown;
}

int QMsgBox::exec()
{
    // Recording comes before either path, so a box answered from the queue is counted like a shown
    // one.
    record();
    if (!s_nextAnswers.isEmpty()) {
        m_choice = s_nextAnswers.dequeue();
        // Only Next maps to Accepted. Cancel, Skip or any other queued number gives Rejected,
        // while choice() returns the number as it was queued.
        const int code = m_choice == Next ? Accepted : Rejected;
        setResult(code);
        return code;
    }
    // Reset before showing, so closing by the title button, Escape or the timer leaves Skip.
    m_choice = Skip;
    return QDialog::exec();
}

int QMsgBox::ask(int type, int layout, const QString& text, int autoCloseMs, QWidget* parent,
                 const QString& informativeText)
{
    // The box lives on the stack and is gone when ask returns, so the answer is read before that.
    QMsgBox box(type, layout, text, parent);
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    box.setAutoClose(autoCloseMs);
    box.exec();
    return box.choice();
}

void QMsgBox::setNextAnswer(int answer)
{
    s_nextAnswers.enqueue(answer);
}

void QMsgBox::clearNextAnswers()
{
    s_nextAnswers.clear();
}

int QMsgBox::pendingAnswers()
{
    return s_nextAnswers.size();
}

QMsgBox::Record QMsgBox::lastShown()
{
    return s_last;
}

int QMsgBox::shownCount()
{
    return s_shown;
}

void QMsgBox::on_QB_CloseDlg_clicked()
{
    m_autoCloseTimer.stop();
    done(Rejected); // the stored answer stays Skip
}

void QMsgBox::on_QB_skip_clicked()
{
    m_autoCloseTimer.stop();
    m_choice = Skip;
    done(Rejected);
}

void QMsgBox::on_QB_next_clicked()
{
    m_autoCloseTimer.stop();
    m_choice = Next;
    accept();
}

void QMsgBox::on_QB_cancel_clicked()
{
    m_autoCloseTimer.stop();
    m_choice = Cancel;
    reject();
}

bool QMsgBox::nextDestroys() const
{
    // Only CancelClearData counts as destructive; it steers Enter and the first focus towards
    // cancelling.
    return m_layout == msgbox::CancelClearData;
}

void QMsgBox::keyPressEvent(QKeyEvent* event)
{
    // Enter is caught before QDialog sees it, so QDialog's default-button handling never runs for
    // it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An Enter pressed out of habit must not throw data away.
        if (nextDestroys() && focusWidget() != m_next)
            on_QB_cancel_clicked();
        else
            on_QB_next_clicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QMsgBox::mousePressEvent(QMouseEvent* event)
{
    // Only the top strip of dragZone scaled pixels drags the box. The offset from the frame's
    // top-left keeps the grab point under the pointer while it moves.
    if (event->button() == Qt::LeftButton && event->pos().y() < ScaleFactor::px(dragZone)) {
        m_dragging = true;
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        return;
    }
    QDialog::mousePressEvent(event);
}

void QMsgBox::mouseMoveEvent(QMouseEvent* event)
{
    // Moving needs both the flag and a held left button, so a release lost outside the window does
    // not leave the box following the mouse.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_dragOffset);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void QMsgBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void QMsgBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    // The timer starts on show, so the delay counts from when the box appears.
    if (m_autoCloseMs > 0)
        m_autoCloseTimer.start(m_autoCloseMs);
    (nextDestroys() ? m_cancel : m_next)->setFocus();
}

} // namespace vqd

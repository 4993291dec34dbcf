/*
 * Provides the shared frameless, modal frame: one frame widget covers the whole dialog and holds a
 * title bar, a title label and a close button, which are laid out again on every resize. Every
 * coordinate is given in designed units and converted through ScaleFactor::px. With no system
 * frame the dialog moves itself: a left press in the top DragZone starts a drag that mouse moves
 * follow until release. A language change reaches the subclass's retranslate(), and Return or
 * Enter only commits a spin box's typed text.
 */
#include "FramelessDialog.h"

#include "ControlNames.h"
#include "ScaleFactor.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace vqd {

namespace {
int px(int designed)
{
    return ScaleFactor::px(designed);
}
} // namespace

FramelessDialog::FramelessDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    setModal(true);

    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("QDlg_Frame"));
    // Lets the style sheet paint the background that its object name selects on a plain QWidget.
    m_frame->setAttribute(Qt::WA_StyledBackground);

    m_titleBar = new QWidget(m_frame);
    m_titleBar->setObjectName(QStringLiteral("QDlg_TitleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    // Presses on the title bar reach the dialog, which drags.
    m_titleBar->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_title = new QLabel(m_frame);
    m_title->setObjectName(QStringLiteral("QWidget_Title_Label"));
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_close = new QPushButton(m_frame);
    m_close->setObjectName(QStringLiteral("QB_CloseDlg"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, &FramelessDialog::on_QB_CloseDlg_clicked);
    // Escape closes the dialog from the keyboard, so the button needs no focus.
    m_close->setAccessibleName(ControlNames::closeDialog());
}

void FramelessDialog::setDesignSize(int width, int height)
{
    // A fixed size keeps the designed layout from being stretched.
    setFixedSize(px(width), px(height));
}

void FramelessDialog::setTitle(const QString& text)
{
    m_title->setText(text);
    setWindowTitle(text);
}

void FramelessDialog::place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(px(x), px(y), px(width), px(height));
}

void FramelessDialog::on_QB_CloseDlg_clicked()
{
    reject();
}

void FramelessDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The close button belongs to this class, so its name is renewed here rather than in
        // subclasses' retranslate().
        m_close->setAccessibleName(ControlNames::closeDialog());
        retranslate();
    }
    QDialog::changeEvent(event);
}

void FramelessDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms a typed value; it must not press whichever button is the
    // dialog's default (the amplifier switch, a step button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // interpretText() commits the typed text as the box's value, as leaving the box would.
        if (auto* box = qobject_cast<QAbstractSpinBox*>(focusWidget()))
            box->interpretText();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FramelessDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The frame is a child like the others and has to follow the dialog's size by hand.
    m_frame->setGeometry(rect());
    m_titleBar->setGeometry(0, 0, width(), px(TitleHeight));
    m_title->setGeometry(px(14), 0, width() - px(56), px(TitleHeight));
    // A 20-pixel square, centred vertically in the title bar, with its right edge about 10
    // designed pixels in from the dialog's edge.
    m_close->setGeometry(width() - px(30), (px(TitleHeight) - px(20)) / 2, px(20), px(20));
    // Keeps the title bar under the title label and close button, so it does not hide them.
    m_titleBar->lower();
}

void FramelessDialog::mousePressEvent(QMouseEvent* event)
{
    // DragZone (25) is less than TitleHeight (32), so the bottom 7 designed pixels of the title
    // bar do not start a drag.
    if (event->button() == Qt::LeftButton && event->pos().y() < px(DragZone)) {
        m_dragging = true;
        // Stores the cursor's offset from the window's corner, so the same point stays under the
        // cursor while dragging.
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void FramelessDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Moves the window only while the left button is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void FramelessDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

} // namespace vqd

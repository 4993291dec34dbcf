#pragma once

#include "MessageKinds.h"

#include <QDialog>
#include <QPoint>
#include <QQueue>
#include <QTimer>

class QLabel;
class QPushButton;

namespace vqd {

// The program's one message box for warnings, errors, questions and results.
//
// The type (msgbox::Type) picks title and icon, the button layout
// (msgbox::Layout) the buttons. Both are taken as plain ints: an unknown type
// shows a warning, an unknown layout a plain acknowledgement.
//
// Answers: QB_next stores Next (2) and accepts, QB_cancel stores Cancel (1)
// and rejects, QB_skip and QB_CloseDlg close with Skip (0); Enter and Return
// act as QB_next, except where QB_next throws data away (CancelClearData):
// there they press it only when it has the focus, and answer Cancel otherwise.
// Read the answer with choice() after exec().
class QMsgBox : public QDialog
{
    Q_OBJECT
public:
    enum Answer
    {
        Skip = 0,
        Cancel = 1,
        Next = 2
    };
    // msgbox::ClearCancelConfirm puts "Clear" on QB_cancel, so closing the box can never clear.

    explicit QMsgBox(QWidget* parent = nullptr);
    QMsgBox(int type, int layout, const QString& text, QWidget* parent = nullptr);

    void setType(int type);
    int type() const { return m_type; }
    void setButtonLayout(int layout);
    int buttonLayout() const { return m_layout; }
    void setText(const QString& text);
    QString text() const;
    void setInformativeText(const QString& text);
    QString informativeText() const;
    // Closes the box with Skip after `ms` milliseconds of being shown (0: never).
    void setAutoClose(int ms);
    int autoClose() const { return m_autoCloseMs; }

    int choice() const { return m_choice; }

    int exec() override;

    // Shows a box modally and returns the answer.
    static int ask(int type, int layout, const QString& text, int autoCloseMs = 0, QWidget* parent = nullptr,
                   const QString& informativeText = QString());

    // Test hook: the next exec() returns this answer at once without showing
    // anything. Answers queue up, one per box.
    static void setNextAnswer(int answer);
    static void clearNextAnswers();
    static int pendingAnswers();
    // What the last box carried (for tests of the code that shows it).
    struct Record
    {
        int type = 0;
        int layout = 0;
        QString title;
        QString text;
        QString informativeText;
        int autoCloseMs = 0;
    };
    static Record lastShown();
    static int shownCount();

    static QString titleForType(int type);
    static QString iconForType(int type);

public slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_skip_clicked();
    void on_QB_next_clicked();
    void on_QB_cancel_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    bool nextDestroys() const;
    void retranslate();
    void record() const;

    int m_type = msgbox::Tip;
    int m_layout = msgbox::Notice;
    int m_choice = Skip;
    int m_autoCloseMs = 0;
    QTimer m_autoCloseTimer;
    bool m_dragging = false;
    QPoint m_dragOffset;

    QLabel* m_title = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_next = nullptr;

    static QQueue<int> s_nextAnswers;
    static Record s_last;
    static int s_shown;
};

} // namespace vqd

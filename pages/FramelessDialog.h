#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QPushButton;

namespace vqd {

// The frame every settings dialog shares: frameless and modal, a title bar
// with "QWidget_Title_Label" and the close button "QB_CloseDlg", dragged by a
// press within its top 25 pixels. Subclasses place their controls on body()
// in designed (scale 1) coordinates through place(), which scales them.
class FramelessDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FramelessDialog(QWidget* parent = nullptr);

    // Designed size at scale 1, title bar included.
    void setDesignSize(int width, int height);
    void setTitle(const QString& text);
    QLabel* titleLabel() const { return m_title; }
    QWidget* body() const { return m_frame; }

    // Puts `w` at the designed rectangle (dialog coordinates, scale 1).
    static void place(QWidget* w, int x, int y, int width, int height);

    static constexpr int TitleHeight = 32;
    static constexpr int DragZone = 25;

public slots:
    virtual void on_QB_CloseDlg_clicked();

protected:
    // Sets every text again; called on construction and on language change.
    virtual void retranslate() {}

    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_frame;
    QWidget* m_titleBar;
    QLabel* m_title;
    QPushButton* m_close;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace vqd

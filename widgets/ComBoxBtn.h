#pragma once

#include <QComboBox>

namespace vqd {

class PopupLineEdit;

// A combo box that opens from a click anywhere on it, text or arrow, and stays
// open until an entry is picked or the box is clicked again; a list of one
// entry does not open. From the keyboard it is reached with Tab and stepped
// with the arrow keys.
class ComBoxBtn : public QComboBox
{
    Q_OBJECT
public:
    explicit ComBoxBtn(QWidget* parent = nullptr);

    PopupLineEdit* popupEdit() const { return m_edit; }

    void hidePopup() override;

public slots:
    void popupTop();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openFromPress();

    PopupLineEdit* m_edit;
    // Set while the release of the press that opened the list is still to come.
    bool m_eatRelease = false;
};

} // namespace vqd

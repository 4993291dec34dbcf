#pragma once

#include <QComboBox>

namespace vqd {

class PopupLineEdit;

// A combo box that opens from its text; a list of one entry does not open.
// From the keyboard it is reached with Tab and stepped with the arrow keys.
class ComBoxBtn : public QComboBox
{
    Q_OBJECT
public:
    explicit ComBoxBtn(QWidget* parent = nullptr);

    PopupLineEdit* popupEdit() const { return m_edit; }

public slots:
    void popupTop();

private:
    PopupLineEdit* m_edit;
};

} // namespace vqd

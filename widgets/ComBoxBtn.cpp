#include "ComBoxBtn.h"

#include "ComboBoxDelegate.h"
#include "PopupLineEdit.h"

namespace vqd {

ComBoxBtn::ComBoxBtn(QWidget* parent) : QComboBox(parent), m_edit(new PopupLineEdit(this))
{
    setEditable(true);
    m_edit->setReadOnly(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    // The editor is the box's focus proxy: without Tab focus the box could
    // not be reached from the keyboard. A click still only opens the list.
    m_edit->setFocusPolicy(Qt::TabFocus);
    setLineEdit(m_edit);
    setItemDelegate(new ComboBoxDelegate(this));
    setCursor(Qt::PointingHandCursor);
    connect(m_edit, &PopupLineEdit::clicked, this, &ComBoxBtn::popupTop);
}

void ComBoxBtn::popupTop()
{
    if (count() >= 2)
        showPopup();
}

} // namespace vqd

#pragma once

#include <QLineEdit>

namespace vqd {

// The read-only editor of ComBoxBtn: a press on the text opens the list.
class PopupLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PopupLineEdit(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vqd

#pragma once

#include "PictureButton.h"

class QAction;
class QMenu;

namespace vqd {

class CCFStatic;
struct PageContext;

// The EQ page's room-EQ menu: a measurement of the current output loaded from
// a measurement program's export (drawn on the curve with the result the
// processor would give) or cleared. Measurements stay with the tool, one per
// output, and follow the output shown.
class RoomEqButton : public PictureButton
{
    Q_OBJECT
public:
    RoomEqButton(PageContext& context, CCFStatic& curve, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }

public slots:
    void loadMeasurement();
    void clearMeasurement();
    // Shows what is kept for the output now current.
    void showStored();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    PageContext& m_context;
    CCFStatic& m_curve;
    QMenu* m_menu;
    QAction* m_load;
    QAction* m_clear;
};

} // namespace vqd

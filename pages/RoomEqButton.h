#pragma once

#include "PictureButton.h"

class QAction;
class QMenu;

namespace vqd {

class CCFStatic;
struct PageContext;

// The EQ page's room-EQ menu for the output shown:
// - a filter list of a measurement program or auto-EQ tool imported onto its
//   bands, crossovers and gain (and its link group's), after a preview of
//   what the processor will make of it; its filters exported as such a list;
// - a measurement loaded (drawn on the curve with the result the processor
//   would give) or cleared; measurements stay with the tool, one per output,
//   and follow the output shown;
// - its bands fitted so that the measurement meets a target.
// Each change is one edit of the working copy, which the link sends.
class RoomEqButton : public PictureButton
{
    Q_OBJECT
public:
    RoomEqButton(PageContext& context, CCFStatic& curve, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }

public slots:
    void importFilters();
    void exportFilters();
    void fitToTarget();
    void loadMeasurement();
    void clearMeasurement();
    // Shows what is kept for the output now current.
    void showStored();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // False, after telling the user, while the tuning is locked.
    bool editable();
    void edited();

    PageContext& m_context;
    CCFStatic& m_curve;
    QMenu* m_menu;
    QAction* m_import;
    QAction* m_export;
    QAction* m_fit;
    QAction* m_load;
    QAction* m_clear;
};

} // namespace vqd

#pragma once

#include <QList>
#include <QWidget>

namespace vqd {

class NumSpin;
struct PageContext;

// The four pages of the main window, in the order of their navigation buttons.
enum class PageId
{
    Home = 0,
    Eq = 1,
    Delay = 2,
    Mixer = 3
};
constexpr int PageCount = 4;

// What the main window asks of a page: who it is, to bring itself up to date
// from the image, and which number boxes the keyboard steps through.
class Page : public QWidget
{
    Q_OBJECT
public:
    Page(PageContext& context, PageId id, QWidget* parent = nullptr);

    PageId pageId() const { return m_id; }

    // Brings the page up to date from the image.
    virtual void refresh() = 0;
    // The number boxes that Tab and the arrow keys move through, in order:
    // by default every visible, enabled box of the page in creation order.
    virtual QList<NumSpin*> focusBoxes() const;
    // How many boxes of focusBoxes() the Right key moves on from box `index`.
    virtual int rightStep(int index) const
    {
        Q_UNUSED(index)
        return 1;
    }

protected:
    PageContext& m_context;

private:
    PageId m_id;
};

} // namespace vqd

#pragma once

namespace vqd {

class DataLock;
class LinkView;
class MainWindowRef;
class OutputSelection;
class ParameterImage;
struct PendingOperations;

// What every page and panel is built with: the parameter image, the
// pending-operation flags through which it starts transfers, a read-only view
// of the link, the shared current output channel, the data-lock state and the
// main window's services. A page test fills it with a simulated processor's
// link and a fake window; no main window is needed.
struct PageContext
{
    ParameterImage& image;
    PendingOperations& pending;
    const LinkView& link;
    OutputSelection& selection;
    DataLock& dataLock;
    MainWindowRef& window;
};

} // namespace vqd

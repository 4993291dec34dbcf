#pragma once

namespace vqd {

class LinkState;
class MainWindowRef;
class ParameterImage;
struct PendingOperations;

// What every page and dialog is built with: the process's parameter image,
// its pending-operation flags, the link state and the main window.
struct PageContext
{
    ParameterImage& image;
    PendingOperations& pending;
    LinkState& link;
    MainWindowRef& window;
};

} // namespace vqd

#pragma once

#include <QString>

namespace vqd {

// The file dialogs, kept apart from the file logic so that the logic runs with
// plain paths. An empty answer means the dialog was cancelled. A save's
// `directory` may end in the file name the dialog suggests.
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;
    virtual QString openFileName(const QString& caption, const QString& directory, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& directory, const QString& filter) = 0;
};

} // namespace vqd

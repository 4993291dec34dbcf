#pragma once

#include <QString>
#include <QTextStream>

#include <functional>

namespace vqd {
class PresetDocument;
}

// Reads the processor's current program and its six slots into a
// whole-machine preset file, with progress on `err`; 0 when the file was written.
// `device`: the processor's path; empty: the first free one.
// `write`, when given, saves the document instead (the firmware upgrade's
// backup: private, under a name of its own); `file` then only names it in
// messages, and the caller has checked that it can be written.
int pullWholeMachine(const QString& file, QTextStream& err, const QString& device = QString(),
                     const std::function<bool(vqd::PresetDocument&)>& write = nullptr);
